/*
 * Shows the local player's result after a match and leads back to the menu. ResultsGroupTemplate
 * builds the canvas and the panel and fills the controller's refs; Awake then hooks up the menu
 * button, and Update copies rank and player count from the current game field into the labels
 * every frame. The refs must be set before Awake runs, or the button stays without a handler.
 */
#include "ui/MatchOverPanelController.h"

#include <string>

#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "match/GameFieldController.h"
#include "ui/Widgets.h"

namespace gf {

void MatchOverPanelController::Awake() {
  if (Button* menu = m_menuButton.Get()) {
    menu->OnClick().Subscribe([this](const Unit&) {
      // Only the first press counts, so a second one during the fade can't request the transition
      // again.
      if (m_leaving) return;
      m_leaving = true;
      if (auto* fade = FindObjectOfType<StateTransitionEffectController>()) fade->TransitionWithFade(State::MAIN_MENU);
      else StateController::TransitionTo(State::MAIN_MENU);
    }).AddTo(Subscriptions());
  }
}

void MatchOverPanelController::Update() {
  const GameFieldController* field = GameFieldController::Current();
  if (!field) return;
  // Looks for the player's own entry and stops at the first. Until there is one, the labels keep
  // the empty text they were built with; reading anew each frame lets a late or changed result
  // appear by itself.
  for (const ResultData& r : field->ResultDatas) {
    if (!r.IsOwn()) continue;
    // Rank 1 alone is a win. Third place among ten players shows the losing title and "#3 / 10".
    if (Text* title = m_title.Get()) title->m_text = r.BattleRank == 1 ? "ＷＩＮ" : "ＬＯＳＥ．．．";
    if (Text* place = m_place.Get())
      place->m_text = "#" + std::to_string(r.BattleRank).append(" / ").append(std::to_string(field->PlayerNumber()));
    return;
  }
}

TemplateRef ResultsGroupTemplate() {
  return MakeTemplate("Results", [](GameObject& root) {
    GameObject* canvasObject = GameObject::Create("ResultsCanvas", &root.GetTransform());
    canvasObject->AddComponent<Canvas>()->m_sortingOrder = 10;
    canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
    Transform& node = canvasObject->GetTransform();
    GameObject* panel = UiNode("Panel", node, RectLayout::At({0.5f, 0.5f}, {0.0f, 80.0f}, {860.0f, 620.0f}));
    Image* back = panel->AddComponent<Image>();
    back->m_sprite = &Sprites::RoundedRect(48);
    back->m_type = ImageType::Sliced;
    back->m_color = Palette::k_UI_SHADOW.WithAlpha(0.75f);
    GameObject* title = UiNode("Title", panel->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0, -120}, {800, 160}));
    GameObject* place = UiNode("Place", panel->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {800, 140}));
    auto* over = panel->AddComponent<MatchOverPanelController>();
    over->m_title = Label(*title, "", 120.0f);
    over->m_place = Label(*place, "", 96.0f);
    over->m_menuButton = MakeButton(panel->GetTransform(), "MenuButton", "ＭＥＮＵ",
                                    RectLayout::At({0.5f, 0.0f}, {0, 110}, {460, 140}), Color::Hex(0x4FB3FF));
  });
}

}  // namespace gf
