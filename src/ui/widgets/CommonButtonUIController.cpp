#include "ui/widgets/CommonButtonUIController.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "services/SoundController.h"

namespace gf {
namespace {

void Paint(const std::vector<Ref<Graphic>>& group, Color c) {
  for (const Ref<Graphic>& g : group)
    if (Graphic* graphic = g.Get()) graphic->m_color = c;
}

// The group's first graphic's colour; white for an empty group (never painted anyway).
Color FirstColor(const std::vector<Ref<Graphic>>& group) {
  // Null entries are passed over, so the colour comes from the first graphic that exists.
  for (const Ref<Graphic>& g : group)
    if (Graphic* graphic = g.Get()) return graphic->m_color;
  return Color::White();
}

}  // namespace

void CommonButtonUIController::Awake() {
  m_button = GetGameObject().GetComponent<Button>();
  if (Button* b = m_button.Get()) b->OnClick().Subscribe([](const Unit&) { PlayClickSE(); }).AddTo(Subscriptions());
  KeepNormalColors();
}

void CommonButtonUIController::KeepNormalColors() {
  if (m_normalKept) return;
  m_normalKept = true;
  m_normalSurfaceColor = FirstColor(m_surfaces);
  m_normalSurfaceTextColor = FirstColor(m_surfaceTexts);
  m_normalShadowColor = FirstColor(m_shadows);
  m_normalSurface2Color = FirstColor(m_surfaces2);
  m_normalSurfaceIconColor = FirstColor(m_surfacesIcon);
}

void CommonButtonUIController::SetColor(Color surface, Color surfaceText, Color shadow, Color surface2, Color surfaceIcon) {
  // A button greyed while its object waits inactive has not been set up yet: the colours it
  // was built with are kept before the grey covers them.
  KeepNormalColors();
  Paint(m_surfaces, surface);
  Paint(m_surfaceTexts, surfaceText);
  Paint(m_shadows, shadow);
  Paint(m_surfaces2, surface2);
  Paint(m_surfacesIcon, surfaceIcon);
}

void CommonButtonUIController::SetDisableColor() {
  SetColor(m_disableSurfaceColor, m_disableSurfaceTextColor, m_disableShadowColor, m_disableSurface2Color,
           m_disableSurfaceIconColor);
}

void CommonButtonUIController::SetNormalColor() {
  SetColor(m_normalSurfaceColor, m_normalSurfaceTextColor, m_normalShadowColor, m_normalSurface2Color,
           m_normalSurfaceIconColor);
}

void CommonButtonUIController::PlayClickSE() { SoundController::PlaySound(SoundTypes::CLICK); }

}  // namespace gf
