/*
 * Keeps m_graphic's enabled state in step with the on/off state: at once when SetIsOn changes it,
 * and again in LateUpdate.
 */
#include "engine/ui/Toggle.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace gf {

bool Toggle::IsInteractable() const { return m_interactable && GroupsAllowInteraction(GetTransform()); }

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == m_isOn) return;
  m_isOn = on;
  if (Graphic* g = m_graphic.Get()) g->SetEnabled(on);
  if (notify) m_changed.OnNext(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::LateUpdate() {
  // Covers the initial state and a graphic assigned or switched elsewhere, which SetIsOn does not
  // see.
  if (Graphic* g = m_graphic.Get(); g && g->Enabled() != m_isOn) g->SetEnabled(m_isOn);
}

}  // namespace gf
