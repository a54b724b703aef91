/*
 * Passes backdrop presses to a replaceable close action and switches the whole root on or off.
 */
#include "ui/widgets/PanelRootUIController.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace gf {

void PanelRootUIController::Awake() {
  if (Button* b = m_backdrop.Get()) b->OnClick().Subscribe([this](const Unit&) { ClosePopup(); }).AddTo(Subscriptions());
}

void PanelRootUIController::ClosePopup() {
  // Looked up at press time, so the latest action set is the one that runs.
  if (close) close();
}

void PanelRootUIController::SetShown(bool shown) { GetGameObject().SetActive(shown); }

bool PanelRootUIController::IsShown() const { return GetGameObject().ActiveSelf(); }

}  // namespace gf
