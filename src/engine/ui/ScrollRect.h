#pragma once

#include <glm/vec2.hpp>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace gf {

class RectTransform;

// Scrolls m_content inside m_viewport (null: its own object) by dragging, moving the content's
// anchored position. Put a Mask on the viewport so what lies outside is cut (models too) and a
// raycast target on it so drags between the cells are caught. With inertia the content glides
// on after a release, losing speed by m_decelerationRate per second; clamped content stays
// within the viewport's edges.
class ScrollRect : public Component, public IDragHandler {
 public:
  Ref<RectTransform> m_content;
  Ref<RectTransform> m_viewport;
  bool m_horizontal = true;
  bool m_vertical = true;
  bool m_inertia = true;
  float m_decelerationRate = 0.135f;  // share of the speed left after one second
  bool m_clamped = true;

  // 0 … 1 along each axis: (0, 0) the content's left / bottom edge at the viewport's, (1, 1)
  // its right / top edge at the viewport's. 0 where the content is not larger than the view.
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  // Content speed in canvas units per second (inertia).
  glm::vec2 Velocity() const { return m_velocity; }
  void StopMovement() { m_velocity = glm::vec2(0.0f); }
  bool IsDragging() const { return m_dragging; }

  Observable<PointerEvent> OnBeginDragEvent() const { return m_beginDrag.AsObservable(); }
  Observable<PointerEvent> OnDragEvent() const { return m_drag.AsObservable(); }
  Observable<PointerEvent> OnEndDragEvent() const { return m_endDrag.AsObservable(); }
  // The normalized position whenever the content moved.
  Observable<glm::vec2> OnValueChanged() const { return m_valueChanged.AsObservable(); }

  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 protected:
  void LateUpdate() override;

 private:
  RectTransform* Viewport() const;
  // The content's and viewport's rectangles in the viewport parent's units, as of now.
  bool Rects(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin, glm::vec2& viewSize) const;
  void MoveBy(glm::vec2 delta);

  glm::vec2 m_velocity{0.0f};
  glm::vec2 m_lastPosition{0.0f};
  bool m_dragging = false;
  Subject<PointerEvent> m_beginDrag, m_drag, m_endDrag;
  Subject<glm::vec2> m_valueChanged;
};

}  // namespace gf
