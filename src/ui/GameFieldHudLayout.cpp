#include "ui/GameFieldHudLayout.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "match/GameFieldUIController.h"
#include "match/TimerProvider.h"
#include "match/effects/GamePlaySpecialBulletKillController.h"
#include "ui/Widgets.h"

namespace gf {
namespace {

// One off-screen marker: a small disc whose arrow turns toward the opponent (it fits inside the
// 20-unit border inset), and the opponent's name on a plate beside it, kept upright.
TemplateRef MarkerTemplate() {
  return MakeTemplate("EnemyPosition", [](GameObject& root) {
    RectTransform* rect = root.AddComponent<RectTransform>();
    rect->m_layout = RectLayout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    Image* disc = root.AddComponent<Image>();
    disc->m_sprite = &Sprites::Circle();
    disc->m_color = Palette::k_UI_SHADOW.WithAlpha(0.75f);
    disc->m_raycastTarget = false;
    GameObject* arrow = UiNode("Arrow", root.GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {34, 34}));
    Image* pointer = arrow->AddComponent<Image>();
    pointer->m_sprite = &Sprites::Arrow();
    pointer->m_color = Color::Hex(0xFFE14D);
    pointer->m_raycastTarget = false;
    GameObject* plate = UiNode("Name", root.GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, -50}, {190, 46}));
    Image* back = plate->AddComponent<Image>();
    back->m_sprite = &Sprites::RoundedRect(20);
    back->m_type = ImageType::Sliced;
    back->m_color = Palette::k_UI_SHADOW.WithAlpha(0.6f);
    back->m_raycastTarget = false;
    auto* marker = root.AddComponent<EnemyPositionUIController>();
    marker->rectTransform = rect;
    marker->arrow = pointer;
    marker->label = plate->GetComponent<RectTransform>();
    Text* name = Label(*plate, "", 30.0f);
    name->m_bestFit = true;
    name->m_minSize = 18.0f;
    name->m_shadowOffset = glm::vec2(2.0f, -3.0f);
    marker->text = name;
  });
}

// Where a character thrown by a special bullet left the screen: a red arrow along its flight.
TemplateRef SpecialKillMarkerTemplate() {
  return MakeTemplate("SpecialKillMarker", [](GameObject& root) {
    RectTransform* rect = root.AddComponent<RectTransform>();
    rect->m_layout = RectLayout::At({0.0f, 0.0f}, {0.0f, 0.0f}, {90.0f, 90.0f});
    Image* arrow = root.AddComponent<Image>();
    arrow->m_sprite = &Sprites::Arrow();
    arrow->m_color = Color::Hex(0xFF4D4D);
    arrow->m_raycastTarget = false;
  });
}

}  // namespace

void BuildGameFieldHud(GameObject& root) {
  GameObject* canvasObject = GameObject::Create("GameFieldUI", &root.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = 5;
  RectTransform* canvasRect = canvasObject->AddComponent<RectTransform>();
  canvasRect->m_layout = RectLayout::Fill();
  Transform& hudNode = canvasObject->GetTransform();

  // The clock, top centre.
  GameObject* clock = UiNode("Timer", hudNode, RectLayout::At({0.5f, 1.0f}, {0.0f, -110.0f}, {300.0f, 140.0f}));
  clock->AddComponent<TimerProvider>();
  auto* timer = clock->AddComponent<TimerController>();
  timer->m_text = Label(*clock, "", 110.0f);

  GameObject* ready = UiNode("Ready", hudNode, RectLayout::At({0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 220.0f}));
  Label(*ready, "ＲＥＡＤＹ？", 150.0f);
  GameObject* start = UiNode("Start", hudNode, RectLayout::At({0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 220.0f}));
  Label(*start, "ＳＴＡＲＴ！", 170.0f, Color::Hex(0xFFE14D));

  auto* hud = canvasObject->AddComponent<GameFieldUIController>();
  hud->m_readyText = ready;
  hud->m_startText = start;
  hud->m_enemyPosition = MarkerTemplate();
  hud->m_gameFieldUIRectTransform = canvasRect;

  auto* kills = canvasObject->AddComponent<GamePlaySpecialBulletKillController>();
  kills->outObj = SpecialKillMarkerTemplate();
  kills->hudRect = canvasRect;
}

}  // namespace gf
