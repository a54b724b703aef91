/*
 * Pauses the running match on a tap, on Escape or when the engine is suspended, and builds the
 * panel shown meanwhile. All three ways go through Open, and Resume undoes it; these two change
 * m_open, the panel and the field's pause together. PausableField is the shared test for a match
 * that can be stopped. Update applies it each frame, so the button and the panel also follow a
 * match that ends or is left by another route.
 */
#include "ui/PausePanel.h"

#include "app/State.h"
#include "app/StateController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "match/GameFieldController.h"
#include "ui/Widgets.h"

namespace gf {
namespace {

bool InMatch() {
  const StateController* controller = StateController::Current();
  return controller && controller->GameState().Value() == State::GAMEPLAY;
}

// Null when there is no field, when its match is over, or when the state is not GAMEPLAY; the last
// covers a field that still exists while the game is in another state.
GameFieldController* PausableField() {
  GameFieldController* field = GameFieldController::Current();
  return field && !field->IsOver() && InMatch() ? field : nullptr;
}

// Called every frame for the pause button, so SetActive is reached only on a real change.
void Show(GameObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void PausePanelUIController::Awake() {
  // An instance that RegisterInstance turns down subscribes to nothing, so one tap is not handled
  // twice.
  if (!RegisterInstance()) return;
  if (Button* pause = m_pauseButton.Get()) pause->OnClick().Subscribe([this](const Unit&) { Open(); }).AddTo(Subscriptions());
  if (Button* resume = m_resumeButton.Get())
    resume->OnClick().Subscribe([this](const Unit&) { Resume(); }).AddTo(Subscriptions());
  if (Button* quit = m_quitButton.Get()) quit->OnClick().Subscribe([this](const Unit&) { QuitToMenu(); }).AddTo(Subscriptions());
  Show(m_panel.Get(), false);
}

void PausePanelUIController::Update() {
  const bool pausable = PausableField() != nullptr;
  if (Button* pause = m_pauseButton.Get()) Show(&pause->GetGameObject(), pausable && !m_open);
  if (m_open && !pausable) Resume();  // left for the menu, or the match ended under the panel
  // Escape toggles once per press: the else keeps a panel just closed from opening again in the
  // same frame. When the line above closed the panel, pausable is false and the key is ignored.
  if (Input::GetKeyDown(Key::Escape) && pausable) {
    if (m_open) Resume();
    else Open();
  }
}

void PausePanelUIController::Open() {
  GameFieldController* field = PausableField();
  // The m_open test makes repeated calls harmless, as when the suspended hook runs again with the
  // panel already up.
  if (!field || m_open) return;
  m_open = true;
  field->SetPlayerPaused(true);
  Show(m_panel.Get(), true);
}

void PausePanelUIController::Resume() {
  if (!m_open) return;
  m_open = false;
  Show(m_panel.Get(), false);
  // Asks for Current() and not PausableField(), because Update also calls this when the match is
  // no longer pausable, and the field's pause must be lifted then too.
  if (GameFieldController* field = GameFieldController::Current()) field->SetPlayerPaused(false);
}

// Works only from the open panel, and m_quitting lets a single transition through however often
// QUIT is tapped. The panel stays up and the match paused until Update sees that the match is no
// longer pausable.
void PausePanelUIController::QuitToMenu() {
  if (!m_open || m_quitting) return;
  m_quitting = true;
  StateController::TransitionTo(State::MAIN_MENU);
}

void BuildPausePanel(GameObject& root) {
  GameObject* canvasObject = GameObject::Create("PauseUI", &root.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = 30;  // over the HUD and the name strip
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  Transform& node = canvasObject->GetTransform();

  // Two bars on a button in the top left corner: the clock, the boost gauge and the kill ranking
  // keep the rest of the top.
  Button* pause = MakeButton(node, "PauseButton", "", RectLayout::At({0.0f, 1.0f}, {80.0f, -170.0f}, {120.0f, 120.0f}),
                             Palette::k_UI_SHADOW.WithAlpha(0.8f));
  // The bars' centres are 34 units apart and each is 20 wide, which leaves a gap of 14 between
  // them.
  for (const float x : {-17.0f, 17.0f}) {
    GameObject* bar = UiNode("Bar", pause->GetTransform(), RectLayout::At({0.5f, 0.5f}, {x, 4.0f}, {20.0f, 56.0f}));
    Panel(*bar, Palette::k_UI_TEXT, 6);
  }

  // The backdrop and the window hang under this one node, so a single SetActive shows or hides
  // them together. The pause button stays outside it, as it is visible exactly when the panel is
  // not.
  GameObject* panel = UiNode("PausePanel", node, RectLayout::Fill());
  GameObject* dim = UiNode("Backdrop", panel->GetTransform(), RectLayout::Fill());
  dim->GetComponent<RectTransform>()->m_fillScreen = true;  // under a notch too
  Image* backdrop = dim->AddComponent<Image>();
  backdrop->m_color = Color(0.0f, 0.0f, 0.0f, 0.55f);  // catches the taps meant for the field
  GameObject* window = UiNode("Window", panel->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 760.0f}));
  Panel(*window, Palette::k_UI_SHADOW.WithAlpha(0.95f), 40, Press::Catch);
  GameObject* title = UiNode("Title", window->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0.0f, -130.0f}, {700.0f, 140.0f}));
  Label(*title, "ＰＡＵＳＥ", 110.0f);
  Button* resume = MakeButton(window->GetTransform(), "ResumeButton", "ＲＥＳＵＭＥ",
                              RectLayout::At({0.5f, 0.5f}, {0.0f, -10.0f}, {560.0f, 160.0f}), Color::Hex(0xFF8A3D));
  Button* quit = MakeButton(window->GetTransform(), "QuitButton", "ＱＵＩＴ",
                            RectLayout::At({0.5f, 0.5f}, {0.0f, -220.0f}, {560.0f, 160.0f}), Color::Hex(0x4FB3FF));

  // Awake reads these references to subscribe the buttons and hide the panel, so they have to be
  // set before it runs.
  auto* controller = canvasObject->AddComponent<PausePanelUIController>();
  controller->m_pauseButton = pause;
  controller->m_panel = panel;
  controller->m_resumeButton = resume;
  controller->m_quitButton = quit;
}

// Needs the panel as well as the field: without a controller, nothing could show the pause or end
// it.
bool MatchIsPausable() { return PausePanelUIController::Current() && PausableField(); }

void PauseMatchIfRunning() {
  if (PausePanelUIController* controller = PausePanelUIController::Current()) controller->Open();
}

void PauseMatchWhileSuspended(Engine& engine) { engine.AddHook(Engine::Phase::Suspended, PauseMatchIfRunning); }

}  // namespace gf
