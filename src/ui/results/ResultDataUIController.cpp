/*
 * Shows one participant's result in a table row. MakeResultRow builds the nodes and wires them
 * into the component, Initialize blanks the row, and Set fills it once, after which m_isSet turns
 * further calls away until Initialize runs again. Missing parts are skipped, so a row with fewer
 * nodes still works.
 */
#include "ui/results/ResultDataUIController.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "ui/Widgets.h"
#include "ui/rank/RankIconUIController.h"

namespace gf {

// The place number is not cleared here: MakeResultRow puts it under the medal, so it disappears
// with the medal.
void ResultDataUIController::Initialize() {
  if (Image* medal = m_rankMedalImage.Get()) medal->GetGameObject().SetActive(false);
  if (Text* name = m_playerNameText.Get()) name->m_text.clear();
  if (RankIconUIController* icon = m_rankIcon.Get()) icon->SetVisible(false);
  m_isSet = false;
}

bool ResultDataUIController::Set(const ResultData& data) {
  // The first data wins; a caller can use the false result to go on to another row.
  if (m_isSet) return false;
  m_isSet = true;
  if (Image* medal = m_rankMedalImage.Get()) {
    medal->GetGameObject().SetActive(true);
    if (!m_rankMedalColors.empty()) {
      const int last = static_cast<int>(m_rankMedalColors.size()) - 1;
      // Places count from 1, colours from 0. With four colours, place 1 takes index 0, place 4
      // index 3, and place 7 is held at 3; a place of 0 would be held at index 0. The emptiness
      // test above keeps the upper bound from becoming -1.
      medal->m_color = m_rankMedalColors[static_cast<size_t>(std::clamp(data.BattleRank - 1, 0, last))];
    }
  }
  if (Text* place = m_rankText.Get()) place->m_text = std::to_string(data.BattleRank);
  if (Text* name = m_playerNameText.Get()) {
    // A participant without a name is shown as "Player", so the row never looks unfilled.
    name->m_text = data.UserName.empty() ? "Player" : data.UserName;
    name->m_color = data.IsOwn() ? m_ownNameColor : m_otherNameColor;
  }
  if (RankIconUIController* icon = m_rankIcon.Get()) icon->SetRank(data.GetUserRank());
  return true;
}

void ResultDataUIController::Hide() { GetGameObject().SetActive(false); }

RectTransform* ResultDataUIController::TextRectTransform() const {
  Text* name = m_playerNameText.Get();
  return name ? name->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

ResultDataUIController* MakeResultRow(Transform& parent, const std::string& name, const RectLayout& layout) {
  GameObject* row = UiNode(name, parent, layout);
  Panel(*row, Color(1, 1, 1, 0.14f), 28);

  GameObject* medalNode = UiNode("Medal", row->GetTransform(), RectLayout::At({0.0f, 0.5f}, {70, 0}, {100, 100}));
  Image* medal = medalNode->AddComponent<Image>();
  medal->m_sprite = &Sprites::Circle();
  medal->m_raycastTarget = false;
  // A child of the medal, so that switching the medal off hides the number as well.
  GameObject* placeNode = UiNode("Place", medalNode->GetTransform(), RectLayout::Fill());
  Text* place = Label(*placeNode, "", 60.0f);

  GameObject* iconNode = UiNode("RankIcon", row->GetTransform(), RectLayout::At({0.0f, 0.5f}, {190, 0}, {110, 110}));
  RankIconUIController* icon = MakeRankIcon(*iconNode);

  // Centred on 505 and 500 wide, the name runs from 255 to 755, just right of the emblem, which
  // ends at 245.
  GameObject* nameNode = UiNode("Name", row->GetTransform(), RectLayout::At({0.0f, 0.5f}, {505, 0}, {500, 90}));
  Text* nameText = Label(*nameNode, "", 58.0f);
  nameText->m_alignment = TextAnchor::MiddleLeft;

  auto* controller = row->AddComponent<ResultDataUIController>();
  controller->m_rankMedalImage = medal;
  controller->m_rankText = place;
  // The fourth colour serves fourth place and everything below it.
  controller->m_rankMedalColors = {Color::Hex(0xFFC93C), Color::Hex(0xC9D3DE), Color::Hex(0xD98E52), Color::Hex(0x5D7FA3)};
  controller->m_playerNameText = nameText;
  controller->m_ownNameColor = Color::Hex(0xFFE066);
  controller->m_otherNameColor = Color::White();
  controller->m_rankIcon = icon;
  return controller;
}

}  // namespace gf
