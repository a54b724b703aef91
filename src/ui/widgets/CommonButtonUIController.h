#pragma once
// The look of the game's buttons: five groups of graphics (surfaces, their texts, the shadow
// slab under them, second surfaces and icons) coloured together, normal or greyed out, and the
// CLICK sound on every press of the button on the same object.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Color.h"

namespace gf {

class Button;
class Graphic;

class CommonButtonUIController : public Component {
 public:
  // Layout.
  std::vector<Ref<Graphic>> m_surfaces;
  std::vector<Ref<Graphic>> m_surfaceTexts;
  std::vector<Ref<Graphic>> m_shadows;
  std::vector<Ref<Graphic>> m_surfaces2;
  std::vector<Ref<Graphic>> m_surfacesIcon;
  Color m_disableSurfaceColor{0.3f, 0.3f, 0.3f, 1.0f};
  Color m_disableSurfaceTextColor{0.6f, 0.6f, 0.6f, 1.0f};
  Color m_disableShadowColor{0.2f, 0.2f, 0.2f, 1.0f};
  Color m_disableSurface2Color{0.25f, 0.25f, 0.25f, 1.0f};
  Color m_disableSurfaceIconColor{0.6f, 0.6f, 0.6f, 1.0f};

  // Every group in its disabled colour / in the colour it had at set-up (or, when greyed before
  // its set-up, before that first greying).
  void SetDisableColor();
  void SetNormalColor();
  void SetColor(Color surface, Color surfaceText, Color shadow, Color surface2, Color surfaceIcon);
  // Plays CLICK (for controls that are not buttons, such as the settings' toggles).
  static void PlayClickSE();

  Button* GetButton() const { return m_button.Get(); }

 protected:
  void Awake() override;

 private:
  void KeepNormalColors();  // once: at set-up or at the first recolouring, whichever comes first

  Ref<Button> m_button;
  bool m_normalKept = false;
  Color m_normalSurfaceColor, m_normalSurfaceTextColor, m_normalShadowColor, m_normalSurface2Color,
      m_normalSurfaceIconColor;
};

}  // namespace gf
