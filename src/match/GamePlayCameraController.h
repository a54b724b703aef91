#pragma once
// GamePlayCameraController: the camera of a match, added to the main camera by the gameplay core.
// It flies from a high overview down behind the local player and starts the HUD's start sequence,
// then follows the local player (in a replay, whoever the viewer picked) from behind and above with smoothing, shakes on kills and reframes
// for the endings: the local player shot, fallen or out of time, and the last duel won.
// The fly-in and the follow run after each frame is drawn, so a frame is drawn with the pose the
// previous frame computed.
#include <functional>
#include <span>

#include <glm/glm.hpp>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "sim/GameState.h"

namespace gf {

class TiltShift;

class Camera;

class GamePlayCameraController : public Component {
 public:
  static inline float InitTime = 1.75f;  // fly-in, seconds
  static constexpr float k_SEQUENCE_WAIT = 1.75f;  // seconds before a sequence's second stage
  static constexpr float k_OUT_OF_SCREEN_SHAKE = 0.75f;  // shake, seconds, when a thrown character leaves the view

  glm::vec3 m_gameStartPosition{12, 140, -140};
  float m_playerLookWeight = 1;   // share of the local player in the look point
  float m_bulletHitShakePower = 3;
  float m_cameraSmoothWeight = 3.5f;  // follow blend per second
  float m_cameraDistance = 48;    // framing size; the distance follows from it and the field of view
  float m_cameraAngle = 50;       // elevation above the look point, degrees
  float m_cameraRot = 0;          // yaw around the look point, degrees
  float m_tiltShiftPower = 1;
  float noiseTimer = 0;           // remaining shake, seconds

  ReactiveProperty<float>& DollyLevel() { return m_dollyLevelProperty; }
  float FoV() const { return 27.0f + 93.0f * m_dollyLevel; }
  float FoVAdjustedDistance() const;
  // Offset from the look point for the current angle, yaw and distance.
  glm::vec3 Offset() const;

  // Asked for once before the fly-in: the popup layer shows what a profile's first match shows
  // first and runs `onClosed` once all of it has closed. With nobody listening the camera flies in
  // at once.
  struct FirstTimePopups {
    std::function<void()> onClosed;
  };
  static Observable<FirstTimePopups> FirstTimePopupsWanted();

  // The first-time popups, then the fly-in.
  void ShowFirstTimePopups();
  // Starts the fly-in once; later calls do nothing.
  void StartGamePlayCamera();

  enum class Sequence { NONE, HIT, FALL, TIME_LIMIT, SUDDEN_DEATH };
  // What a death does to the camera, from the dead participant, the reason and the state after it.
  struct DeathReaction {
    float shake = 0;                 // new shake time, 0: unchanged
    Sequence sequence = Sequence::NONE;
    bool fallSide = false;           // fall sequence: swing to yaw +45 (else -45)
    bool win = false;                // the local player won the last duel
    bool suddenDeath = false;        // start tracking the last opponent
    int suddenDeathEnemyIndex = -1;
  };
  // `focus` is the participant the camera follows (the local player unless a replay follows
  // another) and `localX` its position across the board.
  static DeathReaction ReactToDeath(int index, PlayerDeadReason reason, const GameState& state, float localX,
                                    int focus = 0);
  // Follow look point outside the sudden death: `player` (participant `focus`) × weight, plus each
  // other participant active in `state` at positions[i] × (1 − weight) ÷ max(1, live − 1).
  // positions[focus] is unused.
  static glm::vec3 FollowLookPoint(glm::vec3 player, std::span<const glm::vec3> positions, const GameState& state,
                                   float weight, int focus = 0);

  Sequence RunningSequence() const { return m_sequence; }
  bool SuddenDeath() const { return m_suddenDeath; }
  int SuddenDeathEnemy() const { return m_suddenDeathEnemyIndex; }
  bool FlyInStarted() const { return m_initFlagForStart; }

 protected:
  void Awake() override;
  void Start() override;
  // Drives the tilt-shift on the camera from how far the camera looks down.
  void LateUpdate() override;

 private:
  Routine FlyIn();
  Routine Follow(glm::vec3 look);
  Routine RunSequence(Sequence sequence, bool side);
  void OnDeath(int index, PlayerDeadReason reason);
  void ApplyFieldOfView();
  glm::vec3 CharacterPosition(int i) const;

  float m_dollyLevel = 0;
  ReactiveProperty<float> m_dollyLevelProperty{0.0f};
  bool m_initFlagForStart = false;
  Camera* m_cam = nullptr;
  TiltShift* m_tiltShift = nullptr;  // on this object, so it lives as long as this controller
  Sequence m_sequence = Sequence::NONE;
  bool m_suddenDeath = false;
  bool m_win = false;
  int m_suddenDeathEnemyIndex = -1;
  int m_focus = 0;  // the participant followed, as of the last frame
};

}  // namespace gf
