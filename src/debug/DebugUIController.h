#pragma once
// DebugUIController: the developer console. A small show button (or F1 / backquote) opens a panel
// of tools that grant content, replay feedback, tune the match and its camera, force match
// outcomes and show an on-screen log; DebugLogUI writes into that log from anywhere.
//
// This component holds the console's whole state and every tool, and reads no pixels: the headless
// backend runs it as it is, and the desktop draws it with Dear ImGui (debug/imgui/), a thin layer
// that shows this state and calls these operations. Every line of the engine log also lands in the
// `General` window. One console per run, in the common group; main thread only. Without one (the
// game run with --no-console), DebugLogUI writes the engine log only and nothing else changes.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneSingleton.h"
#include "app/State.h"
#include "debug/DebugLogWindow.h"
#include "debug/FrameTimeHistory.h"
#include "services/VibrationController.h"

namespace gf {

class GamePlayCameraController;

class DebugUIController : public SceneSingleton<DebugUIController> {
 public:
  enum class LogCategory { General = 0, AD = 1 };
  enum class BattleTool { WIN, LOSE_BULLET_HIT, LOSE_SPECIAL_HIT, LOSE_TIME_LIMIT, LOSE_STAGE_FALL, POP_SPECIAL, POP_BOOST };
  enum class CameraDebugType { Distance, Angle, PlayerLookWeght, SmoothWeight, Fov };
  struct CameraSlider {
    CameraDebugType type;
    const char* label;
    float min, max;
    bool hidden;  // bound, but its row is not shown
  };

  // ---- Tuning ----
  // Slider ranges. The difficulty slider runs one above the difficulties 0 … 5 (its value less
  // 0.5, truncated, is the difficulty). Hitbox sliders are raw fixed-point units (256 = one cell).
  static constexpr float k_DIFFICULTY_SLIDER_MAX = 6.0f;
  static constexpr float k_HITBOX_SLIDER_MAX = 1024.0f;
  static constexpr float k_SENSITIVITY_MAX = 0.3f;
  static constexpr std::array<int, 4> k_EXP_BUTTONS{15, 300, 0, 300};  // 0: the rank's NextExp
  static constexpr int k_HIGH_STAR_EXP = 300;  // amounts from here on replay the stars with the high sounds
  static constexpr int k_RANK_TEST_COUNT = 50;  // rank IDs offered by the rank-up test
  static constexpr int k_THEME_COUNT = 4;
  static constexpr std::array<CameraSlider, 5> k_CAMERA_SLIDERS{{
      {CameraDebugType::Distance, "Distance", 10, 200, true},
      {CameraDebugType::Angle, "Angle", 0, 89, false},
      {CameraDebugType::PlayerLookWeght, "PlayerLookWeght", 0, 1, false},
      {CameraDebugType::SmoothWeight, "SmoothWeight", 1, 10, true},
      {CameraDebugType::Fov, "Fov", 0, 1, false},
  }};

  // ---- The log ----
  // Writes `msg` to the engine log and, when a console exists, to the window of `category`:
  // replacing its text when `isOverwrite`, else appending `msg` and a line feed.
  static void DebugLogUI(std::string_view msg, LogCategory category = LogCategory::General, bool isOverwrite = false);
  const std::string& LogText(LogCategory category) const { return m_logs[static_cast<int>(category)].Text(); }
  bool LogVisible() const { return m_logVisible; }
  void ToggleLog() { m_logVisible = !m_logVisible; }

  // ---- Showing ----
  // The console object (its show button and everything else); the off button hides it, the toggle
  // key brings it back.
  bool IsShown() const { return m_shown; }
  void Hide();
  bool IsPanelOpen() const { return m_panelOpen; }
  void OpenPanel();
  void ClosePanel() { m_panelOpen = false; }
  // The toggle key's action: shows the console if hidden and opens or closes the panel.
  void TogglePanel();

  // ---- Tools ----
  void GoToTitle();
  void GetAllSkins();
  void GetAllBullets();
  void Vibrate(VibrationController::VibrationTypes type);

  // Difficulty of the next matches (and of the running one).
  float DifficultySlider() const { return m_difficultySlider; }
  void SetDifficultySlider(float value);
  // Raw hitbox half-sizes of the participants (GameState::k_PLAYER_WIDTH / _HEIGHT).
  float HitboxWidthSlider() const { return m_hitboxWidthSlider; }
  float HitboxHeightSlider() const { return m_hitboxHeightSlider; }
  void SetHitboxWidthSlider(float value);
  void SetHitboxHeightSlider(float value);
  const std::string& HitboxWidthText() const { return m_hitboxWidthText; }
  const std::string& HitboxHeightText() const { return m_hitboxHeightText; }
  // The field view draws the participants' hit boxes and directions while this is on, so the
  // hitbox sliders show what they change.
  bool HitboxView() const;
  void SetHitboxView(bool on);

  // Adds the amount of experience button `index` (see k_EXP_BUTTONS) to the profile's TotalExp
  // and replays the star effect of the rank display on screen, if any, from where it last began.
  // Returns the amount added.
  int AddExp(int index);

