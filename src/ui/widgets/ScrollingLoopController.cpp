/*
 * Moves the target along local x each frame. Wrapping adds the whole span, so overshoot carries
 * over: from 0 to 100, 103 becomes 3.
 */
#include "ui/widgets/ScrollingLoopController.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace gf {

void ScrollingLoopController::Update() {
  Component* target = m_target.Get();
  Transform& t = target ? target->GetTransform() : GetTransform();
  glm::vec3 p = t.LocalPosition();
  p.x += static_cast<float>(Time::DeltaTime()) * m_speedX;
  if (p.x > m_maxX) p.x += m_minX - m_maxX;
  else if (p.x < m_minX) p.x += m_maxX - m_minX;
  t.SetLocalPosition(p);
}

}  // namespace gf
