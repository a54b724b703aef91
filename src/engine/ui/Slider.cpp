/*
 * Turns a pointer position into a value and the value into anchors. A press and a drag take the
 * same path: SetFromPointer maps the screen x to the range, SetValue clamps and stores, then
 * updates the visuals and tells the listeners. UpdateVisuals reads m_value, so it has to run after
 * the value is stored.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace gf {

bool Slider::IsInteractable() const { return m_interactable && GroupsAllowInteraction(GetTransform()); }

float Slider::NormalizedValue() const {
  return m_maxValue > m_minValue ? (m_value - m_minValue) / (m_maxValue - m_minValue) : 0.0f;
}

void Slider::SetValue(float value, bool notify) {
  value = std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
  if (m_wholeNumbers) value = std::round(value);
  // An unchanged value ends here, so a drag within one whole-number step neither redraws nor
  // notifies.
  if (value == m_value) return;
  m_value = value;
  UpdateVisuals();
  if (notify) m_changed.OnNext(value);
}

void Slider::SetFromPointer(const PointerEvent& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
  if (!rt || rt->ScreenRect().size.x <= 0.0f) return;
  // Screen pixels, so a slider seen in perspective still follows the finger.
  const Rect& r = rt->ScreenRect();
  // On a slider 200 pixels wide starting at x = 100, a pointer at 150 gives 0.25; beyond either
  // side it stays at that end.
  const float t = std::clamp((e.screenPosition.x - r.min.x) / r.size.x, 0.0f, 1.0f);
  SetValue(m_minValue + (m_maxValue - m_minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) { SetFromPointer(e); }

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e); }

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (RectTransform* fill = m_fillRect.Get()) {
    fill->m_layout.anchorMin = glm::vec2(0.0f, 0.0f);
    fill->m_layout.anchorMax = glm::vec2(t, 1.0f);
    fill->m_layout.sizeDelta = glm::vec2(0.0f);
    fill->m_layout.anchoredPosition = glm::vec2(0.0f);
  }
  if (RectTransform* handle = m_handleRect.Get()) {
    handle->m_layout.anchorMin = glm::vec2(t, 0.5f);
    handle->m_layout.anchorMax = glm::vec2(t, 0.5f);
    handle->m_layout.anchoredPosition = glm::vec2(0.0f);
  }
}

}  // namespace gf
