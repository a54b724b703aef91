#pragma once
// A ring that fills clockwise with a share (the boost gauge): hidden at 0, shown otherwise.
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class GameObject;
class Image;

class RadialProgressBarController : public Component {
 public:
  // Layout.
  Ref<Image> m_targetImage;       // a radially filled image
  Ref<GameObject> m_imageObject;  // what is shown and hidden

  // f > 0: shown, filled to f (0 … 1); f <= 0: hidden.
  void SetProgress(float f);
  bool IsActive() const { return m_active; }

 protected:
  void Awake() override;

 private:
  bool m_active = false;
};

}  // namespace gf
