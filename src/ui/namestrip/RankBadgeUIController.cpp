/*
 * Builds and drives a small round badge: a white disc on the node itself, a coloured disc inside
 * it and a number on top. MakeRankBadge assembles the parts and leaves the node inactive; SetRank
 * fills in colour and number and activates it.
 */
#include "ui/namestrip/RankBadgeUIController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "ui/Widgets.h"

namespace gf {

// Names must match exactly, capitals included; an empty name also gets the grey.
Color RankBadgeUIController::TierColor(const std::string& tierName) {
  if (tierName == "Bronze") return Color::Hex(0xC98A4B);
  if (tierName == "Silver") return Color::Hex(0xAEBBC8);
  if (tierName == "Gold") return Color::Hex(0xF2B93B);
  if (tierName == "Diamond") return Color::Hex(0x57C7F2);
  if (tierName == "Platinum") return Color::Hex(0x5FD3B0);
  if (tierName == "Master") return Color::Hex(0xA77BFF);
  if (tierName == "Legend") return Color::Hex(0xFF5F73);
  return Color::Hex(0x9A9A9A);
}

void RankBadgeUIController::SetRank(const RankData& rank) {
  if (Image* disc = m_disc.Get()) disc->m_color = TierColor(rank.Name);
  if (Text* number = m_number.Get()) number->m_text = std::to_string(rank.Rank);
  SetVisible(true);
}

void RankBadgeUIController::SetVisible(bool visible) {
  if (GetGameObject().ActiveSelf() != visible) GetGameObject().SetActive(visible);
}

RankBadgeUIController* MakeRankBadge(GameObject& node) {
  Image* ring = node.AddComponent<Image>();
  ring->m_sprite = &Sprites::Circle();
  ring->m_color = Color::White();
  ring->m_raycastTarget = false;
  GameObject* discNode = UiNode("Disc", node.GetTransform(), [] {
    RectLayout r = RectLayout::Fill();
    // Eight units smaller across than the node, so the white disc shows as a rim: on a 48-unit
    // node the inner disc is 40.
    r.sizeDelta = glm::vec2(-8.0f);
    return r;
  }());
  Image* disc = discNode->AddComponent<Image>();
  disc->m_sprite = &Sprites::Circle();
  disc->m_raycastTarget = false;
  Text* number = Label(*discNode, "", 34.0f);
  number->m_bestFit = true;
  number->m_minSize = 12.0f;
  auto* badge = node.AddComponent<RankBadgeUIController>();
  badge->m_disc = disc;
  badge->m_number = number;
  node.SetActive(false);
  return badge;
}

}  // namespace gf
