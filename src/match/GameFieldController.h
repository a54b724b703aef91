#pragma once
// GameFieldController: the match driver. It owns one match — the participants, the board and its
// theme, the GameState — and, once per rendered frame, turns real time into simulation steps of
// exactly 1/60 s (the "fix your timestep" accumulator), gives each step the local player's input and
// the opponents' search inputs, records places, kills and crowns, and draws the state blended
// between the last two steps.
//
// Life: created with the gameplay group (Awake builds the match), stepped from Update, torn down
// with the group. Each match is a new driver; nothing resets one for a second match.
// Files: GameFieldController.cpp (set-up, stepping, results, ranking); the drawing and its object
// pools are a GameFieldView it owns, the board's scenery a GameFieldScenery.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"
#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "match/GameFieldScenery.h"
#include "match/GameFieldView.h"
#include "match/MatchEvents.h"
#include "match/MatchSettings.h"
#include "profile/IUserInfo.h"
#include "profile/ResultData.h"
#include "core/ClearableList.h"
#include "replay/MatchRecorder.h"
#include "sim/GameState.h"

namespace gf {

class GamePlayEffectController;
class TouchController;
class TimerProvider;

class GameFieldController : public SceneSingleton<GameFieldController> {
 public:
  // ---- Constants ----
  static constexpr float k_PLAY_FPS = 60.0f;                     // simulation steps per second
  static constexpr double k_INV_PLAY_FPS = 0.016666666666666666;  // one step, seconds
  static constexpr double k_STEP_TOLERANCE = 1e-9;               // seconds of rounding allowed per step
  static constexpr int k_TIME_LIMIT_FRAMES = GameState::k_TIME_LIMIT;
  // The board's world units, connection bits and model paths: match/FieldSpace.h.

  // ---- Statics ----
  static int s_difficulty;                 // AI difficulty of the current match (MatchSettings may set it)

  // ---- Scene references (the gameplay layout sets them before set-up) ----
  Ref<TouchController> m_touchController;
  TemplateRef m_playerSignboardPrefab;
  // The match's effects, handed to the dynamite props (same group; null: props show no explosion).
  GamePlayEffectController* m_gameplayEffects = nullptr;

  // ---- Read by the views, HUD, camera and screens ----
  GameState* CurrentState() const { return m_gameState; }
  // The snapshot before the last step, or null.
  GameState* PreviousState() const { return m_prevState; }
  const std::vector<Ref<GameObject>>& PlayerObjs() const { return m_view.PlayerObjs(); }
  const HitboxView& Hitboxes() const { return m_view.Hitboxes(); }
  int PlayerNumber() const { return m_player_number; }
  int BoardNumber() const { return m_boardNumber; }
  int StageNumber() const { return m_stageNumber; }
  // The seed the shared stream got just before the state was set up: with the set-up and the
  // local inputs it fixes the whole match.
  int32_t MatchSeed() const { return m_matchSeed; }
  // Whether this match plays a record back (MatchSettings::playback) rather than being played.
  bool PlaysBack() const { return m_playback.has_value(); }
  // The record being played back, or null.
  const MatchRecord* PlaybackRecord() const { return m_playback ? &*m_playback : nullptr; }
  // Steps per frame-time of a replay: 1, 2 or 4 whole steps of 1/60 s each, so a faster replay
  // runs the very same steps. Always 1 for a match being played; other values are ignored.
  int PlaybackSpeed() const { return m_speed; }
  void SetPlaybackSpeed(int speed);
  // The participant the camera, the ring, the boost gauge and the off-screen markers follow: the
  // local player, or in a replay whoever the viewer picked. Indices outside the match are ignored.
  int Focus() const { return m_focus; }
  void SetFocus(int participant);
  // The UTC day (DailyMatch::day) whose daily match this is; 0 for any other match or a replay.
  int64_t DailyDay() const { return m_dailyDay; }
  // What a replay of the match so far needs (a checkpoint after the last step).
  MatchRecord Record() const { return m_recorder.Finish(); }
  // Whether Record() would play back as this match went: it has stepped and no console command
  // changed it.
  bool Replayable() const { return m_recorder.Stepped() && !m_recorder.Tampered(); }
  // Whether a console command changed the match: its record would not play back the same.
  bool RecordTampered() const { return m_recorder.Tampered(); }
  bool PlayStarted() const { return m_playStarted; }
  bool IsOver() const { return m_over; }
  // The inputs the last step was given (participant 0: the player's, or the search's in autoplay).
  std::span<const GameState::Input> LastInputs() const { return {m_inputArr.data(), static_cast<size_t>(m_player_number)}; }

