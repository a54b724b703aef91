#pragma once
// The yes/no (or OK/cancel) question: a title, a message and two buttons. The chosen button's
// action runs once the dialog has closed; both actions are forgotten then, so a later press
// without a new Open runs nothing.
#include <string>

#include "engine/SceneSingleton.h"
#include "ui/widgets/CommonPopupUIController.h"

namespace gf {

class Button;
class Text;

class CommonDialogPopupUIController : public SceneSingleton<CommonDialogPopupUIController, CommonPopupUIController> {
 public:
  enum class ButtonType { OK_CANCEL = 0, YES_NO = 1 };

  // Layout.
  Ref<Button> m_okButton;
  Ref<Button> m_cancelButton;
  Ref<Text> m_okButtonText;
  Ref<Text> m_cancelButtonText;
  Ref<Text> m_titleText;
  Ref<Text> m_messageText;

  // Opens with the texts, the button pair and the actions; `openCallBack` runs when it is open.
  void Open(std::string titleText = "", std::string messageText = "", Action openCallBack = nullptr,
            Action okCallBack = nullptr, Action cancelCallBack = nullptr, ButtonType buttonType = ButtonType::OK_CANCEL);
  // Labels the buttons "ＹＥＳ"/"ＮＯ" or "ＯＫ"/"ＣＡＮＣＥＬ".
  void SetButtonType(ButtonType type);
  // Guarded by the animation: closes, then runs the stored action (OK / cancel) and forgets both.
  void OnClickOkButton();
  void OnClickCancelButton();
  void SetOkAction(Action action) { m_okAction = std::move(action); }
  void SetCancelAction(Action action) { m_cancelAction = std::move(action); }
  void ResetAllAction();

 protected:
  void Awake() override;

 private:
  void CloseThenRun(Action CommonDialogPopupUIController::*which);
  Action m_okAction;
  Action m_cancelAction;
};

}  // namespace gf
