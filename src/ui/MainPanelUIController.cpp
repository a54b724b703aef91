#include "ui/MainPanelUIController.h"

#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "match/MatchSettings.h"

namespace gf {

void MainPanelUIController::Awake() {
  m_fade = FindObjectOfType<StateTransitionEffectController>();
  m_transition = false;
  if (Button* start = m_startButton.Get())
    start->OnClick().Subscribe([this](const Unit&) { OnStartButton(); }).AddTo(m_subscriptions);
}

void MainPanelUIController::Start() {
  bool& autoStart = MatchSettings::Current().autoStart;
  if (!autoStart) return;
  autoStart = false;
  StartRoutine([](MainPanelUIController* self) -> Routine {
    co_await WaitSeconds(k_AUTO_START_DELAY);
    self->OnStartButton();
  }(this));
}

void MainPanelUIController::OnStartButton() {
  if (m_transition) return;
  m_transition = true;
  // The panel is destroyed by the transition it starts; the flag is never cleared.
  if (m_fade) {
    m_fade->TransitionWithFade(State::GAMEPLAY);
  } else {
    StateController::TransitionTo(State::GAMEPLAY);
  }
}

}  // namespace gf