  std::vector<IUserInfo*> m_userInfos;              // the participants, 0 = local player
  std::vector<glm::vec2> m_playerScreenPositions;   // viewport positions, refreshed every drawn frame

  // One entry per participant whose final place is settled, in the order they settled.
  ReactiveCollection<ResultData> ResultDatas;
  // The PlayerIndex of each entry of ResultDatas, in order (a new list each call).
  std::vector<int> DeadPlayers() const;
  // Participant indices ordered by kills, most first.
  ReactiveProperty<std::vector<int>> RankedPlayersList;
  // The crown wearers, derived from RankedPlayersList on each read.
  std::vector<int> WinningPlayers() const;
  // The crown wearers at once and again after every ranking change; completes with the driver.
  Observable<std::vector<int>> ObserveWinningPlayers() const {
    return RankedPlayersList.AsObservable().Select([this](const std::vector<int>&) { return WinningPlayers(); });
  }
  // Each death once it becomes visible; completes when the driver is destroyed.
  Observable<PlayerDeadEvent> OnPlayerDead() const { return m_subjectPlayerDead->AsObservable(); }
  // Everything else a step or a drawn frame changed; valid from creation until destruction.
  const MatchEvents& Events() const { return *m_events; }

  // Wall-clock seconds this frame's steps took, the opponents' search apart (the console's graph).
  double FrameStepSeconds() const { return m_frameStepSeconds - m_frameSearchSeconds; }
  double FrameSearchSeconds() const { return m_frameSearchSeconds; }

  // Steps held while true; frames still poll the touches and the clock runs on (tests use it).
  bool Pause() const { return m_paused; }
  void SetPause(bool paused) { m_paused = paused; }
  // The player's pause: no steps, no touch polls and no time passes, so resuming carries on the
  // very same match; the fingers of the pause (and of the tap that ends it) never reach it.
  bool PlayerPaused() const { return m_playerPaused; }
  void SetPlayerPaused(bool paused);

  // ---- Operations ----
  void StartGame() { m_playStarted = true; }
  // The HUD's start sequence sets the start flag directly.
  void SetPlayStarted(bool started) { m_playStarted = started; }
  // Kill bookkeeping for one fatal bullet of killerId (deadId is not used).
  void AddKill(int killerId, int deadId);
  // Moves the killers since the last call up the ranking and refreshes the crowns.
  void UpdatePlayerRanking();
  // Whole seconds left at `frame`: (int)(0.499 + (5400 − frame) / 60); 90 at frame 0, 0 from 5370.
  static int CalculateSecondsLeft(int frame);
  int CalculateSecondsLeft() const { return CalculateSecondsLeft(m_gameState->m_gameTime); }

  // Debug console commands; only while the match is started and not over.
  void DebugKillThemAll();
  void DebugLoseBulletHit();
  void DebugLoseSpecialHit();
  void DebugLoseTimeLimit();
  void DebugLoseStageFall();
  void DebugPopSpecialItem();
  void DebugPopBoostItem();

