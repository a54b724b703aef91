/*
 * Asks a question with two buttons and runs the chosen button's action once the popup has shrunk
 * away. Open stores one action per button. A press passes the base's click guard, starts Close,
 * and the end of the closing tween takes the action out of its member. Until then SetOkAction and
 * SetCancelAction can still change what will run.
 */
#include "ui/widgets/CommonDialogPopupUIController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace gf {

void CommonDialogPopupUIController::Awake() {
  CommonPopupUIController::Awake();
  if (Button* ok = m_okButton.Get()) ok->OnClick().Subscribe([this](const Unit&) { OnClickOkButton(); }).AddTo(Subscriptions());
  if (Button* cancel = m_cancelButton.Get())
    cancel->OnClick().Subscribe([this](const Unit&) { OnClickCancelButton(); }).AddTo(Subscriptions());
  RegisterInstance();
  SetPanelShown(false);
}

void CommonDialogPopupUIController::Open(std::string titleText, std::string messageText, Action openCallBack,
                                         Action okCallBack, Action cancelCallBack, ButtonType buttonType) {
  // The base only starts the 0.3 s growth here, so the texts and actions set below are in place
  // before openCallBack runs.
  CommonPopupUIController::Open(std::move(openCallBack));
  if (Text* t = m_titleText.Get()) t->m_text = std::move(titleText);
  if (Text* t = m_messageText.Get()) t->m_text = std::move(messageText);
  SetButtonType(buttonType);
  m_okAction = std::move(okCallBack);
  m_cancelAction = std::move(cancelCallBack);
}

void CommonDialogPopupUIController::SetButtonType(ButtonType type) {
  const char* ok = nullptr;
  const char* cancel = nullptr;
  switch (type) {
    case ButtonType::YES_NO:
      ok = "ＹＥＳ";
      cancel = "ＮＯ";
      break;
    case ButtonType::OK_CANCEL:
      ok = "ＯＫ";
      cancel = "ＣＡＮＣＥＬ";
      break;
  }
  // Both labels are chosen together, so testing one is enough.
  if (!ok) return;  // a value outside the enum leaves the labels
  if (Text* t = m_okButtonText.Get()) t->m_text = ok;
  if (Text* t = m_cancelButtonText.Get()) t->m_text = cancel;
}

// A pointer to the member is passed, not the action itself, so the action is read when the closing
// ends rather than at the press.
void CommonDialogPopupUIController::CloseThenRun(Action CommonDialogPopupUIController::*which) {
  BeforeClick([this, which] {
    Close([this, which] {
      // Both actions are forgotten before the chosen one runs, so an action that opens the
      // dialog again keeps the actions it sets.
      Action chosen = std::move(this->*which);
      ResetAllAction();
      if (chosen) chosen();
    });
  });
}

void CommonDialogPopupUIController::OnClickOkButton() { CloseThenRun(&CommonDialogPopupUIController::m_okAction); }

void CommonDialogPopupUIController::OnClickCancelButton() { CloseThenRun(&CommonDialogPopupUIController::m_cancelAction); }

void CommonDialogPopupUIController::ResetAllAction() {
  m_okAction = nullptr;
  m_cancelAction = nullptr;
}

}  // namespace gf
