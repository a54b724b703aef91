/*
 * Steers the match camera with coroutines and a small set of framing values. Start sets the
 * overview pose; once the popup requests are done or skipped, FlyIn sets the match going, glides
 * to the local player and hands its look point to Follow, which then poses the camera frame by
 * frame. OnDeath turns a death into shake time, flags and a RunSequence routine. The sequences
 * leave the transform alone: they rewrite the yaw, angle, distance and weights that Follow reads
 * on its next pass. LateUpdate derives the tilt-shift blur from the resulting pose.
 */
#include "match/GamePlayCameraController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/EngineRandom.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "match/GameFieldController.h"
#include "match/effects/GamePlaySpecialBulletKillController.h"
#include "match/GameFieldUIController.h"
#include "match/MatchSettings.h"
#include "services/RenderSetup.h"
#include "storage/UserDataManager.h"

namespace gf {

namespace {
constexpr float k_DEG_TO_RAD = 0.017453292f;
// Start aims here and FlyIn blends away from here; if the two differed, the flight would begin
// with a jerk.
const glm::vec3 k_OVERVIEW_LOOK{10, 0, 20};
// Follow adds this to the camera position and the look point alike, so it lifts the picture
// without changing the viewing angle.
const glm::vec3 k_LOOK_RAISE{0, 2, 0};

// The clamp matters because the last flight step usually overshoots: 1.76 s of 1.75 s still gives
// exactly 1. A quarter of the way gives 0.0625 × 2.5 = 0.156, half way 0.5.
float SmoothStep01(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

int ActiveCount(const GameState& state) { return state.CalculateLivePlayers(); }

// Created on first use and shared by all controllers, so a popup layer can subscribe before a
// camera controller exists.
Subject<GamePlayCameraController::FirstTimePopup>& TutorialRequests() {
  static Subject<GamePlayCameraController::FirstTimePopup> s_requests;
  return s_requests;
}

Subject<GamePlayCameraController::FirstTimePopup>& RankListRequests() {
  static Subject<GamePlayCameraController::FirstTimePopup> s_requests;
  return s_requests;
}
}  // namespace

// The distance at which m_cameraDistance world units just fill the field of view: 48 units need
// about 100 at 27° but only about 14 at 120°. Raising the dolly level thus moves the camera in
// while the look point keeps its size on screen.
float GamePlayCameraController::FoVAdjustedDistance() const {
  return m_cameraDistance / (2.0f * std::tan(FoV() * 0.5f * k_DEG_TO_RAD));
}

// The vector before scaling has length 1, so angle and yaw never alter the distance. At angle 50,
// yaw 0 and distance 100 it gives about (0, 77, -64), behind and above; a positive yaw swings the
// camera toward +x.
glm::vec3 GamePlayCameraController::Offset() const {
  const float a = m_cameraAngle * k_DEG_TO_RAD, r = m_cameraRot * k_DEG_TO_RAD;
  return glm::vec3(std::cos(a) * std::sin(r), std::sin(a), -std::cos(a) * std::cos(r)) * FoVAdjustedDistance();
}

// The dolly subscription made in Awake may call this before Start has found the camera, hence the
// null check; Start calls it again once it has.
void GamePlayCameraController::ApplyFieldOfView() {
  if (m_cam) m_cam->m_fieldOfView = FoV();
}

// With weight 0.6 and three live participants including the local one, each opponent adds 0.4 ÷ 2
// = 0.2 of its position. The max keeps the divisor at 1 when one participant or none is left.
// `positions` must not be longer than the state's participant array.
glm::vec3 GamePlayCameraController::FollowLookPoint(glm::vec3 player, std::span<const glm::vec3> positions,
                                                    const GameState& state, float weight) {
  const int live = ActiveCount(state);
  glm::vec3 look = player * weight;
  for (size_t i = 1; i < positions.size(); ++i)
    if (state.m_playerStates[i].m_active)
      look += positions[i] * ((1.0f - weight) / static_cast<float>(std::max(1, live - 1)));
  return look;
}

// Falls back to the origin when there is no field, no such index or no character; FlyIn reads that
// value as "not drawn yet".
glm::vec3 GamePlayCameraController::CharacterPosition(int i) const {
  const GameFieldController* field = GameFieldController::Current();
  if (!field || i < 0 || i >= static_cast<int>(field->PlayerObjs().size())) return glm::vec3(0.0f);
  const GameObject* character = field->PlayerObjs()[i].Get();
  return character ? character->GetTransform().Position() : glm::vec3(0.0f);
}

void GamePlayCameraController::Awake() {
  m_dollyLevelProperty.SetValue(m_dollyLevel);
  m_dollyLevelProperty.AsObservable().DistinctUntilChanged().Subscribe([this](const float& level) {
    m_dollyLevel = level;
    ApplyFieldOfView();
  }).AddTo(Subscriptions());
}

void GamePlayCameraController::Start() {
  m_cam = GetGameObject().GetComponent<Camera>();
  // The menu switched the effect off on the camera both states share; the match wants it back.
  m_tiltShift = GetGameObject().GetComponent<TiltShift>();
  if (m_tiltShift) m_tiltShift->SetEnabled(true);
  ApplyFieldOfView();
  GetTransform().SetPosition(m_gameStartPosition);
  GetTransform().LookAt(k_OVERVIEW_LOOK);
  ShowTutorialAndRankList();
}

void GamePlayCameraController::LateUpdate() {
  if (!m_tiltShift) return;
  // Looking straight down, everything is equally far: no blur. Looking across the board, the
  // near and far rows blur. Scaled with the screen so a band covers the same share of it.
  const float k = 1.0f - std::fabs(glm::dot(glm::vec3(0, -1, 0), GetTransform().Forward()));
  const float size = static_cast<float>(Input::ScreenSize().y) / 640.0f;
  // Once the follow has settled at the default angle of 50°, the dot product is sin 50° = 0.766
  // and k is 0.234. On a screen 1280 high, size is 2, which gives an offset of 0.47 and a blur of
  // 94 at power 1.
  m_tiltShift->m_offset = k * size * m_tiltShiftPower;
  m_tiltShift->m_blur = k * size * 200.0f * m_tiltShiftPower;
}

Observable<GamePlayCameraController::FirstTimePopup> GamePlayCameraController::TutorialWanted() {
  return TutorialRequests().AsObservable();
}

Observable<GamePlayCameraController::FirstTimePopup> GamePlayCameraController::RankListWanted() {
  return RankListRequests().AsObservable();
}

// The chain is built back to front: the camera start is the innermost step, the tutorial request
// wraps it, and the rank list request receives the result. On screen the order is rank list,
// tutorial, flight. Each listener has to run the callback it is given, or the camera stays at the
// overview.
void GamePlayCameraController::ShowTutorialAndRankList() {
  // Scenes without these popups (tests, tools) never touch the profile. An autoplayed match goes
  // through them too (the popups press their own BACK), so its pictures show what a player sees.
  if (!TutorialRequests().HasObservers() && !RankListRequests().HasObservers()) {
    StartGamePlayCamera();
    return;
  }
  // A replay is watched, not played: no first-time popups, and their flags stay as they are.
  if (const GameFieldController* field = GameFieldController::Current(); field && field->PlaysBack()) {
    StartGamePlayCamera();
    return;
  }
  UserData& user = UserDataManager::GetUserData();
  // The popup may hold the callback longer than this controller lives, so it goes through a Ref
  // that is checked when called, not through a raw `this`.
  Ref<GamePlayCameraController> self(this);
  const std::function<void()> start = [self] {
    if (GamePlayCameraController* camera = self.Get()) camera->StartGamePlayCamera();
  };
  // An unserved popup keeps its flag, so that its first showing is not lost.
  std::function<void()> continuation = start;
  if (user.TutorialFirstView.Value() && TutorialRequests().HasObservers()) {
    // Runs only when its turn comes, so the tutorial's flag stays set if the rank list popup
    // before it never reports back.
    continuation = [start] {
      UserDataManager::GetUserData().TutorialFirstView.SetValue(false);
      TutorialRequests().OnNext({start});
    };
  }
  if (user.RankListFirstView.Value() && RankListRequests().HasObservers()) {
    user.RankListFirstView.SetValue(false);
    RankListRequests().OnNext({continuation});
  } else {
    continuation();
  }
}

void GamePlayCameraController::StartGamePlayCamera() {
  // A second FlyIn would start the match again and compete with the first for the transform.
  if (m_initFlagForStart) return;
  m_initFlagForStart = true;
  StartRoutine(FlyIn());
}

Routine GamePlayCameraController::FlyIn() {
  // 1. Until the field view has drawn the local player.
  co_await WaitUntil([this] {
    const GameFieldController* field = GameFieldController::Current();
    return field && !field->PlayerObjs().empty() && CharacterPosition(0) != glm::vec3(0.0f);
  });
  GameFieldController* field = GameFieldController::Current();

  // 2. The HUD's start sequence starts the match (at once when the scene has no HUD).
  if (GameFieldUIController* hud = GameFieldUIController::Current()) hud->PlayReadyGoAnimation();
  else field->StartGame();

  // 3. Fixed goal of the flight: behind the local player, looking at a weighted mean of everyone.
  const glm::vec3 offset = Offset();
  // The goal is computed once, so characters moving during the flight do not bend its path; Follow
  // makes up the difference afterwards. Unlike there, everyone counts here, active or not. With a
  // single character the loop is skipped, and with it the division by n - 1 = 0.
  const int n = static_cast<int>(field->PlayerObjs().size());
  glm::vec3 target = CharacterPosition(0) * m_playerLookWeight;
  for (int i = 1; i < n; ++i) target += CharacterPosition(i) * ((1.0f - m_playerLookWeight) / static_cast<float>(n - 1));

  // 4. Fly, after each drawn frame.
  float time = 0;
  glm::vec3 look = k_OVERVIEW_LOOK;
  while (true) {
    co_await EndOfFrame();
    // Tested before time advances, so the step that passes InitTime is still drawn with a = 1,
    // exactly at the goal. An InitTime of 0 leaves here before it could be divided by.
    if (time >= InitTime) break;
    time += static_cast<float>(Time::DeltaTime());
    const float a = SmoothStep01(time / InitTime);
    GetTransform().SetPosition(m_gameStartPosition + (target + offset - m_gameStartPosition) * a);
    look = k_OVERVIEW_LOOK + (target - k_OVERVIEW_LOOK) * a;
    GetTransform().LookAt(look);
  }
  // Handing over the last look point lets Follow smooth on from the present view without a jump.
  co_await Follow(look);
}

Routine GamePlayCameraController::Follow(glm::vec3 handedLook) {
  GameFieldController* field = GameFieldController::Current();
  if (!field) co_return;
  glm::vec3 nowPos = GetTransform().Position();
  glm::vec3 nowLook = handedLook;
  glm::vec3 playerPos = CharacterPosition(0);
  glm::vec3 enemyPos{0.0f};
  std::array<glm::vec3, GameState::k_MAX_PLAYER_NUMBER> positions{};
  // Tied to this component's subscriptions because the lambda holds a raw `this`.
  field->OnPlayerDead().Subscribe([this](const PlayerDeadEvent& e) { OnDeath(e.index, e.reason); }).AddTo(Subscriptions());
  // A character thrown off screen by a special bullet shakes the view.
  if (auto* kills = GamePlaySpecialBulletKillController::Current())
    kills->OnPlayerOutOfScreen().Subscribe([this](const PlayerOutOfScreenEvent&) { noiseTimer = k_OUT_OF_SCREEN_SHAKE; }).AddTo(Subscriptions());

  while (true) {
    co_await EndOfFrame();
    // Fetched anew each pass, since the field can go away while this routine waits. The `continue`
    // leads back to the wait above, so a missing field costs one check per frame.
    field = GameFieldController::Current();
    if (!field || !field->CurrentState()) continue;
    const GameState& state = *field->CurrentState();
    const int n = static_cast<int>(field->PlayerObjs().size());
    const float dt = static_cast<float>(Time::DeltaTime());

    // 1-2. Look point: the local player and the others (or the last opponent) by weight.
    const int a = ActiveCount(state);
    glm::vec3 look;
    if (!m_suddenDeath) {
      for (int i = 1; i < n && i < GameState::k_MAX_PLAYER_NUMBER; ++i) positions[i] = CharacterPosition(i);
      look = FollowLookPoint(playerPos, std::span<const glm::vec3>(positions.data(), std::min(n, GameState::k_MAX_PLAYER_NUMBER)), state,
                             m_playerLookWeight);
    } else {
      look = playerPos * m_playerLookWeight + enemyPos * (1.0f - m_playerLookWeight);
    }
    // 3. Positions for the next frame; a fallen participant's last place stays.
    if (state.m_playerStates[0].m_active) playerPos = CharacterPosition(0);
    // True only while the opponent still lives: with the local player active the count must be
    // above 1, otherwise above 0. When the opponent falls, the count drops from 2 to 1 and
    // enemyPos freezes at its last place, which the SUDDEN_DEATH sequence then looks at.
    if (m_suddenDeath && a > (state.m_playerStates[0].m_active ? 1 : 0)) enemyPos = CharacterPosition(m_suddenDeathEnemyIndex);

    // 4. Smoothed follow.
    const float f = std::clamp(dt * m_cameraSmoothWeight, 0.0f, 1.0f);
    nowPos += (look + Offset() + k_LOOK_RAISE - nowPos) * f;
    GetTransform().SetPosition(nowPos);
    nowLook += (look + k_LOOK_RAISE - nowLook) * f;
    GetTransform().LookAt(nowLook);

    // 5. The last duel is won.
    if (m_suddenDeath && m_win) {
      // Cleared first, so that the sequence starts once and not on every following frame.
      m_win = false;
      StartRoutine(RunSequence(Sequence::SUDDEN_DEATH, false));
    }

    // 6. Shake, fading linearly.
    const float s = noiseTimer * m_bulletHitShakePower;
    if (s > 0) {
      const glm::vec3 jitter(s * (EngineRandom::Value() - 0.5f), s * (EngineRandom::Value() - 0.5f),
                             s * (EngineRandom::Value() - 0.5f));
      GetTransform().SetEulerAngles(GetTransform().EulerAngles() + jitter);
    }
    noiseTimer = std::max(noiseTimer - dt, 0.0f);
  }
}

// `state` must already reflect the death. Any shot shakes the view, but only the local player's
// own death, index 0, picks a sequence here.
GamePlayCameraController::DeathReaction GamePlayCameraController::ReactToDeath(int index, PlayerDeadReason reason,
                                                                               const GameState& state, float localX) {
  DeathReaction r;
  const bool shot = reason == PlayerDeadReason::BULLET_HIT || reason == PlayerDeadReason::SPECIAL_HIT;
  if (shot) r.shake = 0.5f;
  if (index == 0) {
    if (shot) r.sequence = Sequence::HIT;
    else if (reason == PlayerDeadReason::STAGE_FALL) {
      r.sequence = Sequence::FALL;
      r.fallSide = localX > 30.0f;
    } else if (reason == PlayerDeadReason::TIME_LIMIT) {
      r.sequence = Sequence::TIME_LIMIT;
    }
  }
  const int a = ActiveCount(state);
  if (index != 0 && a == 1) {
    r.win = true;
  } else if (a == 2 && state.m_playerStates[0].m_active) {
    r.suddenDeath = true;
    // The local player is one of the two left, so searching from the top meets the opponent first:
    // with 0 and 3 active it returns 3.
    for (int i = GameState::k_MAX_PLAYER_NUMBER - 1; i >= 0; --i)
      if (state.m_playerStates[i].m_active) {
        r.suddenDeathEnemyIndex = i;
        break;
      }
  }
  return r;
}

void GamePlayCameraController::OnDeath(int index, PlayerDeadReason reason) {
  const GameFieldController* field = GameFieldController::Current();
  if (!field || !field->CurrentState()) return;
  const DeathReaction r = ReactToDeath(index, reason, *field->CurrentState(), CharacterPosition(0).x);
  // A new shake replaces the remaining time and does not add to it; 0 leaves a running shake
  // alone.
  if (r.shake > 0) noiseTimer = r.shake;
  if (r.sequence != Sequence::NONE) StartRoutine(RunSequence(r.sequence, r.fallSide));
  if (r.win) m_win = true;
  if (r.suddenDeath) {
    m_suddenDeath = true;
    m_suddenDeathEnemyIndex = r.suddenDeathEnemyIndex;
  }
}

// m_sequence is not reset at the end, so RunningSequence keeps naming the last one started. The
// framing values written here stay in force as well.
Routine GamePlayCameraController::RunSequence(Sequence sequence, bool side) {
  m_sequence = sequence;
  switch (sequence) {
    case Sequence::HIT:
      co_await WaitSeconds(k_SEQUENCE_WAIT);
      m_cameraSmoothWeight = 5;
      break;
    case Sequence::FALL:
      m_cameraRot = side ? 45.0f : -45.0f;
      m_cameraSmoothWeight = 1;
      m_cameraDistance = 30;
      m_cameraAngle = 20;
      m_playerLookWeight = 1;
      co_await WaitSeconds(k_SEQUENCE_WAIT);
      break;
    case Sequence::TIME_LIMIT:
      m_cameraSmoothWeight = 1;
      m_cameraDistance = 80;
      m_cameraAngle = 20;
      m_playerLookWeight = 1;
      // Never ends by itself: the camera circles at 10° a second, a full turn in 36 seconds.
      while (true) {
        co_await NextFrame();
        m_cameraRot += static_cast<float>(Time::DeltaTime()) * 10.0f;
      }
    case Sequence::SUDDEN_DEATH:
      // The look starts where the last opponent fell and slides back to the winner while circling.
      m_cameraRot = -45;
      m_cameraSmoothWeight = 10;
      m_cameraDistance = 30;
      m_cameraAngle = 20;
      // A weight of 0 puts Follow's look point entirely on the frozen enemyPos.
      m_playerLookWeight = 0;
      co_await WaitSeconds(k_SEQUENCE_WAIT);
      m_cameraSmoothWeight = 5;
      while (true) {
        co_await NextFrame();
        const float dt = static_cast<float>(Time::DeltaTime());
        m_cameraRot += dt * 10.0f;
        // Closes a share of the remaining gap each frame: at 60 frames a second the weight goes 0,
        // 0.083, 0.16 and on toward 1, quick at first and then ever slower.
        m_playerLookWeight += (1.0f - m_playerLookWeight) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
      }
    case Sequence::NONE:
      break;
  }
}

}  // namespace gf