  // ---- Drawing (GameFieldView) ----
  // Draws prev blended toward next by t in [0, 1]; does nothing when prev is null.
  void Render(const GameState* prevState, const GameState* nextState, float t) { m_view.Render(prevState, nextState, t); }
  static float InterpolateHeight(std::span<const uint32_t> vertHeight, std::span<const uint32_t> heights,
                                 std::span<const int32_t> connections, float logicX, float logicY, int logicZ,
                                 float& dx, float& dy) {
    return GameFieldView::InterpolateHeight(vertHeight, heights, connections, logicX, logicY, logicZ, dx, dy);
  }
  GameObject* BulletObject(int slot) const { return m_view.BulletObject(slot); }
  GameObject* ItemObject(ItemType type, int slot) const { return m_view.ItemObject(type, slot); }
  GameObject* ArrowObject() const { return m_view.ArrowObject(); }

  // ---- Board scenery (GameFieldScenery) ----
  // Road pieces for every open tile and poles under the bridges, in the theme's material.
  void CreateRoadsAndPoles(int stageNum) { m_scenery.Build(GetTransform(), m_boardNumber, stageNum); }
  static bool CheckEmptySpace(int w, int h, int x, int y) { return GameFieldScenery::CheckEmptySpace(w, h, x, y); }
  using RoadPose = GameFieldScenery::RoadPose;
  static bool ComputeRoadPose(const GameBoardShape& shape, int z, int x, int y, RoadPose& pose) {
    return GameFieldScenery::ComputeRoadPose(shape, z, x, y, pose);
  }
  GameObject* RoadObject(int tileIndex) const { return m_scenery.RoadObject(tileIndex); }
  // The falling floor's schedule for the step that reached `gameTime`: warning, blast and drop
  // each on its exact frame (called after every step).
  void UpdateRoadsForTime(int gameTime);
  const std::vector<Ref<GameObject>>& PoleObjs() const { return m_scenery.PoleObjs(); }
  static const std::array<const char*, 16>& RoadPieceNames() { return GameFieldScenery::RoadPieceNames(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Set-up
  IUserInfo& LocalUser();

  // Stepping
  // Runs one simulation step; false when the match ended in it.
  bool Step();
  void ChooseInputs();
  void RecordResults();
  void IssueFeedback(const StepFeedback& feedback);
  // Gives the record to MatchSettings::onMatchRecorded once: when the match ends, or when it is
  // torn down before.
  void HandOverRecord();

  // ---- Match ----
  std::vector<std::unique_ptr<IUserInfo>> m_ownedUsers;  // the generated opponents
  int m_player_number = 0;
  int m_max_bullet_number = 0;
  int m_boardNumber = 0;
  int m_stageNumber = 1;
  int32_t m_matchSeed = 0;
  MatchRecorder m_recorder;
  bool m_recordHandedOver = false;
  std::optional<MatchRecord> m_playback;  // the record being played back, if any
  size_t m_playbackInput = 0;             // its next input event
  int64_t m_dailyDay = 0;
  bool m_localSearch = false;             // the search plays participant 0, fixed at set-up as recorded
  GameState* m_gameState = nullptr;
  GameState* m_prevState = nullptr;
  double m_time = 0;
  double m_prevTime = 0;
  std::array<GameState::Input, GameState::k_MAX_PLAYER_NUMBER> m_inputArr{};
  GameState::Input m_curInput = GameState::Input::NONE;
  bool m_over = false;
  bool m_playStarted = false;
  bool m_paused = false;
  bool m_playerPaused = false;
  int m_speed = 1;
  int m_focus = 0;
  double m_frameStepSeconds = 0;
  double m_frameSearchSeconds = 0;
  ClearableList<int32_t> m_immediateChoices{32};
  int m_mostKills = 0;
  ClearableList<int> m_playersWithKill;
  std::unique_ptr<Subject<PlayerDeadEvent>> m_subjectPlayerDead;
  std::unique_ptr<MatchEvents> m_events = std::make_unique<MatchEvents>();

  // ---- Rooms ----
  GameFieldView m_view;  // sees the driver through the FieldViewLinks it is built with
  // ---- Scenery ----
  GameFieldScenery m_scenery;
};

}  // namespace gf
