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

// The far ground around the stage's floor panels, in the theme's colour, reaching the horizon. It
// frames the panels instead of lying under them: a plane under the whole view doubled the pixels
// the software renderer shades per frame.
class StageGround : public Component {
 public:
  static constexpr float k_REACH = 400.0f;  // world units beyond the panels, past the far plane's reach
  static constexpr float k_DEPTH = -0.52f;  // just under the panels' tops (-0.5)
  // The panels' outer edges (their outer ring stretched five times outward), world units.
  static constexpr float k_MIN_X = -21.0f, k_MAX_X = 84.0f, k_MIN_Z = -42.0f, k_MAX_Z = 93.0f;

 protected:
  void Start() override {
    static const Color k_THEMES[4] = {Color::Hex(0x6DB85A), Color::Hex(0xDDB878), Color::Hex(0xD5E1EE),
                                      Color::Hex(0x1B1F33)};
    const GameFieldController* field = GameFieldController::s_instance;
    const int theme = field ? std::clamp(field->StageNumber(), 1, 4) : 1;
    auto material = std::make_shared<Material>(ShaderKind::Lit, k_THEMES[theme - 1]);
    material->SetFloat("_Glossiness", 0.05f);
    static const auto k_PLANE = std::make_shared<const Mesh>(Mesh::Plane(1.0f, 1.0f, 4));
    // Near and far strips span the whole width; the side strips fill between them.
    const float width = k_MAX_X - k_MIN_X + 2 * k_REACH, depth = k_MAX_Z - k_MIN_Z;
    const float midX = (k_MIN_X + k_MAX_X) * 0.5f, midZ = (k_MIN_Z + k_MAX_Z) * 0.5f;
    const struct { glm::vec3 centre, size; } strips[4] = {
        {{midX, k_DEPTH, k_MIN_Z - k_REACH * 0.5f}, {width, 1.0f, k_REACH}},
        {{midX, k_DEPTH, k_MAX_Z + k_REACH * 0.5f}, {width, 1.0f, k_REACH}},
        {{k_MIN_X - k_REACH * 0.5f, k_DEPTH, midZ}, {k_REACH, 1.0f, depth}},
        {{k_MAX_X + k_REACH * 0.5f, k_DEPTH, midZ}, {k_REACH, 1.0f, depth}}};
    for (const auto& strip : strips) {
      GameObject* part = GameObject::Create("Strip", &GetTransform());
      auto* renderer = part->AddComponent<MeshRenderer>(k_PLANE, material);
      renderer->m_castShadows = false;
      part->GetTransform().SetLocalPosition(strip.centre);
      part->GetTransform().SetLocalScale(strip.size);
    }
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
