/*
 * Opens the tutorial at a page, closes it, and runs one stored action after the close. Awake
 * connects the back button and the requests of TutorialLink and leaves the panel hidden; the back
 * button and the panel root's close action both end in OnClickBackButton.
 */
#include "ui/TutorialPopupUIController.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/ArrivalPopups.h"
#include "ui/TutorialLink.h"
#include "ui/TutorialScrollViewController.h"
#include "ui/widgets/PanelRootUIController.h"

namespace gf {

void TutorialPopupUIController::Awake() {
  CommonPopupUIController::Awake();
  if (Button* back = m_backButton.Get())
    back->OnClick().Subscribe([this](const Unit&) { OnClickBackButton(); }).AddTo(Subscriptions());
  RegisterInstance();
  ArrivalPopupQueue::Ensure();
  SetPanelShown(false);
  // Other screens' requests (the results screen's hint page after losses).
  TutorialLink::Requests().Subscribe([this](const TutorialOpenRequest& request) {
    // Replaces any action still stored, even with an empty one, so an earlier request's action
    // cannot run after this opening's close.
    SetCloseAction(request.onClosed);
    OpenFromIndex(request.index);
  }).AddTo(Subscriptions());
}

void TutorialPopupUIController::OpenFromIndex(int index, Action callBack) {
  Open(std::move(callBack));
  // An index outside the pages leaves the page as it was; the popup opens all the same.
  if (TutorialScrollViewController* pages = m_scrollView.Get()) pages->SetIndex(index);
  PressInAutoplay(m_backButton.Get());
}

void TutorialPopupUIController::OnClickBackButton() {
  BeforeClick([this] {
    Close([this] {
      // Taken out and cleared before it runs, so an action that stores a new close action does not
      // have it wiped afterwards.
      Action then = std::move(m_closeAction);
      m_closeAction = nullptr;
      if (then) then();
    });
  });
}

void TutorialPopupUIController::SetCloseActionForPanelRoot() {
  if (PanelRootUIController* root = m_panelRoot.Get()) root->SetCloseAction([this] { OnClickBackButton(); });
}

bool TutorialPopupUIController::IsOpen() const {
  const PanelRootUIController* root = m_panelRoot.Get();
  return root && root->IsShown();
}

}  // namespace gf
