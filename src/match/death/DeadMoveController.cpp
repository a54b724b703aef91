/*
 * Plays a death from a Motion record: the subclasses differ in its values, while the sequence here
 * is shared. AddDeadMove picks the subclass and hands over the effects, Start throws the body and
 * shows smoke, and a routine started there ends the sequence after the delay. Update matters only
 * to a motion that spins.
 */
#include "match/death/DeadMoveController.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/EngineRandom.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/RigidBody.h"
#include "match/effects/GamePlayEffectController.h"

namespace gf {

namespace {
constexpr glm::vec3 k_UP{0.0f, 1.0f, 0.0f};
float Uniform(float lo, float hi) { return lo + (hi - lo) * EngineRandom::Value(); }
}  // namespace

glm::vec3 DeadMoveController::ThrownDirection(const glm::vec3& facing, float yawDegrees) {
  // Height is dropped first so that the 45° raise starts from level. Facing +z with no yaw gives
  // the axis (-1, 0, 0) and the direction (0, 0.707, 0.707); a force of 30 then becomes about (0,
  // 21.2, 21.2).
  glm::vec3 d{facing.x, 0.0f, facing.z};
  // A character looking straight up or down has no facing on the ground: throw it along +z.
  d = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 a = glm::normalize(glm::cross(d, k_UP));
  d = glm::angleAxis(glm::radians(k_shootAngleY), a) * d;
  // Yaw comes last and about the vertical, so it changes the heading but keeps the elevation.
  return glm::angleAxis(glm::radians(yawDegrees), k_UP) * d;
}

void DeadMoveController::Start() {
  GameObject& character = GetGameObject();
  RigidBody* body = character.GetComponent<RigidBody>();
  // A character without a body gets one here, since the rest of the throw works through it.
  if (!body) body = character.AddComponent<RigidBody>();
  m_firstPos = GetTransform().Position();

  // 1-2. Free the body and throw it.
  body->SetKinematic(false);
  if (m_motion.drag >= 0) body->SetDrag(m_motion.drag);
  // A motion with neither straightUp nor a force, such as the stage fall, leaves m_force at zero
  // and draws no random yaw.
  if (m_motion.straightUp) {
    m_force = k_UP * m_motion.shootForce;
  } else if (m_motion.shootForce > 0) {
    m_force = ThrownDirection(GetTransform().Forward(), Uniform(-k_shootErrorAngleX, k_shootErrorAngleX)) * m_motion.shootForce;
  }
  if (m_motion.shootForce > 0) body->AddForce(m_force, RigidBody::ForceMode::Impulse);
  if (m_motion.relativeTorque != glm::vec3(0.0f)) body->AddRelativeTorque(m_motion.relativeTorque, RigidBody::ForceMode::Impulse);
  if (m_motion.randomTorque > 0) {
    glm::vec3 axis{Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f)};
    // An axis this short cannot be normalised reliably, so the vertical stands in.
    if (glm::length(axis) < 1e-6f) axis = k_UP;
    body->AddTorque(glm::normalize(axis) * m_motion.randomTorque, RigidBody::ForceMode::Impulse);
  }

  // 3. Smoke.
  if (GamePlayEffectController* effects = m_gameplayEffects.Get(); effects && m_motion.smoke >= 0)
    effects->PlayerDyingSmoke(&character, m_motion.smoke == 1);

  m_started = true;
  StartRoutine(ExplodeLater());
}

void DeadMoveController::Update() {
  // The special hit's spin: fast at first, slowing down as t grows.
  if (!m_started || !m_motion.spin) return;
  Transform& node = GetTransform();
  // Multiplying from the left applies the turn in world space, about the node's current up axis.
  // m_spinTime starts at 0.01, which avoids a division by zero: the first frame turns 1000°, and
  // after one second a frame turns about 9.9°.
  node.SetRotation(glm::angleAxis(glm::radians(10.0f / m_spinTime), node.Up()) * node.Rotation());
  m_spinTime += static_cast<float>(Time::DeltaTime());
}

Routine DeadMoveController::ExplodeLater() {
  co_await WaitSeconds(m_motion.deadDelay);
  // The explosion is requested while the character is still active; switching it off is the last
  // step.
  if (GamePlayEffectController* effects = m_gameplayEffects.Get()) effects->PlayerExplosion(&GetGameObject());
  m_exploded = true;
  GetGameObject().SetActive(false);
}

DeadMoveController* AddDeadMove(GameObject& character, PlayerDeadReason reason, GamePlayEffectController* effects) {
  DeadMoveController* move = nullptr;
  switch (reason) {
    case PlayerDeadReason::BULLET_HIT: move = character.AddComponent<BulletHitMoveController>(); break;
    case PlayerDeadReason::SPECIAL_HIT: move = character.AddComponent<SpecialHitMoveController>(); break;
    case PlayerDeadReason::STAGE_FALL: move = character.AddComponent<StageFallMoveController>(); break;
    case PlayerDeadReason::TIME_LIMIT: move = character.AddComponent<TimeLimitMoveController>(); break;
    case PlayerDeadReason::NONE: break;
  }
  // Start reads the effects for the smoke, so they are set as soon as the component exists. Null
  // is accepted and leaves the throw and the switch-off unchanged.
  if (move) move->SetGameplayEffects(effects);
  return move;
}

}  // namespace gf
