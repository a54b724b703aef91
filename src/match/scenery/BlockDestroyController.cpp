/*
 * Holds a block still as a kinematic body until its drop is requested, then leaves the movement to
 * physics, with a per-step check against rising and a timed switch-off.
 */
#include "match/scenery/BlockDestroyController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/RigidBody.h"

namespace gf {

RigidBody& BlockDestroyController::MakeBody(GameObject& object) {
  // An existing body is returned untouched, so its mass, drag and constraints stay as they were
  // set.
  if (RigidBody* body = object.GetComponent<RigidBody>()) return *body;
  RigidBody* body = object.AddComponent<RigidBody>();
  body->SetMass(k_MASS);
  body->SetAngularDrag(k_ANGULAR_DRAG);
  body->SetKinematic(true);
  body->SetConstraints(RigidBody::FreezePositionX | RigidBody::FreezePositionZ);
  return *body;
}

void BlockDestroyController::Awake() { m_body = &MakeBody(GetGameObject()); }

void BlockDestroyController::DestroyBlock() {
  if (m_falling) return;
  m_falling = true;
  if (RigidBody* body = m_body.Get()) {
    body->SetKinematic(false);
    // A body that has been at rest may be asleep, and a sleeping body would not start to fall.
    body->WakeUp();
  }
  StartRoutine(SwitchOffLater());
}

void BlockDestroyController::FixedUpdate() {
  RigidBody* body = m_body.Get();
  if (!body || body->IsKinematic()) return;
  glm::vec3 v = body->Velocity();
  // The whole velocity is cleared, so the block resumes its fall from rest.
  if (v.y > 0.0f) body->SetVelocity(glm::vec3(0.0f));
}

Routine BlockDestroyController::SwitchOffLater() {
  co_await WaitSeconds(k_SWITCH_OFF_DELAY);
  GetGameObject().SetActive(false);
}

}  // namespace gf
