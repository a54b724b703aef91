/*
 * Adds a small turn about the local Y axis on each update, scaled by the frame time so the speed
 * does not depend on the frame rate.
 */
#include "ui/widgets/AutoRotateController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace gf {

void AutoRotateController::Update() {
  Transform& t = GetTransform();
  const float radians = glm::radians(m_degreesPerSecond * static_cast<float>(Time::DeltaTime()));
  // Multiplying on the right turns about the object's own axis; normalizing stops rounding errors
  // from building up.
  t.SetLocalRotation(glm::normalize(t.LocalRotation() * glm::angleAxis(radians, glm::vec3(0.0f, 1.0f, 0.0f))));
}

}  // namespace gf
