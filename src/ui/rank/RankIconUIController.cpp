/*
 * Shows a rank as an emblem sprite with an optional number over it. MakeRankIcon builds the image
 * and text nodes, wires them to the component and leaves them hidden; SetRank later shows and
 * fills them.
 */
#include "ui/rank/RankIconUIController.h"

#include <string>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "ui/Widgets.h"
#include "ui/rank/RankEmblems.h"

namespace gf {

void RankIconUIController::Awake() {
  if (!m_image.Get() || !m_textPro.Get()) {
    LogWarning("[RankIcon] Missing image or number text?");
    SetEnabled(false);
  }
}

void RankIconUIController::SetVisible(bool visible) {
  if (Image* image = m_image.Get()) image->GetGameObject().SetActive(visible);
  if (Text* text = m_textPro.Get()) text->GetGameObject().SetActive(visible);
}

void RankIconUIController::SetRank(const RankData& rank) {
  // Has to come first: it switches the number on as well, and the last step below turns it off
  // again for an ordinary rank.
  SetVisible(true);
  if (Image* image = m_image.Get()) {
    const SpriteAtlas& atlas = m_rankIconAtlas ? *m_rankIconAtlas : RankEmblems::Atlas();
    image->m_sprite = RankEmblems::Find(atlas, rank);
    // An image without a sprite can still draw as a plain rectangle, so a missing emblem is also
    // made fully clear.
    image->m_color = image->m_sprite ? Color::White() : Color(1, 1, 1, 0);
  }
  if (Text* text = m_textPro.Get()) {
    text->m_text = rank.IsOverRank ? std::to_string(rank.Rank) : "";
    text->GetGameObject().SetActive(rank.IsOverRank);
  }
}

RankIconUIController* MakeRankIcon(GameObject& node) {
  GameObject* imageNode = UiNode("Emblem", node.GetTransform(), RectLayout::Fill());
  Image* image = imageNode->AddComponent<Image>();
  image->m_raycastTarget = false;
  GameObject* numberNode = UiNode("Number", node.GetTransform(), RectLayout::Fill());
  RectLayout& layout = numberNode->GetComponent<RectTransform>()->m_layout;
  // The number gets a band from 45% to 75% of the height, around the emblem's raised centre at
  // 56%.
  layout.anchorMin = {0.0f, 0.45f};
  layout.anchorMax = {1.0f, 0.75f};
  Text* number = Label(*numberNode, "", 40.0f, Color::Hex(0xFFFFFF));
  number->m_bestFit = true;
  auto* icon = node.AddComponent<RankIconUIController>();
  icon->m_image = image;
  icon->m_textPro = number;
  icon->SetVisible(false);
  return icon;
}

}  // namespace gf
