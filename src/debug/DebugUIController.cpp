/*
 * Keeps the state of the in-game debug console and carries out its tools. Awake claims the shared
 * instance, fills the sliders and choice lists from live data, then installs a log listener and a
 * before-render hook; OnDestroy takes both out again. Log lines arrive either through DebugLogUI,
 * which picks a window, or through the listener, which feeds the General one, and s_writing keeps
 * a line from taking both paths. State changes decide when the gameplay camera is looked for. The
 * tools write straight into shared match settings, user data and the running match, so their
 * effects outlast the panel.
 */
#include "debug/DebugUIController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/StateController.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "match/GameFieldController.h"
#include "match/GamePlayCameraController.h"
#include "match/MatchSettings.h"
#include "match/TouchController.h"
#include "profile/BulletData.h"
#include "profile/RankData.h"
#include "profile/SkinData.h"
#include "profile/UserTempData.h"
#include "sim/GameBoardShape.h"
#include "sim/GameState.h"
#include "storage/UserDataManager.h"
#include "ui/ArrivalPopups.h"
#include "ui/rank/RankUIController.h"
#include "ui/skins/SkinGetPanelUIController.h"
#include "ui/results/ResultsLayout.h"

namespace gf {
namespace {

// Seconds on a monotonic clock with an arbitrary origin: only the difference of two readings means
// anything, and changes to the system time do not disturb it.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A slider's value less a half, truncated toward zero: the whole number the slider stands for.
int SliderWhole(float value) { return static_cast<int>(value - 0.5f); }

}  // namespace

// ---- The log ----------------------------------------------------------------------------------------

void DebugUIController::WriteToWindow(LogCategory category, std::string_view msg, bool overwrite) {
  // The category's numeric value is the index into m_logs. s_console must be set here, which
  // DebugLogUI checks first.
  DebugLogWindow& window = s_console->m_logs[static_cast<int>(category)];
  if (overwrite) {
    window.Overwrite(msg);
  } else {
    window.Append(msg);
  }
}

void DebugUIController::DebugLogUI(std::string_view msg, LogCategory category, bool isOverwrite) {
  if (s_console) WriteToWindow(category, msg, isOverwrite);
  // LogInfo calls the listener set in Awake, which would add the same line to the General window.
  // The flag silences it for this one call, so the line stays in the window chosen by `category`.
  // Without a console the message still reaches the engine log.
  s_writing = true;
  LogInfo(msg);
  s_writing = false;
}

// ---- Life -------------------------------------------------------------------------------------------

void DebugUIController::Awake() {
  // An instance that fails to register leaves here with nothing installed, so s_console, the
  // listener and the hook still belong to the earlier one.
  if (!RegisterInstance()) return;
  s_console = this;
  // Every engine line goes to the General window too, so callers below this layer need not know us.
  SetLogListener([](LogLevel, std::string_view line) {
    if (s_console && !s_writing) s_console->m_logs[static_cast<int>(LogCategory::General)].Append(line);
  });

  // One above the difficulty, because SliderWhole takes it off again: difficulty 2 puts the slider
  // at 3.0, and 3.0 - 0.5 = 2.5 truncates back to 2.
  m_difficultySlider = static_cast<float>(GameFieldController::s_difficulty + 1);
  m_hitboxWidthSlider = static_cast<float>(GameState::k_PLAYER_WIDTH.GetRaw());
  m_hitboxHeightSlider = static_cast<float>(GameState::k_PLAYER_HEIGHT.GetRaw());
  m_hitboxWidthText = "Hitbox W = " + std::to_string(GameState::k_PLAYER_WIDTH.GetRaw());
  m_hitboxHeightText = "Hitbox H = " + std::to_string(GameState::k_PLAYER_HEIGHT.GetRaw());

  for (const SkinData& skin : SkinData::Table()) m_skinEntries.push_back(std::to_string(skin.Id()) + ":" + skin.Name());
  // Rank ids start at 1 and list positions at 0, so entry i stands for id i + 1; RunRankUpTest
  // adds the 1 back.
  for (int id = 1; id <= k_RANK_TEST_COUNT; ++id) {
    const RankData rank = RankData::GetById(id);
    m_rankEntries.push_back(rank.Name + " " + std::to_string(rank.Rank));
  }
  // Entry 0 of the map and theme lists means no fixed choice. ChooseMap and ChooseTheme rely on
  // that position, so it must stay first.
  m_mapEntries.push_back("Map Random");
  for (size_t i = 1; i <= GameBoardShape::k_BOARDS.size(); ++i) m_mapEntries.push_back("Map" + std::to_string(i));
  m_themeEntries.push_back("Thema Random");
  for (int i = 1; i <= k_THEME_COUNT; ++i) m_themeEntries.push_back("Thema" + std::to_string(i));

  // The hook captures `this`, so it must be removed before the object goes; OnDestroy does so with
  // the handle kept here.
  m_beforeRenderHook = Engine::Get().AddHook(Engine::Phase::BeforeRender, [this] { m_drawStart = WallSeconds(); });
}

void DebugUIController::Start() {
  // OnState closes the skin and rank tests, so repeats of the same state are filtered out: they
  // would shut a test the user has open.
  if (StateController* states = StateController::Current())
    states->GameState().AsObservable().DistinctUntilChanged().Subscribe([this](const State& s) { OnState(s); }).AddTo(
        Subscriptions());
  const std::string locale = Platform::Current().Locale();
  LogInfo(locale.empty() ? std::string("locale null") : "Android lang: " + locale);
  DebugLogUI("--Native.locale=[" + locale + "]--");
}

void DebugUIController::Update() {
  // The toggle keys work whoever holds the keyboard: they are how the console is left again.
  if (Input::GetKeyDownUncaptured(Key::F1) || Input::GetKeyDownUncaptured(Key::BackQuote)) TogglePanel();
}

void DebugUIController::OnFrameDrawn() {
  // Frame costs: the driver's steps of this frame, and the draw since the render began.
  gf::FrameTimes times;
  // With no match driver, the step and search times keep their defaults and only the draw time is
  // measured.
  if (const GameFieldController* driver = GameFieldController::Current()) {
    times.stepMs = static_cast<float>(driver->FrameStepSeconds() * 1000.0);
    times.searchMs = static_cast<float>(driver->FrameSearchSeconds() * 1000.0);
  }
  if (m_drawStart >= 0) times.drawMs = static_cast<float>((WallSeconds() - m_drawStart) * 1000.0);
  // -1 marks that no render has begun. Without this reset, a frame whose hook did not run would be
  // charged all the time since an earlier render.
  m_drawStart = -1;
  m_frameTimes.Record(times);

  // Tried again after each drawn frame until it succeeds, since the camera may not exist yet when
  // the state turns to GAMEPLAY.
  if (m_lookForCamera && !m_camera) FindGameplayCamera();
}

void DebugUIController::OnDestroy() {
  // An instance that never registered must not tear down the listener and hook of the one that
  // did.
  if (s_console != this) return;
  s_console = nullptr;
  SetLogListener({});
  // The engine may already be gone at shutdown, hence the check instead of Engine::Get() as in
  // Awake.
  if (Engine* engine = Engine::Current()) engine->RemoveHook(m_beforeRenderHook);
}

void DebugUIController::OnState(State state) {
  m_state = state;
  m_skinTestOpen = m_rankTestOpen = false;
  // The camera sliders wait for the gameplay camera of each match; leaving gameplay stops the wait.
  m_lookForCamera = state == State::GAMEPLAY;
  if (!m_lookForCamera) m_camera = nullptr;
}

void DebugUIController::FindGameplayCamera() {
  if (GameObject* camera = FindWithTag("MainCamera")) m_camera = camera->GetComponent<GamePlayCameraController>();
}

GamePlayCameraController* DebugUIController::GameplayCamera() const { return m_camera.Get(); }

// ---- Showing ----------------------------------------------------------------------------------------

void DebugUIController::Hide() {
  m_shown = false;
  m_panelOpen = false;
}

void DebugUIController::OpenPanel() {
  m_shown = true;
  m_panelOpen = true;
}

void DebugUIController::TogglePanel() {
  // Closes only when the console is both shown and open, so after Hide a single key press brings
  // back the whole panel.
  if (!m_shown || !m_panelOpen) {
    OpenPanel();
  } else {
    ClosePanel();
  }
}

// ---- Tools ------------------------------------------------------------------------------------------

void DebugUIController::GoToTitle() {
  StateController::TransitionTo(State::MAIN_MENU);
  ClosePanel();
}

void DebugUIController::GetAllSkins() {
  for (const SkinData& skin : SkinData::Table()) UserDataManager::GetSkin(skin.Id());
}

void DebugUIController::GetAllBullets() {
  for (const BulletData& bullet : BulletData::Table()) UserDataManager::GetBullet(bullet.Id());
}

void DebugUIController::Vibrate(VibrationController::VibrationTypes type) { VibrationController::Vibrate(type); }

void DebugUIController::SetDifficultySlider(float value) {
  // After the clamp, any value below 1.5 gives difficulty 0, as truncation goes toward zero: 0.0
  // becomes -0.5 and then 0, never -1.
  m_difficultySlider = std::clamp(value, 0.0f, k_DIFFICULTY_SLIDER_MAX);
  const int difficulty = SliderWhole(m_difficultySlider);
  // The running match follows at once, the next ones through the settings record.
  GameFieldController::s_difficulty = difficulty;
  MatchSettings::Current().difficulty = difficulty;
}

void DebugUIController::SetHitboxWidthSlider(float value) {
  m_hitboxWidthSlider = std::clamp(value, 0.0f, k_HITBOX_SLIDER_MAX);
  const int raw = SliderWhole(m_hitboxWidthSlider);
  // The width is a static of GameState, so the new value applies to whatever reads it from now on,
  // not to one match alone.
  GameState::k_PLAYER_WIDTH = FixedPoint(raw);
  m_hitboxWidthText = "Hitbox W = " + std::to_string(raw);
}

void DebugUIController::SetHitboxHeightSlider(float value) {
  m_hitboxHeightSlider = std::clamp(value, 0.0f, k_HITBOX_SLIDER_MAX);
  const int raw = SliderWhole(m_hitboxHeightSlider);
  GameState::k_PLAYER_HEIGHT = FixedPoint(raw);
  m_hitboxHeightText = "Hitbox H = " + std::to_string(raw);
}

bool DebugUIController::HitboxView() const { return MatchSettings::Current().showHitboxes; }
void DebugUIController::SetHitboxView(bool on) { MatchSettings::Current().showHitboxes = on; }

int DebugUIController::AddExp(int index) {
  UserData& user = UserDataManager::GetUserData();
  const int slot = std::clamp(index, 0, static_cast<int>(k_EXP_BUTTONS.size()) - 1);
  // Index 2 ignores its table entry and grants the current rank's NextExp. The amount is fixed
  // before AddExp runs, so the stars shown and the experience added agree even if the rank
  // changes.
  const int amount = index == 2 ? user.Rank.Value().NextExp : k_EXP_BUTTONS[slot];
  user.AddExp(amount);
  // The stars fly again into the rank display on screen (the menu's or the results'), with the
  // high star sounds for a large amount.
  if (RankUIController* display = RankUIController::Current())
    display->DebugGetExpEffect(amount, ExpStarTemplate(), amount >= k_HIGH_STAR_EXP, nullptr);
  return amount;
}

void DebugUIController::SetSkinTestChoice(int index) {
  // The inner max keeps the upper bound at 0 for an empty list; std::clamp is undefined when its
  // upper bound lies below the lower.
  m_skinChoice = std::clamp(index, 0, std::max(0, static_cast<int>(m_skinEntries.size()) - 1));
}

void DebugUIController::QueueSkinGot() {
  if (m_skinEntries.empty()) return;
  // m_skinChoice indexes the skin table directly, which works because Awake built m_skinEntries in
  // table order. The id is recorded before the popup is queued, since the popup may show at once.
  UserTempDataManager::AddSkinIdGot(SkinData::Table()[m_skinChoice].Id());
  // Shown now, or after the popups showing; an open new-skin popup shows it after the skins before it.
  ArrivalPopupQueue::Add(ArrivalPopup::NewSkins);
}

void DebugUIController::QueueSkinBanner() {
  if (m_skinEntries.empty()) return;
  SkinGetPanelUIController* banner = FindObjectOfType<SkinGetPanelUIController>(true);
  if (!banner) {
    DebugLogUI("[Debug] the new-skin banner lives in the main menu: queue it there");
    return;
  }
  // Handed straight to the banner, without the arrival queue or the record of skins got that
  // QueueSkinGot uses.
  banner->AddDebugShow(SkinData::Table()[m_skinChoice].Id());
}

void DebugUIController::SetRankTestFrom(int index) { m_rankFrom = std::clamp(index, 0, k_RANK_TEST_COUNT - 1); }
void DebugUIController::SetRankTestTo(int index) { m_rankTo = std::clamp(index, 0, k_RANK_TEST_COUNT - 1); }

// Queues each rank that is left on the way up, not the one reached: choices 0 and 3 are ids 1 and
// 4, so ranks 1, 2 and 3 are added. Returns false and queues nothing unless the target is above
// the start.
bool DebugUIController::RunRankUpTest() {
  const int from = m_rankFrom + 1, to = m_rankTo + 1;
  if (to <= from) return false;
  for (int id = from; id < to; ++id) UserTempDataManager::AddRankData(RankData::GetById(id));
  // As on an arrival in the menu: the ranks, then any skins waiting.
  ArrivalPopupQueue::AddMenuArrival();
  return true;
}

// Boards are stored from 0 and the list has its random entry first, so board 0 is entry 1 and an
// unset board is entry 0.
int DebugUIController::MapChoice() const {
  const auto& board = MatchSettings::Current().debugBoardNumber;
  return board ? *board + 1 : 0;
}

int DebugUIController::ThemeChoice() const {
  const auto& theme = MatchSettings::Current().debugStageThemaId;
  return theme ? *theme : 0;
}

// The reverse of MapChoice: entry 3 sets board 2. Entry 0 and anything outside the list clear the
// choice.
void DebugUIController::ChooseMap(int index) {
  MatchSettings& settings = MatchSettings::Current();
  if (index <= 0 || index >= static_cast<int>(m_mapEntries.size())) {
    settings.debugBoardNumber.reset();
  } else {
    settings.debugBoardNumber = index - 1;
  }
}

void DebugUIController::ChooseTheme(int index) {
  MatchSettings& settings = MatchSettings::Current();
  // Theme ids equal their list positions, 1 to k_THEME_COUNT, so the last id is valid and no
  // offset is applied, unlike the maps.
  if (index <= 0 || index > k_THEME_COUNT) {
    settings.debugStageThemaId.reset();
  } else {
    settings.debugStageThemaId = index;
  }
}

// The result tells only whether a match driver was there to receive the call, not whether the tool
// had an effect.
bool DebugUIController::RunBattleTool(BattleTool tool) {
  GameFieldController* driver = GameFieldController::Current();
  if (!driver) return false;
  switch (tool) {
    case BattleTool::WIN: driver->DebugKillThemAll(); break;
    case BattleTool::LOSE_BULLET_HIT: driver->DebugLoseBulletHit(); break;
    case BattleTool::LOSE_SPECIAL_HIT: driver->DebugLoseSpecialHit(); break;
    case BattleTool::LOSE_TIME_LIMIT: driver->DebugLoseTimeLimit(); break;
    case BattleTool::LOSE_STAGE_FALL: driver->DebugLoseStageFall(); break;
    case BattleTool::POP_SPECIAL: driver->DebugPopSpecialItem(); break;
    case BattleTool::POP_BOOST: driver->DebugPopBoostItem(); break;
  }
  return true;
}

// Reads 0 while no camera is held, which a caller cannot tell from a real value of 0.
float DebugUIController::CameraValue(CameraDebugType type) const {
  const GamePlayCameraController* camera = GameplayCamera();
  if (!camera) return 0;
  switch (type) {
    case CameraDebugType::Distance: return camera->m_cameraDistance;
    case CameraDebugType::Angle: return camera->m_cameraAngle;
    case CameraDebugType::PlayerLookWeght: return camera->m_playerLookWeight;
    case CameraDebugType::SmoothWeight: return camera->m_cameraSmoothWeight;
    // Const is cast away only to call DollyLevel(); its value is just read.
    case CameraDebugType::Fov: return const_cast<GamePlayCameraController*>(camera)->DollyLevel().Value();
  }
  return 0;
}

void DebugUIController::SetCameraValue(CameraDebugType type, float value) {
  GamePlayCameraController* camera = GameplayCamera();
  if (!camera) return;
  // The enum's value picks the slider's limits, so k_CAMERA_SLIDERS must stay in the order of
  // CameraDebugType.
  const CameraSlider& slider = k_CAMERA_SLIDERS[static_cast<int>(type)];
  value = std::clamp(value, slider.min, slider.max);
  switch (type) {
    case CameraDebugType::Distance: camera->m_cameraDistance = value; break;
    case CameraDebugType::Angle: camera->m_cameraAngle = value; break;
    case CameraDebugType::PlayerLookWeght: camera->m_playerLookWeight = value; break;
    case CameraDebugType::SmoothWeight: camera->m_cameraSmoothWeight = value; break;
    case CameraDebugType::Fov: camera->DollyLevel().SetValue(value); break;
  }
}

std::string DebugUIController::TwoDecimals(float value) {
  char text[32];
  // snprintf cuts the text to 31 characters plus the terminator, so a huge float is shortened and
  // cannot overrun the buffer.
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

float DebugUIController::Sensitivity() const { return TouchController::Sensitivity().Value(); }

void DebugUIController::SetSensitivity(float value) {
  TouchController::Sensitivity().SetValue(std::clamp(value, 0.0f, k_SENSITIVITY_MAX));
}

void DebugUIController::DeleteSaveData() {
  UserDataManager::DeleteSaveData();
  StateController::TransitionTo(State::MAIN_MENU);
  ClosePanel();
}

void DebugUIController::SetAdvertisingId(const std::string& id, bool trackingEnabled, const std::string& error) {
  // The bare id is kept apart from the label text so that the clipboard receives the id alone.
  m_advertisingId = id;
  m_advertisingIdText = "IDFA/ADID: " + id + "\ntrackingEnabled: " + (trackingEnabled ? "True" : "False") + " error(" +
                        error + ")";
}

bool DebugUIController::CopyAdvertisingIdToClipboard() {
  // Tests whether an id was ever set, not whether it is empty: an empty id that was delivered is
  // still copied and reported.
  if (!m_advertisingId) return false;
  Platform::Current().SetClipboardText(*m_advertisingId);
  DebugLogUI("IDFA/ADID was copied to clipboard");
  return true;
}

}  // namespace gf
