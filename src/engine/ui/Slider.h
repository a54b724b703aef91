#pragma once

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace gf {

class RectTransform;

// A horizontal value picker from left (m_minValue) to right (m_maxValue): pressing or dragging
// on it sets the value under the pointer. m_fillRect is stretched from the left to the value,
// m_handleRect is anchored at it.
class Slider : public Component, public IPointerHandler, public IDragHandler {
 public:
  bool m_interactable = true;
  float m_minValue = 0.0f;
  float m_maxValue = 1.0f;
  bool m_wholeNumbers = false;
  Ref<RectTransform> m_fillRect;
  Ref<RectTransform> m_handleRect;

  float Value() const { return m_value; }
  // Clamped to the range (and rounded with m_wholeNumbers); OnValueChanged hears a change.
  void SetValue(float value, bool notify = true);
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const;
  Observable<float> OnValueChanged() const { return m_changed.AsObservable(); }
  bool IsInteractable() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 protected:
  void Awake() override { UpdateVisuals(); }

 private:
  void SetFromPointer(const PointerEvent& e);
  void UpdateVisuals();
  float m_value = 0.0f;
  Subject<float> m_changed;
};

}  // namespace gf
