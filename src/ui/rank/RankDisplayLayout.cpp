/*
 * Assembles a rank display, an icon beside a gauge with a text above it, and wires the parts into
 * a RankUIController that is returned to the caller. AddMenuRankDisplay puts one on its own canvas
 * under the menu's main panel.
 */
#include "ui/rank/RankDisplayLayout.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "ui/Widgets.h"
#include "ui/rank/RankIconUIController.h"
#include "ui/rank/RankUIController.h"

namespace gf {

RankUIController* BuildRankDisplay(Transform& parent, const RectLayout& layout) {
  GameObject* root = UiNode("RankDisplay", parent, layout);
  Panel(*root, Palette::k_UI_SHADOW.WithAlpha(0.7f), 36);

  GameObject* iconNode = UiNode("RankIcon", root->GetTransform(), RectLayout::At({0.0f, 0.5f}, {95, 0}, {170, 170}));
  RankIconUIController* icon = MakeRankIcon(*iconNode);

  // The gauge: a dark groove with a bright fill, not touchable.
  GameObject* gaugeNode = UiNode("ExpGauge", root->GetTransform(), RectLayout::At({0.0f, 0.5f}, {385, -28}, {380, 40}));
  Panel(*gaugeNode, Color::Hex(0x16304A), 20);
  GameObject* fill = UiNode("Fill", gaugeNode->GetTransform(), RectLayout::Fill());
  Panel(*fill, Color::Hex(0xFFD75E), 20);
  Slider* slider = gaugeNode->AddComponent<Slider>();
  // The slider serves purely as a display: input is off, and the fill rectangle below is what
  // shows its value.
  slider->m_interactable = false;
  slider->m_fillRect = fill->GetComponent<RectTransform>();

  // Shares the gauge's x and width and sits 64 units higher, so moving one means moving the other.
  // It stays empty until a text is set.
  GameObject* textNode = UiNode("ExpText", root->GetTransform(), RectLayout::At({0.0f, 0.5f}, {385, 36}, {380, 70}));
  Text* text = Label(*textNode, "", 56.0f);

  auto* display = root->AddComponent<RankUIController>();
  display->m_rankIcon = icon;
  display->m_expGauge = slider;
  display->m_expText = text;
  // Effects aim at the icon, not at the whole display.
  display->m_effectTargetTransform = iconNode->GetComponent<RectTransform>();
  return display;
}

void AddMenuRankDisplay(GameObject& mainPanel) {
  GameObject* canvasObject = GameObject::Create("RankDisplayCanvas", &mainPanel.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = 1;
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  BuildRankDisplay(canvasObject->GetTransform(), RectLayout::At({0.0f, 1.0f}, {330, -500}, {600, 210}));
}

}  // namespace gf
