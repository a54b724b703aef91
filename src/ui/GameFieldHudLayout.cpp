#include "ui/GameFieldHudLayout.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "match/GameFieldUIController.h"
#include "match/TimerProvider.h"
#include "ui/Widgets.h"

namespace gf {
namespace {

// One off-screen marker: the opponent's name with an arrow glyph toward it.
TemplateRef MarkerTemplate() {
  return MakeTemplate("EnemyPosition", [](GameObject& root) {
    RectTransform* rect = root.AddComponent<RectTransform>();
    rect->m_layout = RectLayout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 110.0f});
    Image* back = root.AddComponent<Image>();
    back->m_sprite = &Sprites::RoundedRect(24);
    back->m_type = ImageType::Sliced;
    back->m_color = Palette::k_UI_SHADOW.WithAlpha(0.6f);
    back->m_raycastTarget = false;
    GameObject* name = UiNode("Name", root.GetTransform(), RectLayout::At({0.5f, 0.0f}, {0, 30}, {210, 50}));
    GameObject* arrow = UiNode("Arrow", root.GetTransform(), RectLayout::At({0.5f, 1.0f}, {0, -30}, {60, 50}));
    auto* marker = root.AddComponent<EnemyPositionUIController>();
    marker->rectTransform = rect;
    marker->text = Label(*name, "", 34.0f);
    marker->arrow = Label(*arrow, "↑", 44.0f, Color::Hex(0xFFE14D));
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
}

}  // namespace gf
