#pragma once
// The tutorial popup: the pages of how to play, opened at a given page (the main menu's button,
// a profile's first match through the arrival queue, the results screen after losses). Closing it, by its back button or
// the backdrop, runs the close action once (the first match's fly-in waits on it).
#include "engine/SceneSingleton.h"
#include "ui/widgets/CommonPopupUIController.h"

namespace gf {

class Button;
class TutorialScrollViewController;

class TutorialPopupUIController : public SceneSingleton<TutorialPopupUIController, CommonPopupUIController> {
 public:
  // Layout.
  Ref<Button> m_backButton;
  Ref<TutorialScrollViewController> m_scrollView;

  // Opens (callBack when the opening animation ends) at page `index`.
  void OpenFromIndex(int index, Action callBack = nullptr);
  // Ignored while animating: closes, then runs the close action once and forgets it.
  void OnClickBackButton();
  // What runs once after the next close.
  void SetCloseAction(Action action) { m_closeAction = std::move(action); }
  // The backdrop closes as the back button does.
  void SetCloseActionForPanelRoot() override;
  bool IsOpen() const;

 protected:
  void Awake() override;

 private:
  Action m_closeAction;
};

}  // namespace gf
