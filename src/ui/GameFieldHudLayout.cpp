#include "ui/GameFieldHudLayout.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "match/GameFieldController.h"
#include "match/GameFieldUIController.h"
#include "match/TimerProvider.h"
#include "match/effects/GamePlaySpecialBulletKillController.h"
#include "ui/Widgets.h"
#include "ui/widgets/RadialProgressBarController.h"

namespace gf {
namespace {

// One off-screen marker: a small disc whose arrow turns toward the opponent (it fits inside the
// 20-unit border inset), and the opponent's name on a plate beside it, kept upright.
const MarkerShape k_MARKER_SHAPE{{40.0f, 40.0f}, {190.0f, 46.0f}, 4.0f};

TemplateRef MarkerTemplate() {
  return MakeTemplate("EnemyPosition", [](GameObject& root) {
    RectTransform* rect = root.AddComponent<RectTransform>();
    rect->m_layout = RectLayout::At({0.5f, 0.5f}, {0.0f, 0.0f}, k_MARKER_SHAPE.disc);
    Image* disc = root.AddComponent<Image>();
    disc->m_sprite = &Sprites::Circle();
    disc->m_color = Palette::k_UI_SHADOW.WithAlpha(0.75f);
    disc->m_raycastTarget = false;
    GameObject* arrow = UiNode("Arrow", root.GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {34, 34}));
    Image* pointer = arrow->AddComponent<Image>();
    pointer->m_sprite = &Sprites::Arrow();
    pointer->m_color = Color::Hex(0xFFE14D);
    pointer->m_raycastTarget = false;
    GameObject* plate = UiNode("Name", root.GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, -50}, k_MARKER_SHAPE.label));
    Panel(*plate, Palette::k_UI_SHADOW.WithAlpha(0.6f), 20);
    auto* marker = root.AddComponent<EnemyPositionUIController>();
    marker->rectTransform = rect;
    marker->arrow = pointer;
    marker->label = plate->GetComponent<RectTransform>();
    marker->shape = k_MARKER_SHAPE;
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

// Feeds the driver's boost share to the gauge for as long as both live. The driver publishes and
// knows no view, so the HUD side holds the subscription.
class BoostGauge : public Component {
 public:
  Ref<RadialProgressBarController> m_bar;

 protected:
  void Awake() override {
    GameFieldController* field = GameFieldController::Current();
    if (!field) return;
    field->Events().boostProgress.Subscribe([bar = m_bar](float share) {
      if (RadialProgressBarController* b = bar.Get()) b->SetProgress(share);
    }).AddTo(Subscriptions());
  }
};

// The boost gauge beside the clock, on the side away from the name strip (the top right corner):
// a ring in the boost item's colour round its chevrons, running down as the boost wears off; the
// whole gauge is hidden while no boost runs.
GameObject* BuildBoostGauge(Transform& hudNode) {
  GameObject* boost = UiNode("Boost", hudNode, RectLayout::At({0.5f, 1.0f}, {-250.0f, -110.0f}, {130.0f, 130.0f}));
  GameObject* gauge = UiNode("Gauge", boost->GetTransform(), RectLayout::Fill());
  Image* track = gauge->AddComponent<Image>();
  track->m_sprite = &Sprites::Circle();
  track->m_color = Palette::k_UI_SHADOW.WithAlpha(0.6f);
  track->m_raycastTarget = false;
  GameObject* ringNode = UiNode("Ring", gauge->GetTransform(), RectLayout::Fill());
  Image* ring = ringNode->AddComponent<Image>();
  ring->m_sprite = &Sprites::Circle();
  ring->m_type = ImageType::Filled;
  ring->m_fillOrigin = FillOrigin::Top;
  ring->m_color = Palette::k_ITEM_BOOST;
  ring->m_raycastTarget = false;
  // A disc over the middle of the filled circle leaves the ring.
  GameObject* hole = UiNode("Hole", gauge->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {98.0f, 98.0f}));
  Image* inner = hole->AddComponent<Image>();
  inner->m_sprite = &Sprites::Circle();
  inner->m_color = Palette::k_UI_SHADOW;
  inner->m_raycastTarget = false;
  GameObject* iconNode = UiNode("Icon", gauge->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {70.0f, 70.0f}));
  Image* icon = iconNode->AddComponent<Image>();
  icon->m_sprite = &IconSprite(Icon::BOOST);
  icon->m_color = Palette::k_UI_TEXT;
  icon->m_raycastTarget = false;

  auto* bar = boost->AddComponent<RadialProgressBarController>();
  bar->m_targetImage = ring;
  bar->m_imageObject = gauge;
  boost->AddComponent<BoostGauge>()->m_bar = bar;
  return boost;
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
  GameObject* boost = BuildBoostGauge(hudNode);

  GameObject* ready = UiNode("Ready", hudNode, RectLayout::At({0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 220.0f}));
  Label(*ready, "ＲＥＡＤＹ？", 150.0f);
  GameObject* start = UiNode("Start", hudNode, RectLayout::At({0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 220.0f}));
  Label(*start, "ＳＴＡＲＴ！", 170.0f, Color::Hex(0xFFE14D));

  auto* hud = canvasObject->AddComponent<GameFieldUIController>();
  hud->m_readyText = ready;
  hud->m_startText = start;
  hud->m_enemyPosition = MarkerTemplate();
  hud->m_gameFieldUIRectTransform = canvasRect;
  hud->m_markerObstacles = {clock->GetComponent<RectTransform>(), boost->GetComponent<RectTransform>()};

  auto* kills = canvasObject->AddComponent<GamePlaySpecialBulletKillController>();
  kills->outObj = SpecialKillMarkerTemplate();
  kills->hudRect = canvasRect;
}

}  // namespace gf
