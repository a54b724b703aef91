#pragma once
// Closes a panel: through the scale popup among its children when there is one (the panel hides
// once the popup has shrunk away), at once otherwise. The layout binds Close to a button.
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class GameObject;
class PopupUIController;

class ClosePanelUIController : public Component {
 public:
  // Hides `panelRoot` (after the popup's close animation, when there is a popup).
  void Close(GameObject* panelRoot);
  PopupUIController* Popup() const { return m_popup.Get(); }

 protected:
  void Awake() override;

 private:
  Ref<PopupUIController> m_popup;
};

}  // namespace gf
