#include "match/scenery/BlockDestroyController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace gf {

void BlockDestroyController::DestroyBlock() {
  if (!m_body.kinematic) return;
  m_body.kinematic = false;
  StartRoutine(SwitchOffLater());
}

void BlockDestroyController::FixedUpdate() {
  // A block never moves up: a push from below is cancelled, as the falling floor expects.
  if (m_body.velocityY > 0.0f) m_body.velocityY = 0.0f;
  if (m_body.kinematic) return;
  const float dt = static_cast<float>(Engine::k_FIXED_DELTA_TIME);
  m_body.velocityY += k_GRAVITY * dt;
  Transform& node = GetTransform();
  node.SetPosition(node.Position() + glm::vec3(0.0f, m_body.velocityY * dt, 0.0f));
}

Routine BlockDestroyController::SwitchOffLater() {
  co_await WaitSeconds(k_SWITCH_OFF_DELAY);
  GetGameObject().SetActive(false);
}

}  // namespace gf
