/*
 * Scrolls a content rectangle within a viewport by changing the content's anchored position.
 * Drags, inertia and SetNormalizedPosition all go through MoveBy, which applies the axis locks and
 * the clamping and then reports the new position. Each drag step also records a velocity, which
 * LateUpdate uses to keep the content gliding after release.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

namespace gf {

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = m_viewport.Get()) return v;
  return GetGameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Rects(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin, glm::vec2& viewSize) const {
  RectTransform* content = m_content.Get();
  RectTransform* view = Viewport();
  if (!content || !view) return false;
  // The content's rectangle from its layout now, against its parent as last laid out.
  const Transform* parent = content->GetTransform().Parent();
  const RectTransform* parentRt = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
  // Resolved afresh because MoveBy changes the layout between layout passes; WorldRect would still
  // hold the old place and a second move would be clamped wrongly.
  const Rect c = content->m_layout.Resolve(parentRt ? parentRt->WorldRect() : view->WorldRect());
  contentMin = c.min;
  contentSize = c.size;
  viewMin = view->WorldRect().min;
  viewSize = view->WorldRect().size;
  return true;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  glm::vec2 cMin, cSize, vMin, vSize;
  if (!Rects(cMin, cSize, vMin, vSize)) return glm::vec2(0.0f);
  glm::vec2 out(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float room = cSize[axis] - vSize[axis];
    // 0 means the minimum edges meet, 1 the maximum edges. With a view of 100 at 0 and content of
    // 300 at -50, the room is 200 and the result 0.25. Content that does not exceed the view
    // reports 0.
    if (room > 0.0f) out[axis] = (vMin[axis] - cMin[axis]) / room;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  glm::vec2 cMin, cSize, vMin, vSize;
  if (!Rects(cMin, cSize, vMin, vSize)) return;
  glm::vec2 delta(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float room = cSize[axis] - vSize[axis];
    if (room > 0.0f) delta[axis] = (vMin[axis] - position[axis] * room) - cMin[axis];
  }
  MoveBy(delta);
}

void ScrollRect::MoveBy(glm::vec2 delta) {
  RectTransform* content = m_content.Get();
  if (!content) return;
  if (!m_horizontal) delta.x = 0.0f;
  if (!m_vertical) delta.y = 0.0f;
  if (m_clamped) {
    glm::vec2 cMin, cSize, vMin, vSize;
    if (Rects(cMin, cSize, vMin, vSize)) {
      for (int axis = 0; axis < 2; ++axis) {
        // Content larger than the view keeps its edges outside the view's; smaller stays put.
        const float lo = std::min(vMin[axis] + vSize[axis] - cSize[axis], vMin[axis]);
        const float hi = std::max(vMin[axis] + vSize[axis] - cSize[axis], vMin[axis]);
        // In the same example lo is -200 and hi is 0, so a delta of 80 from -50 stops at 0 and
        // becomes 50.
        const float to = cSize[axis] > vSize[axis] ? std::clamp(cMin[axis] + delta[axis], lo, hi) : cMin[axis];
        delta[axis] = to - cMin[axis];
      }
    }
  }
  // A move that was locked or clamped away raises no event.
  if (delta == glm::vec2(0.0f)) return;
  content->m_layout.anchoredPosition += delta;
  m_valueChanged.OnNext(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  // A drag refused here leaves m_dragging false, so its later drag and end events are ignored too.
  if (!IsActiveAndEnabled() || !GroupsAllowInteraction(GetTransform())) return;
  m_dragging = true;
  m_velocity = glm::vec2(0.0f);
  m_beginDrag.OnNext(e);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!m_dragging) return;
  if (!IsActiveAndEnabled()) return;
  MoveBy(e.delta);
  const double dt = Time::DeltaTime();
  // Canvas units per second: 5 units in a 0.02 s frame give 250. A zero frame time keeps the
  // previous velocity.
  if (dt > 0) m_velocity = e.delta / static_cast<float>(dt);
  m_drag.OnNext(e);
}

void ScrollRect::OnEndDrag(const PointerEvent& e) {
  if (!m_dragging) return;
  m_dragging = false;
  m_endDrag.OnNext(e);
}

void ScrollRect::LateUpdate() {
  if (m_dragging || !m_inertia || m_velocity == glm::vec2(0.0f)) return;
  const float dt = static_cast<float>(Time::DeltaTime());
  MoveBy(m_velocity * dt);
  // The power makes the slowdown independent of frame rate: a rate of 0.1 leaves a tenth of the
  // speed after one second.
  m_velocity *= std::pow(m_decelerationRate, dt);
  // Decay alone would never quite reach zero, so the glide ends below one unit per second.
  if (glm::length(m_velocity) < 1.0f) m_velocity = glm::vec2(0.0f);
}

}  // namespace gf
