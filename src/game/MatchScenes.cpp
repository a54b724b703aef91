#include "game/MatchScenes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/SceneCores.h"
#include "app/ShellHooks.h"
#include "assets/Palette.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprites.h"
#include "match/GameFieldController.h"
#include "match/GameFieldUIController.h"
#include "match/PlayerSignboardController.h"
#include "match/GamePlayCameraController.h"
#include "match/TimerProvider.h"
#include "match/TouchController.h"
#include "ui/MainPanelUIController.h"
#include "ui/MatchOverPanelController.h"

namespace gf {
namespace {

// A far ground in a deeper shade of the theme under the stage's floor panels: it fills the view
// beyond the panels' reach and lies deep enough that sinking panels stay visible above it.
class StageGround : public Component {
 public:
  static constexpr float k_SIZE = 400.0f;    // world units, beyond the far plane's reach at the camera's angle
  static constexpr float k_DEPTH = -14.0f;   // well under the panels' tops (-0.5)

 protected:
  void Start() override {
    static const Color k_THEMES[4] = {Color::Hex(0x5FA457), Color::Hex(0xD2A566), Color::Hex(0xC9D8EA),
                                      Color::Hex(0x10131F)};
    const GameFieldController* field = GameFieldController::s_instance;
    const int theme = field ? std::clamp(field->StageNumber(), 1, 4) : 1;
    auto material = std::make_shared<Material>(ShaderKind::Lit, k_THEMES[theme - 1]);
    material->SetFloat("_Glossiness", 0.05f);
    static const auto k_PLANE = std::make_shared<const Mesh>(Mesh::Plane(1.0f, 1.0f, 8));
    auto* renderer = GetGameObject().AddComponent<MeshRenderer>(k_PLANE, material);
    renderer->m_castShadows = false;
    GetTransform().SetLocalPosition({31.5f, k_DEPTH, 25.5f});
    GetTransform().SetLocalScale({k_SIZE, 1.0f, k_SIZE});
  }
};

GameObject* UiNode(const std::string& name, Transform& parent, const RectLayout& layout) {
  GameObject* node = GameObject::Create(name, &parent);
  node->AddComponent<RectTransform>()->m_layout = layout;
  return node;
}

Text* Label(GameObject& node, const std::string& text, float size, Color color = Palette::k_UI_TEXT) {
  Text* label = node.AddComponent<Text>();
  label->m_text = text;
  label->m_fontSize = size;
  label->m_color = color;
  label->m_wrap = false;
  label->m_raycastTarget = false;
  label->m_shadowOffset = glm::vec2(4.0f, -5.0f);
  label->m_shadowColor = Color(0.05f, 0.12f, 0.25f, 0.6f);
  return label;
}

// A rounded button: a darker shadow slab under a lighter surface, with its label.
Button* MakeButton(Transform& parent, const std::string& name, const std::string& text, const RectLayout& layout,
                   Color surface) {
  GameObject* root = UiNode(name, parent, layout);
  GameObject* shadow = UiNode("Shadow", root->GetTransform(), RectLayout::Fill());
  shadow->GetComponent<RectTransform>()->m_layout.anchoredPosition = {0.0f, -12.0f};
  Image* slab = shadow->AddComponent<Image>();
  slab->m_sprite = &Sprites::RoundedRect(40);
  slab->m_type = ImageType::Sliced;
  slab->m_color = surface * 0.7f;
  slab->m_raycastTarget = false;
  Image* face = root->AddComponent<Image>();
  face->m_sprite = &Sprites::RoundedRect(40);
  face->m_type = ImageType::Sliced;
  face->m_color = surface;
  Button* button = root->AddComponent<Button>();
  button->m_targetGraphic = face;
  GameObject* label = UiNode("Label", root->GetTransform(), RectLayout::Fill());
  Label(*label, text, 72.0f);
  return button;
}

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

void BuildHud(GameObject& root) {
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

}  // namespace

void InstallMatchHooks() {
  ShellHooks::addGameplayCamera = [](GameObject& camera) -> Component* {
    return camera.AddComponent<GamePlayCameraController>();
  };
}

TemplateRef GameplayGroupTemplate() {
  return MakeTemplate("GamePlay", [](GameObject& root) {
    root.AddComponent<GamePlayCore>();
    // The driver first: the HUD reads it at its set-up.
    GameObject* field = GameObject::Create("GameField", &root.GetTransform());
    auto* touch = field->AddComponent<TouchController>();
    auto* driver = field->AddComponent<GameFieldController>();
    driver->m_touchController = touch;
    if (Resources::Exists(PlayerSignboardController::k_PREFAB_PATH))
      driver->m_playerSignboardPrefab = Resources::LoadTemplate(PlayerSignboardController::k_PREFAB_PATH);
    GameObject::Create("Ground", &root.GetTransform())->AddComponent<StageGround>();
    BuildHud(root);
  });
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

void AddMainPanel(GameObject& mainPanel) {
  GameObject* canvasObject = GameObject::Create("MainPanelCanvas", &mainPanel.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = 0;
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  auto* panel = canvasObject->AddComponent<MainPanelUIController>();
  panel->m_startButton = MakeButton(canvasObject->GetTransform(), "StartButton", "ＳＴＡＲＴ",
                                    RectLayout::At({0.5f, 0.0f}, {0.0f, 330.0f}, {620.0f, 190.0f}), Color::Hex(0xFF8A3D));
}

}  // namespace gf
