/*
 * Builds the tournament window and connects the main panel to it. AddTournamentScreen fills the
 * controller's lists of panels, win marks and arrows, which the controller later recolours and
 * toggles by index. ConnectSkinAndTournamentButtons then takes that controller, subscribes the
 * main panel's two actions and adds the countdown texts to the tournament button.
 */
#include "ui/tournament/TournamentLayout.h"

#include "ui/MainPanelUIController.h"

#include <string>

#include "app/MainMenuController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "profile/TournamentData.h"
#include "ui/Widgets.h"
#include "ui/tournament/TournamentUIController.h"

namespace gf {

TournamentUIController* AddTournamentScreen(GameObject& menuRoot) {
  GameObject* canvasObject = GameObject::Create("TournamentCanvas", &menuRoot.GetTransform());
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  canvas->m_sortingOrder = 8;
  canvas->m_expand = true;  // the window stays whole in landscape and on tall phones
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  // The controller goes on the canvas object and only the child screen is switched on and off, so
  // hiding the screen does not deactivate the controller.
  auto* tournament = canvasObject->AddComponent<TournamentUIController>();

  GameObject* screen = UiNode("TournamentScreen", canvasObject->GetTransform(), RectLayout::Fill());
  Image* shade = screen->AddComponent<Image>();  // keeps presses from the main panel beneath
  shade->m_color = Palette::k_UI_SHADOW.WithAlpha(0.6f);
  tournament->m_screen = screen;
  Transform& root = screen->GetTransform();

  GameObject* window = UiNode("Window", root, RectLayout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1100.0f}));
  Panel(*window, Color::Hex(0xFFF6E8), 40);
  GameObject* title = UiNode("Title", window->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0.0f, -120.0f}, {900.0f, 130.0f}));
  Label(*title, "ＴＯＵＲＮＡＭＥＮＴ", 84.0f, Color::Hex(0xFF8A3D));
  GameObject* hint = UiNode("Rule", window->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0.0f, -230.0f}, {900.0f, 70.0f}));
  Label(*hint, "Win 5 rounds in a row", 48.0f, Palette::k_UI_SHADOW);

  // Five rounds in a row with an arrow after each but the last.
  constexpr int k_rounds = TournamentData::k_tournamentRoundCount;
  // Panels of 130 at steps of 180 leave gaps of 50, enough for an arrow 34 wide with 8 units free
  // on either side.
  constexpr float k_step = 180.0f, k_panel = 130.0f;
  GameObject* chain = UiNode("RoundChain", window->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0.0f, 110.0f}, {900.0f, 220.0f}));
  for (int i = 0; i < k_rounds; ++i) {
    // Centres the chain on its parent: with five rounds, i = 0 gives -360, i = 2 gives 0 and i = 4
    // gives 360. Dividing by 2.0f keeps an even number of rounds centred too.
    const float x = (static_cast<float>(i) - (k_rounds - 1) / 2.0f) * k_step;
    GameObject* panel = UiNode("Round" + std::to_string(i + 1), chain->GetTransform(), RectLayout::At({0.5f, 0.5f}, {x, 0.0f}, {k_panel, k_panel}));
    Image* face = Panel(*panel, tournament->m_panelDisableColor, 30);
    // RefreshRounds reads index i as round i + 1, so the panels and win marks must be added in
    // round order.
    tournament->m_roundPanel.emplace_back(face);
    GameObject* number = UiNode("Number", panel->GetTransform(), RectLayout::Fill());
    Label(*number, std::to_string(i + 1), 72.0f);
    GameObject* win = UiNode("WinMark", panel->GetTransform(), RectLayout::At({0.5f, 0.0f}, {0.0f, -40.0f}, {120.0f, 56.0f}));
    Panel(*win, Color::Hex(0xFF6F7D), 28);
    GameObject* winText = UiNode("Text", win->GetTransform(), RectLayout::Fill());
    Label(*winText, "WIN", 38.0f);
    tournament->m_roundWinTexture.emplace_back(win);
    // Arrow i stands between rounds i + 1 and i + 2, so five rounds give four arrows.
    if (i + 1 < k_rounds) {
      GameObject* arrow = UiNode("Arrow" + std::to_string(i + 1), chain->GetTransform(),
                                 RectLayout::At({0.5f, 0.5f}, {x + k_step / 2.0f, 0.0f}, {34.0f, 16.0f}));
      Image* bar = Panel(*arrow, tournament->m_arrowDisableColor, 8);
      tournament->m_arrow.emplace_back(bar);
    }
  }

  Button* start = MakeButton(window->GetTransform(), "TournamentStartButton", "ＳＴＡＲＴ",
                             RectLayout::At({0.5f, 0.0f}, {0.0f, 330.0f}, {600.0f, 210.0f}), Color::Hex(0xFF8A3D));
  // Moves the button's second child up by 30 to make room for the time line below. This depends on
  // the order in which MakeButton creates its children.
  start->GetTransform().GetChild(1)->GetGameObject().GetComponent<RectTransform>()->m_layout.anchoredPosition = {0.0f, 30.0f};
  GameObject* time = UiNode("StartTimeText", start->GetTransform(), RectLayout::At({0.5f, 0.0f}, {0.0f, 45.0f}, {580.0f, 60.0f}));
  tournament->m_startButton = start;
  tournament->m_startButtonTimeText = Label(*time, "", 46.0f);
  tournament->m_closeButton = MakeButton(window->GetTransform(), "TournamentCloseButton", "ＣＬＯＳＥ",
                                         RectLayout::At({0.5f, 0.0f}, {0.0f, 120.0f}, {380.0f, 130.0f}), Color::Hex(0x4FC3FF));
  screen->SetActive(false);
  return tournament;
}

void ConnectSkinAndTournamentButtons(MainPanelUIController& panel, MainMenuController& menu,
                                     TournamentUIController& tournament) {
  // Both subscriptions last as long as the panel's own, so `menu` and `tournament`, captured by
  // reference, must live at least that long.
  panel.ShowSkinPanelAction().Subscribe([&menu](const Unit&) { menu.ShowSkinPanel(); }).AddTo(panel.Subscriptions());
  panel.OnShowTournament().Subscribe([&tournament](const Unit&) { tournament.Show(); }).AddTo(panel.Subscriptions());
  Button* cup = panel.m_tournamentButton.Get();
  // Without the button the two countdown texts stay unset, and RefreshTimes skips them.
  if (!cup) return;
  // The lock-out countdown under the button's label.
  GameObject* prefix = UiNode("TimePrefix", cup->GetTransform(), RectLayout::At({0.5f, 0.0f}, {-110.0f, 22.0f}, {180.0f, 44.0f}));
  // The prefix is a node of its own so that it can be hidden while the time stays visible.
  tournament.m_tournamentButtonTimePrefixText = Label(*prefix, "next :", 32.0f, Color::Hex(0xFFD75E));
  GameObject* time = UiNode("TimeText", cup->GetTransform(), RectLayout::At({0.5f, 0.0f}, {60.0f, 22.0f}, {240.0f, 44.0f}));
  tournament.m_tournamentButtonTimeText = Label(*time, "", 32.0f);
}

}  // namespace gf
