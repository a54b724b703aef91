/*
 * Shows a fill image while progress is above zero, using m_active to switch the object only when
 * visibility changes.
 */
#include "ui/widgets/RadialProgressBarController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace gf {

void RadialProgressBarController::Awake() {
  if (GameObject* o = m_imageObject.Get()) o->SetActive(false);
  m_active = false;
}

void RadialProgressBarController::SetProgress(float f) {
  if (f > 0.0f) {
    if (!m_active) {
      if (GameObject* o = m_imageObject.Get()) o->SetActive(true);
      m_active = true;
    }
    // Values above 1 are capped: 1.2 shows a full ring.
    if (Image* image = m_targetImage.Get()) image->m_fillAmount = std::min(f, 1.0f);
  } else if (m_active) {
    if (GameObject* o = m_imageObject.Get()) o->SetActive(false);
    m_active = false;
  }
}

}  // namespace gf
