/*
 * Builds the strip's node tree in code and wires the nodes into two controllers, which do the
 * moving and filling afterwards. BuildNameStrip creates the canvas and the strip node, then calls
 * BuildPanel once per slot; each panel comes back with its live view and its results row side by
 * side. Names, ranks and counts start as empty texts, and UserNamePanelParentUIController fills or
 * hides the panels in its Start.
 */
#include "ui/namestrip/NameStripLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Sprites.h"
#include "sim/GameState.h"
#include "ui/Widgets.h"
#include "ui/namestrip/RankBadgeUIController.h"
#include "ui/namestrip/UserNamePanelParentUIController.h"
#include "ui/namestrip/UserNamePanelUIController.h"

namespace gf {
namespace {

// Panel geometry, canvas units at the strip's full scale. Twelve panels at the smallest scale
// take 12 × 62 × 0.7 ≈ 520 units: a third of an upright phone's height, half of a landscape one's.
constexpr float k_PANEL_WIDTH = 360.0f;
constexpr float k_PANEL_HEIGHT = 56.0f;
// Each panel sits 10 right of the one above, and 62 down leaves a gap of 6 under the height of 56.
// The shift is taken off the text area: panel 11 starts 110 to the right, so its name narrows from
// 228 units to 118.
constexpr float k_PANEL_STEP_X = 10.0f;
constexpr float k_PANEL_STEP_Y = -62.0f;
constexpr float k_NAME_LEFT = 66.0f;    // after the rank badge
constexpr float k_NAME_RIGHT = -66.0f;  // room for the kill count
constexpr float k_MARGIN = 16.0f;       // from the canvas's top right corner

constexpr Color k_OWN_PLATE = Color::Hex(0xFF9F1C);
constexpr Color k_OWN_NAME = Color::White();  // the orange plate marks the own panel
constexpr Color k_KILL_CHIP = Color::Hex(0xE8483F);
constexpr Color k_CROWN = Color::Hex(0xFFD23F);

// A three-pointed crown with round tips, white so the image tints it.
const Sprite& CrownSprite() {
  // The static makes the drawing and the atlas entry happen on the first call only, so the panels
  // share one sprite.
  static const Sprite& s_sprite = [&]() -> const Sprite& {
    constexpr int w = 64, h = 48;
    Texture2D tex(w, h, Color(1, 1, 1, 0));
    auto coverage = [](float x, float y) {
      // The band, and above it a zigzag rising to three points (0.12, 0.5, 0.88).
      float inside = -1.0f;
      if (x > 0.1f && x < 0.9f) {
        const float cx = std::fmod((x - 0.1f) / 0.4f, 1.0f);  // 0 … 1 between two points
        // The edge is at 0.8 on the three points and dips to 0.45 halfway between them, at x 0.3
        // and 0.7.
        const float top = 0.45f + 0.35f * std::fabs(cx * 2.0f - 1.0f);
        // The nearest edge decides, positive inside. The factor 40 gives full coverage from 0.025
        // inside the edge, one to two pixels, which smooths the outline.
        inside = std::min({y - 0.08f, top - y, x - 0.1f, 0.9f - x}) * 40.0f;
      }
      for (const float px : {0.12f, 0.5f, 0.88f}) {
        // 1.33 is the texture's 64 to 48 aspect; without it the tips would be ellipses.
        const float d = std::hypot((x - px) * 1.33f, y - 0.86f);
        inside = std::max(inside, (0.1f - d) * 40.0f);
      }
      return std::clamp(inside, 0.0f, 1.0f);
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) tex.SetPixel(x, y, Color(1, 1, 1, coverage((x + 0.5f) / w, (y + 0.5f) / h)));
    tex.Apply();
    return SpriteAtlas::Shared().Add("NameStripCrown", tex);
  }();
  return s_sprite;
}

// The offsets run from the parent's lower left and upper right corners. With the pivot at zero the
// position is simply the lower left offset, and the size is relative to the parent: (66, 2) and
// (-66, -2) give -132 by -4, so 228 by 52 in a 360 by 56 panel.
RectLayout Stretch(glm::vec2 offsetMin, glm::vec2 offsetMax) {
  RectLayout r = RectLayout::Fill();
  r.pivot = glm::vec2(0.0f);
  r.anchoredPosition = offsetMin;
  r.sizeDelta = offsetMax - offsetMin;
  return r;
}

Text* NameText(GameObject& node) {
  Text* name = Label(node, "", 36.0f);
  name->m_alignment = TextAnchor::MiddleLeft;
  name->m_bestFit = true;
  name->m_minSize = 16.0f;
  name->m_shadowOffset = glm::vec2(2.0f, -3.0f);
  return name;
}

UserNamePanelUIController* BuildPanel(Transform& strip, int index) {
  GameObject* root = UiNode("UserNamePanel_" + std::to_string(index), strip,
                            RectLayout::At({0.0f, 1.0f}, {0.0f, 0.0f}, {k_PANEL_WIDTH, k_PANEL_HEIGHT}, {0.0f, 1.0f}));
  root->GetComponent<RectTransform>()->m_scaleChildren = true;
  Transform& t = root->GetTransform();
  // Slot 0 is the own player, the same rule by which the strip controller calls Set.
  const bool own = index == 0;

  GameObject* plate = UiNode("Plate", t, Stretch({0, 0}, {0, 0}));
  Panel(*plate, own ? k_OWN_PLATE.WithAlpha(0.85f) : Palette::k_UI_SHADOW.WithAlpha(0.62f), 24);

  GameObject* rank = UiNode("Rank", t, RectLayout::At({0.0f, 0.5f}, {33.0f, 0.0f}, {48.0f, 48.0f}));
  RankBadgeUIController* badge = MakeRankBadge(*rank);

  GameObject* nameNode = UiNode("Name", t, Stretch({k_NAME_LEFT, 2.0f}, {k_NAME_RIGHT, -2.0f}));
  Text* name = NameText(*nameNode);

  // The kill count hangs off the name's right end, so it follows the text area.
  GameObject* kills = UiNode("KillCount", nameNode->GetTransform(), RectLayout::At({1.0f, 0.5f}, {34.0f, 0.0f}, {56.0f, 42.0f}));
  Panel(*kills, k_KILL_CHIP, 24);
  Text* killText = Label(*kills, "", 30.0f);
  killText->m_shadowOffset = glm::vec2(1.5f, -2.0f);

  GameObject* crown = UiNode("Crown", t, RectLayout::At({0.0f, 1.0f}, {14.0f, 2.0f}, {44.0f, 33.0f}));
  Image* crownImage = crown->AddComponent<Image>();
  crownImage->m_sprite = &CrownSprite();
  crownImage->m_color = k_CROWN;
  crownImage->m_rotation = 24.0f;
  crownImage->m_raycastTarget = false;

  // The results row: medal with the place where the badge was, the name, the rank at the right.
  GameObject* row = UiNode("Result", t, RectLayout::Fill());
  GameObject* medal = UiNode("Medal", row->GetTransform(), RectLayout::At({0.0f, 0.5f}, {33.0f, 0.0f}, {50.0f, 50.0f}));
  Image* medalImage = medal->AddComponent<Image>();
  medalImage->m_sprite = &Sprites::Circle();
  medalImage->m_raycastTarget = false;
  Text* place = Label(*medal, "", 32.0f);
  place->m_bestFit = true;
  place->m_shadowOffset = glm::vec2(1.5f, -2.0f);
  // Same offsets as the live name, because AdjustTextArea gives both texts one right edge, derived
  // from the live name's layout.
  GameObject* rowName = UiNode("Name", row->GetTransform(), Stretch({k_NAME_LEFT, 2.0f}, {k_NAME_RIGHT, -2.0f}));
  Text* rowNameText = NameText(*rowName);
  GameObject* rowRank = UiNode("Rank", rowName->GetTransform(), RectLayout::At({1.0f, 0.5f}, {34.0f, 0.0f}, {44.0f, 44.0f}));
  RankBadgeUIController* rowBadge = MakeRankBadge(*rowRank);

  auto* panel = root->AddComponent<UserNamePanelUIController>();
  panel->m_playerNameText = name;
  panel->m_ownNameColor = k_OWN_NAME;
  panel->m_otherNameColor = Color::White();
  panel->m_plate = plate->GetComponent<RectTransform>();
  panel->m_followedPlateColor = k_OWN_PLATE.WithAlpha(0.85f);
  panel->m_otherPlateColor = Palette::k_UI_SHADOW.WithAlpha(0.62f);
  panel->m_killCountRoot = kills;
  panel->m_killCountText = killText;
  panel->m_crown = crown;
  panel->m_rank = badge;
  // The order must match NamePanelLoserRow's fields. Place and name are both Text, so swapping
  // them would still compile and put the name on the medal.
  panel->m_loserDisplay = {row, medalImage, place, rowNameText, rowBadge};
  panel->m_rankMedalColors = {Color::Hex(0xF2C14E), Color::Hex(0xC8D2DC), Color::Hex(0xCD8B4E), Color::Hex(0x7A8CA0)};
  return panel;
}

}  // namespace

void BuildNameStrip(GameObject& root) {
  GameObject* canvasObject = GameObject::Create("NameStripUI", &root.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = 4;  // under the HUD's texts
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();

  GameObject* strip = UiNode("UserNamePanels", canvasObject->GetTransform(),
                             RectLayout::At({1.0f, 1.0f}, {-k_MARGIN, -k_MARGIN}, {k_PANEL_WIDTH, k_PANEL_HEIGHT}, {1.0f, 1.0f}));
  // The strip controller scales this node between 0.7 and 1 as participants drop out, and the
  // panels have to follow.
  strip->GetComponent<RectTransform>()->m_scaleChildren = true;
  auto* parent = strip->AddComponent<UserNamePanelParentUIController>();
  parent->m_xOffset = k_PANEL_STEP_X;
  parent->m_yOffset = k_PANEL_STEP_Y;
  parent->m_isDisplayLosers = true;
  // The position in this list is the participant's index for the controller, so panels are added
  // in slot order.
  for (int i = 0; i < GameState::k_MAX_PLAYER_NUMBER; ++i) parent->m_userNamePanels.push_back(BuildPanel(strip->GetTransform(), i));
}

}  // namespace gf
