#pragma once
// The dead-move family: what a character does once its participant has died. The field view adds
// the member that fits the death (DeadMoveFor) and hands it the match's effects; the component
// throws the character with the physics engine, shows smoke where the death calls for it, and
// after its delay shows the explosion and switches the character off for the rest of the match.
// Without effects the same happens with nothing shown. Random angles come from the engine's own
// source, so the simulation's stream is never touched.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "match/effects/GamePlayEffectController.h"
#include "sim/GameState.h"

namespace gf {

class GamePlayEffectController;
class RigidBody;

class DeadMoveController : public Component {
 public:
  static constexpr float k_shootAngleY = 45.0f;       // degrees the thrown direction is raised
  static constexpr float k_shootErrorAngleX = 15.0f;  // degrees of random yaw either way

  // How one member of the family moves.
  struct Motion {
    float shootForce = 0;              // impulse along the thrown direction (N·s)
    bool straightUp = false;           // thrown along +y instead of the facing
    glm::vec3 relativeTorque{0.0f};    // impulse torque about the character's own axes
    float randomTorque = 0;            // impulse torque of this length about a random axis
    float drag = -1;                   // the body's drag during the fall; < 0 keeps it
    bool spin = false;                 // turns 10 / t degrees a frame about its vertical axis
    int smoke = -1;                    // −1 none, 0 plain, 1 super
    double deadDelay = 1.0;            // seconds to the explosion and switch-off
  };

  // The effects that show the smoke and explosion (null: none shown). Set before it starts.
  void SetGameplayEffects(GamePlayEffectController* effects) { m_gameplayEffects = effects; }
  GamePlayEffectController* GameplayEffects() const { return m_gameplayEffects.Get(); }

  // Facing flattened, raised k_shootAngleY about (facing × up), then turned yawDegrees about up.
  static glm::vec3 ThrownDirection(const glm::vec3& facing, float yawDegrees);
  const Motion& GetMotion() const { return m_motion; }
  // The start position and the impulse given (for inspection).
  glm::vec3 FirstPosition() const { return m_firstPos; }
  glm::vec3 Force() const { return m_force; }
  // Whether the delay has run out (the character is off).
  bool Exploded() const { return m_exploded; }

 protected:
  explicit DeadMoveController(const Motion& motion) : m_motion(motion) {}
  void Start() override;
  void Update() override;
  void OnDestroy() override { m_gameplayEffects = nullptr; }
  Motion& MutableMotion() { return m_motion; }

 private:
  Routine ExplodeLater();

  Motion m_motion;
  Ref<GamePlayEffectController> m_gameplayEffects;
  glm::vec3 m_firstPos{0.0f};
  glm::vec3 m_force{0.0f};
  float m_spinTime = 0.01f;
  bool m_started = false;
  bool m_exploded = false;
};

// A bullet hit: thrown up and away with a tumble, plain smoke, gone after 1 s.
class BulletHitMoveController : public DeadMoveController {
 public:
  static constexpr float k_shootForce = 30.0f;
  static constexpr glm::vec3 k_torqueForce{60.0f, 0.0f, 0.0f};
  static constexpr double k_deadDelay = 1.0;
  BulletHitMoveController() : DeadMoveController({.shootForce = k_shootForce, .relativeTorque = k_torqueForce,
                                                  .smoke = 0, .deadDelay = k_deadDelay}) {}
};

// A special bullet: thrown hard and spinning, super smoke, gone after 1.5 s.
class SpecialHitMoveController : public DeadMoveController {
 public:
  static constexpr float k_shootForce = 80.0f;
  static constexpr double k_deadDelay = 1.5;
  SpecialHitMoveController() : DeadMoveController({.shootForce = k_shootForce, .spin = true, .smoke = 1,
                                                   .deadDelay = k_deadDelay}) {}
};

// Falling with the floor: drops under gravity, turning slowly about a random axis.
class StageFallMoveController : public DeadMoveController {
 public:
  static constexpr float k_DRAG = 2.0f;
  float m_torqueForce = 2.0f;  // scene-tunable before it starts
  double m_deadDelay = 1.5;
  StageFallMoveController() : DeadMoveController({.randomTorque = 2.0f, .drag = k_DRAG, .deadDelay = 1.5}) {}

 protected:
  void Start() override {
    MutableMotion().randomTorque = m_torqueForce;
    MutableMotion().deadDelay = m_deadDelay;
    DeadMoveController::Start();
  }
};

// The time limit: every survivor is thrown straight up and explodes 1 s later.
class TimeLimitMoveController : public DeadMoveController {
 public:
  static constexpr float k_shootForce = 30.0f;
  static constexpr glm::vec3 k_torqueForce{60.0f, 0.0f, 0.0f};
  static constexpr double k_deadDelay = 1.0;
  TimeLimitMoveController() : DeadMoveController({.shootForce = k_shootForce, .straightUp = true,
                                                  .relativeTorque = k_torqueForce, .deadDelay = k_deadDelay}) {}
};

// Adds the member for `reason` to `character` with `effects`; null for NONE (nothing added).
DeadMoveController* AddDeadMove(GameObject& character, PlayerDeadReason reason, GamePlayEffectController* effects);

}  // namespace gf
