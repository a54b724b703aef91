/*
 * Hides a panel, letting the popup found in Awake finish shrinking first.
 */
#include "ui/widgets/ClosePanelUIController.h"

#include "engine/GameObject.h"
#include "ui/widgets/PopupUIController.h"

namespace gf {

void ClosePanelUIController::Awake() { m_popup = GetGameObject().GetComponentInChildren<PopupUIController>(true); }

void ClosePanelUIController::Close(GameObject* panelRoot) {
  // The callback holds this Ref rather than the raw pointer and looks the panel up again when the
  // animation ends.
  Ref<GameObject> panel = panelRoot;
  if (PopupUIController* popup = m_popup.Get()) {
    popup->Close([panel] {
      if (GameObject* p = panel.Get()) p->SetActive(false);
    });
  } else if (panelRoot) {
    panelRoot->SetActive(false);
  }
}

}  // namespace gf
