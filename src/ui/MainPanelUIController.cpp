#include "ui/MainPanelUIController.h"

#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "match/MatchSettings.h"
#include "ui/Widgets.h"

namespace gf {

void MainPanelUIController::Awake() {
  m_fade = FindObjectOfType<StateTransitionEffectController>();
  m_transition = false;
  if (Button* start = m_startButton.Get())
    start->OnClick().Subscribe([this](const Unit&) { OnStartButton(); }).AddTo(Subscriptions());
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

void AddMainPanel(GameObject& mainPanel) {
  GameObject* canvasObject = GameObject::Create("MainPanelCanvas", &mainPanel.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = 0;
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  auto* panel = canvasObject->AddComponent<MainPanelUIController>();
  panel->m_startButton = MakeButton(canvasObject->GetTransform(), "StartButton", "ＳＴＡＲＴ",
                                    RectLayout::At({0.5f, 0.0f}, {0.0f, 330.0f}, {620.0f, 190.0f}), Color::Hex(0xFF8A3D));
}

}  // namespace gf
