#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/render/Color.h"

namespace gf {

class Graphic;
class Transform;

struct PointerEvent {
  int pointerId = 0;              // finger ID, or mouse button
  glm::vec2 position{0.0f};       // canvas units of the handler's canvas
  glm::vec2 delta{0.0f};          // canvas units moved since the last event of this pointer
  glm::vec2 pressPosition{0.0f};  // canvas units, where it went down
  glm::vec2 screenPosition{0.0f}; // pixels from the bottom left
  glm::vec2 screenDelta{0.0f};    // pixels moved since the last event
};

// Implemented by components that take pointer events; the interface finds the first one on the
// object hit or above it.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Released over the same handler it went down on, without a drag having begun elsewhere.
  virtual void OnPointerClick(const PointerEvent&) {}
};

// Implemented by components that follow a pointer once it has moved k_DRAG_THRESHOLD pixels from
// where it went down; the first one on the object hit or above it gets the drag. A drag taken by
// another component than the pressed one cancels that one's click (a button inside a scroll view).
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  // Every frame the pointer moved while dragging (and once at the begin).
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

// Interactable as far as the canvas groups above `node` (itself included) allow.
bool GroupsAllowInteraction(const Transform& node);

// A pressable control: clicks while interactable (itself and every canvas group above it) emit
// on OnClick. Its target graphic is tinted for pressed and disabled states.
class Button : public Component, public IPointerHandler {
 public:
  bool m_interactable = true;
  Graphic* m_targetGraphic = nullptr;  // null: the first graphic on the same object
  Color m_normalColor = Color::White();
  Color m_pressedColor = Color(0.85f, 0.85f, 0.85f, 1.0f);
  Color m_disabledColor = Color(0.6f, 0.6f, 0.6f, 0.7f);

  Observable<Unit> OnClick() const { return m_onClick.AsObservable(); }
  // Interactable here and in every canvas group above.
  bool IsInteractable() const;
  bool IsPressed() const { return m_pressed; }
  // A click as if tapped (tests, keyboard shortcuts); ignored when not interactable.
  void Click();

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;

 protected:
  void LateUpdate() override;

 private:
  enum class Look { Normal, Pressed, Disabled };
  Subject<Unit> m_onClick;
  bool m_pressed = false;
  Look m_look = Look::Normal;
  Color m_baseColor{};  // the graphic's own colour, kept while a state tint is applied
  Color m_tinted{};     // what the tint wrote; anything else found there was set by other code
};

}  // namespace gf
