/*
 * Turns a scale into depth: the target node, or this object without one, moves back along z, and
 * its local x and y become 0.
 */
#include "ui/widgets/ScaleUIController.h"

#include "engine/GameObject.h"

namespace gf {

void ScaleUIController::SetLocalScale(float scale) {
  Component* target = m_scaleTargetTransform.Get();
  Transform& t = target ? target->GetTransform() : GetTransform();
  t.SetLocalPosition(glm::vec3(0.0f, 0.0f, (1.0f - scale) * k_DEPTH_PER_SCALE));
}

}  // namespace gf
