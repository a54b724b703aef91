/*
 * Lets the viewer of a replay pause it and choose its speed, and builds the bar for that. The
 * buttons only change the GameFieldController; Refresh reads pause and speed back from it each
 * frame and repaints what differs from the values last shown. The display is therefore right even
 * when something else, such as the pause panel, changed them. In a match that is not a playback,
 * Start switches the controls off.
 */
#include "ui/ReplayControls.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "match/GameFieldController.h"
#include "ui/PausePanel.h"
#include "ui/Widgets.h"

namespace gf {
namespace {

constexpr Color k_CHOSEN = Color::Hex(0xFF8A3D);
constexpr const char* k_PAUSE_LABEL = "‖";
constexpr const char* k_PLAY_LABEL = "▶";

// Colours the image on the button's child named "Face"; a button without such a child or image is
// left as it is.
void SetFace(Button* button, Color color) {
  if (!button) return;
  if (Transform* face = button->GetTransform().Find("Face"))
    if (Image* image = face->GetGameObject().GetComponent<Image>()) image->m_color = color;
}

}  // namespace

void ReplayControlsUIController::Start() {
  GameFieldController* field = GameFieldController::Current();
  if (!field || !field->PlaysBack()) {
    // The bar too: the off-screen markers keep clear of it while it is shown.
    if (GameObject* bar = m_bar.Get()) bar->SetActive(false);
    GetGameObject().SetActive(false);
    return;
  }
  if (Button* pause = m_pauseButton.Get())
    pause->OnClick().Subscribe([](const Unit&) {
      // The field is looked up at each tap and not captured in Start, so the callback never holds
      // a pointer to a field that has gone.
      GameFieldController* driver = GameFieldController::Current();
      // The pause panel's own pause is left to its RESUME.
      if (!driver || driver->IsOver() || (PausePanelUIController::Current() && PausePanelUIController::Current()->IsOpen())) return;
      driver->SetPlayerPaused(!driver->PlayerPaused());
    }).AddTo(Subscriptions());
  // The loop stops at the shorter of the two lists, and k is captured by value so each button
  // keeps its own index: the third button has k = 2 and sets speed 4.
  for (size_t k = 0; k < m_speedButtons.size() && k < std::size(k_SPEEDS); ++k)
    if (Button* speed = m_speedButtons[k].Get())
      speed->OnClick().Subscribe([k](const Unit&) {
        if (GameFieldController* driver = GameFieldController::Current()) driver->SetPlaybackSpeed(k_SPEEDS[k]);
      }).AddTo(Subscriptions());
  Refresh();
}

void ReplayControlsUIController::Update() { Refresh(); }

void ReplayControlsUIController::Refresh() {
  const GameFieldController* field = GameFieldController::Current();
  if (!field) return;
  // The bar should be active exactly while the match is not over, so equal values mean it is in
  // the wrong state: active and over, or hidden and still running.
  if (GameObject* bar = m_bar.Get(); bar && bar->ActiveSelf() == field->IsOver()) bar->SetActive(!field->IsOver());
  const bool paused = field->PlayerPaused();
  // m_shownSpeed is 0 until the first refresh, which forces the label to be written even though an
  // unpaused match already equals the initial m_shownPaused. This test has to come before
  // m_shownSpeed is stored below.
  if (paused != m_shownPaused || m_shownSpeed == 0) {
    m_shownPaused = paused;
    if (Text* label = m_pauseText.Get()) label->m_text = paused ? k_PLAY_LABEL : k_PAUSE_LABEL;
  }
  if (field->PlaybackSpeed() == m_shownSpeed) return;
  m_shownSpeed = field->PlaybackSpeed();
  // Every button is repainted, so the former choice loses its colour: at speed 2 the second turns
  // orange and the others go back to the shadow colour.
  for (size_t k = 0; k < m_speedButtons.size() && k < std::size(k_SPEEDS); ++k)
    SetFace(m_speedButtons[k].Get(), k_SPEEDS[k] == m_shownSpeed ? k_CHOSEN : Palette::k_UI_SHADOW.WithAlpha(0.8f));
}

void BuildReplayControls(GameObject& root) {
  GameObject* canvasObject = GameObject::Create("ReplayUI", &root.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = 6;  // over the name strip, under the pause panel
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  // The controller sits on the canvas object and not on the bar, so Refresh can hide the bar
  // without deactivating its own object.
  auto* controller = canvasObject->AddComponent<ReplayControlsUIController>();

  // A row at the foot of the screen, clear of the clock and the name strip at the top.
  GameObject* bar = UiNode("ReplayBar", canvasObject->GetTransform(), RectLayout::At({0.5f, 0.0f}, {0.0f, 100.0f}, {640.0f, 120.0f}));
  Panel(*bar, Palette::k_UI_SHADOW.WithAlpha(0.55f), 40);
  Transform& b = bar->GetTransform();
  GameObject* tag = UiNode("Tag", b, RectLayout::At({0.5f, 1.0f}, {0.0f, 28.0f}, {400.0f, 50.0f}));
  Label(*tag, "ＲＥＰＬＡＹ", 36.0f, Color::Hex(0xFFE066));

  // Four buttons in a row, their labels smaller than a panel button's.
  auto at = [](int slot) { return RectLayout::At({0.5f, 0.5f}, {-225.0f + 150.0f * slot, 0.0f}, {140.0f, 96.0f}); };
  // Slots 0 to 3 are centred at -225, -75, 75 and 225; at 140 wide they stand 10 units apart and
  // leave 25 free at each end of the 640 wide bar.
  Button* pause = MakeButton(b, "PlayPauseButton", k_PAUSE_LABEL, at(0), Color::Hex(0x4FB3FF));
  controller->m_pauseText = pause->GetGameObject().GetComponentInChildren<Text>(true);
  for (size_t k = 0; k < std::size(ReplayControlsUIController::k_SPEEDS); ++k) {
    const int speed = ReplayControlsUIController::k_SPEEDS[k];
    // The last branch takes every speed other than 1 and 2, so a new entry in k_SPEEDS needs its
    // own numeral here. Buttons are pushed in k_SPEEDS order, which Start and Refresh rely on when
    // they index both lists.
    const std::string label = (speed == 1 ? "１" : speed == 2 ? "２" : "４") + std::string("×");
    controller->m_speedButtons.push_back(MakeButton(b, "Speed" + std::to_string(speed), label, at(static_cast<int>(k) + 1),
                                                    Palette::k_UI_SHADOW.WithAlpha(0.8f)));
  }
  // Runs after all buttons exist, so it reaches each label. The limit of 60 spares the tag above
  // the bar, which keeps its 36.
  std::vector<Text*> labels;
  bar->GetComponentsInChildren(labels, true);
  for (Text* text : labels)
    if (text->m_fontSize > 60.0f) text->m_fontSize = 56.0f;
  controller->m_bar = bar;
  controller->m_pauseButton = pause;
}

}  // namespace gf
