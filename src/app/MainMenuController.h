#pragma once
// MainMenuController: switches the main menu between its main panel and its skin panel, and on every
// arrival in the main menu lets the popups show pending rank-ups, then newly obtained skins.
#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class GameObject;

class MainMenuController : public Component {
 public:
  // Layout: the two panels of the main-menu layout.
  Ref<GameObject> m_mainPanel;
  Ref<GameObject> m_skinPanel;

  // Each arrival in the main menu, at the menu's first frame: the popup layer subscribes and opens
  // the rank-up popup, then the new-skin popup.
  static Observable<Unit> Arrived();

  // Shows the skin panel, hides the main panel (bound to the main panel's skin button).
  void ShowSkinPanel();
  // Shows the main panel, hides the skin panel (called by the skin panel's close control).
  void CloseSkinPanel();

 protected:
  void Awake() override;   // main panel shown, skin panel hidden
  void Start() override;   // Arrived()
};

class ChangeToMainScene : public Component {
 protected:
  // Asks for the main scene (build index 1); it replaces the boot scene at the end of the frame.
  void Start() override;
};

}  // namespace gf
