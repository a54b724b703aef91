#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace gf {

// Checks the node itself and all its ancestors; one active group that forbids interaction is
// enough to block, while disabled groups are ignored.
bool GroupsAllowInteraction(const Transform& node) {
  for (const Transform* t = &node; t; t = t->Parent()) {
    if (const CanvasGroup* g = t->GetGameObject().GetComponent<CanvasGroup>()) {
      if (g->IsActiveAndEnabled() && !g->m_interactable) return false;
    }
  }
  return true;
}

bool Button::IsInteractable() const { return m_interactable && GroupsAllowInteraction(GetTransform()); }

void Button::Click() {
  if (IsActiveAndEnabled() && IsInteractable()) m_onClick.OnNext(Unit{});
}

void Button::OnPointerDown(const PointerEvent&) { m_pressed = IsInteractable(); }

void Button::OnPointerUp(const PointerEvent&) { m_pressed = false; }

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::LateUpdate() {
  // Tints only on a change of state, so other code may set the graphic's colour meanwhile.
  const Look look = !IsInteractable() ? Look::Disabled : m_pressed ? Look::Pressed : Look::Normal;
  if (look == m_look) return;
  Graphic* g = m_targetGraphic ? m_targetGraphic : GetGameObject().GetComponent<Graphic>();
  if (!g) return;
  // A colour set while tinted (a decorator's normal colour as the button comes back) is the
  // new own colour: restoring the one kept before would paint over it.
  if (m_look == Look::Normal || !(g->m_color == m_tinted)) m_baseColor = g->m_color;
  const Color tint = look == Look::Disabled ? m_disabledColor : look == Look::Pressed ? m_pressedColor : m_normalColor;
  g->m_color = m_baseColor * tint;
  m_tinted = g->m_color;
  m_look = look;
}

}  // namespace gf
