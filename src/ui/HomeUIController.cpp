/*
 * Copies the backdrop template under the layout node on waking; the Ref lets OnDestroy skip a
 * missing copy.
 */
#include "ui/HomeUIController.h"

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace gf {

void HomeUIController::Awake() {
  if (TemplateRef backdrop = Resources::LoadTemplate("GameField/Home_BG/Home_BG_01")) {
    m_bg = Instantiate(backdrop, m_offsetBG);
  }
}

void HomeUIController::OnDestroy() {
  if (GameObject* bg = m_bg.Get()) Destroy(bg);
}

}  // namespace gf
