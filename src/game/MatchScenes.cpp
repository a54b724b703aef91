#include "game/MatchScenes.h"

#include <algorithm>
#include <memory>

#include "app/SceneCores.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/MatchFeedback.h"
#include "match/GameFieldController.h"
#include "match/TouchController.h"
#include "ui/GameFieldHudLayout.h"

namespace gf {
namespace {

// A plain ground in the theme's colour under the whole board, so the roads do not float in the sky;
// the stage's floor panels take its place once they exist.
class StageGround : public Component {
 public:
  static constexpr float k_SIZE = 400.0f;    // world units, beyond the far plane's reach at the camera's angle
  static constexpr float k_DEPTH = -0.6f;    // just under the road slabs

 protected:
  void Start() override {
    static const Color k_THEMES[4] = {Color::Hex(0x86CF6E), Color::Hex(0xE8C98A), Color::Hex(0xF1F5FA),
                                      Color::Hex(0x2C3042)};
    const GameFieldController* field = GameFieldController::Current();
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

}  // namespace

TemplateRef GameplayGroupTemplate() {
  return MakeTemplate("GamePlay", [](GameObject& root) {
    root.AddComponent<GamePlayCore>();
    // The driver first: the HUD reads it at its set-up.
    GameObject* field = GameObject::Create("GameField", &root.GetTransform());
    auto* touch = field->AddComponent<TouchController>();
    auto* driver = field->AddComponent<GameFieldController>();
    driver->m_touchController = touch;
    field->AddComponent<MatchFeedback>();
    GameObject::Create("Ground", &root.GetTransform())->AddComponent<StageGround>();
    BuildGameFieldHud(root);
  });
}

}  // namespace gf
