#pragma once
// The main panel of the main menu: the start button, which fades the screen out, starts a match and
// fades back in. Its other entries (tournament, skins, settings, name, popups) join it with their
// screens.
#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class Button;
class GameObject;
class StateTransitionEffectController;

class MainPanelUIController : public Component {
 public:
  // Layout.
  Ref<Button> m_startButton;
  static constexpr double k_AUTO_START_DELAY = 0.5;  // seconds of menu before the press

  // The start: ignored once a transition is under way; otherwise the fade sequence into GAMEPLAY.
  void OnStartButton();
  bool InTransition() const { return m_transition; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  StateTransitionEffectController* m_fade = nullptr;
  bool m_transition = false;
};

// Adds the main panel's canvas, its controller and the start button to the main panel object.
void AddMainPanel(GameObject& mainPanel);

}  // namespace gf