  // Skin test: "1:Dog" … for every catalogue skin.
  const std::vector<std::string>& SkinTestEntries() const { return m_skinEntries; }
  int SkinTestChoice() const { return m_skinChoice; }
  void SetSkinTestChoice(int index);
  // Queues the chosen skin for the new-skin popup (UserTempData::skinIdsGot) and opens the popup
  // through the arrival queue where there is one (the main menu): now, or after the arrival popup
  // showing; elsewhere it waits for the next arrival there.
  void QueueSkinGot();
  // Queues the chosen skin on the new-skin banner, which shows it at once; only the main menu has
  // a banner (elsewhere a log line says so).
  void QueueSkinBanner();
  bool SkinTestOpen() const { return m_skinTestOpen; }
  void SetSkinTestOpen(bool open) { m_skinTestOpen = open; }

  // Rank-up test: "Bronze 1" … for rank IDs 1 … 50, twice.
  const std::vector<std::string>& RankTestEntries() const { return m_rankEntries; }
  int RankTestFrom() const { return m_rankFrom; }
  int RankTestTo() const { return m_rankTo; }
  void SetRankTestFrom(int index);
  void SetRankTestTo(int index);
  // Queues every rank from the first choice up to the one before the second in rankUpQueue, so the
  // rank-up popup presents the second as reached, and queues that popup (then the new-skin popup,
  // as on an arrival in the menu): it opens now unless another arrival popup is showing. False, changing nothing, unless the
  // second choice is above the first.
  bool RunRankUpTest();
  bool RankTestOpen() const { return m_rankTestOpen; }
  void SetRankTestOpen(bool open) { m_rankTestOpen = open; }

  // Map list: "Map Random", "Map1" … ; theme list: "Thema Random", "Thema1" … "Thema4". Index 0 is
  // random.
  const std::vector<std::string>& MapEntries() const { return m_mapEntries; }
  const std::vector<std::string>& ThemeEntries() const { return m_themeEntries; }
  int MapChoice() const;
  int ThemeChoice() const;
  void ChooseMap(int index);
  void ChooseTheme(int index);

  // Forces an outcome on the running match; false when there is no match driver.
  bool RunBattleTool(BattleTool tool);

  // The gameplay camera once found after entering GAMEPLAY, else null.
  GamePlayCameraController* GameplayCamera() const;
  bool CameraButtonShown() const { return GameplayCamera() != nullptr; }
  float CameraValue(CameraDebugType type) const;
  void SetCameraValue(CameraDebugType type, float value);
  // "48.00": a slider's value with two decimals.
  static std::string TwoDecimals(float value);

  // Touch sensitivity (swipe threshold as a share of the screen width).
  float Sensitivity() const;
  void SetSensitivity(float value);
  bool TouchPanelOpen() const { return m_touchPanelOpen; }
  void ToggleTouchPanel() { m_touchPanelOpen = !m_touchPanelOpen; }

  // Profile and file back to the defaults, then the title, then the panel closes.
  void DeleteSaveData();

  // The advertising identifier line; "IDFA/ADID: unknown" until the platform reports one.
  const std::string& AdvertisingIdText() const { return m_advertisingIdText; }
  void SetAdvertisingId(const std::string& id, bool trackingEnabled, const std::string& error);
  // Copies a known identifier to the platform's clipboard and logs "IDFA/ADID was copied to
  // clipboard"; false when none is known.
  bool CopyAdvertisingIdToClipboard();

  // ---- Per state ----
  State CurrentState() const { return m_state; }
  bool StageSelectShown() const { return m_state == State::MAIN_MENU; }
  bool BattleToolsShown() const { return m_state == State::GAMEPLAY; }
  bool ResultToolsShown() const { return m_state == State::RESULTS; }

  // ---- Frame costs ----
  const FrameTimeHistory& FrameTimes() const { return m_frameTimes; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnFrameDrawn() override;
  void OnDestroy() override;

 private:
  void OnState(State state);
  void FindGameplayCamera();
  static void WriteToWindow(LogCategory category, std::string_view msg, bool overwrite);

  static inline DebugUIController* s_console = nullptr;  // the log sink; null without a console
  static inline bool s_writing = false;  // DebugLogUI's own engine line: the listener skips it

  std::array<DebugLogWindow, 2> m_logs;
  bool m_logVisible = false;
  bool m_shown = true;
  bool m_panelOpen = false;
  bool m_skinTestOpen = false;
  bool m_rankTestOpen = false;
  bool m_touchPanelOpen = false;

  float m_difficultySlider = 1;
  float m_hitboxWidthSlider = 0, m_hitboxHeightSlider = 0;
  std::string m_hitboxWidthText, m_hitboxHeightText;

  std::vector<std::string> m_skinEntries, m_rankEntries, m_mapEntries, m_themeEntries;
  int m_skinChoice = 0, m_rankFrom = 0, m_rankTo = 0;

  State m_state = State::NONE;
  bool m_lookForCamera = false;
  Ref<GamePlayCameraController> m_camera;

  std::string m_advertisingIdText = "IDFA/ADID: unknown";
  std::optional<std::string> m_advertisingId;

  FrameTimeHistory m_frameTimes;
  double m_drawStart = -1;
  int m_beforeRenderHook = 0;
};

}  // namespace gf
