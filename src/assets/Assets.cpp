#include "assets/Assets.h"

#include <cmath>

#include "assets/HomeBackdrop.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "profile/SkinData.h"

namespace gf {
namespace {

// Items float, spin and bob (the look of items on the board).
class FloatingItem : public Component {
 public:
  glm::vec3 m_base{0.0f};
  float m_phase = 0.0f;

 protected:
  void Start() override { m_base = GetTransform().LocalPosition(); }
  void Update() override {
    const float t = static_cast<float>(Time::Now()) + m_phase;
    GetTransform().SetLocalPosition(m_base + glm::vec3(0.0f, 0.25f * std::sin(t * 2.2f), 0.0f));
    GetTransform().SetLocalEulerAngles(glm::vec3(35.0f, std::fmod(t * 70.0f, 360.0f), 0.0f));
  }
};

// A few of the real characters, in their idle pose, stand about the island's roads facing the
// menu camera (skin, position on the road, yaw in degrees).
struct Visitor {
  int skin;
  glm::vec3 at;
  float yaw;
};
constexpr Visitor k_VISITORS[] = {{1, {7.6f, 0.5f, 13.5f}, 165.0f},  {6, {13.2f, 0.5f, 13.5f}, 195.0f},
                                  {3, {0.0f, 0.5f, 8.0f}, 150.0f},   {12, {21.0f, 0.5f, 6.0f}, 210.0f},
                                  {10, {10.5f, 0.5f, 0.0f}, 180.0f}, {9, {10.5f, 0.5f, 27.0f}, 170.0f}};
constexpr float k_VISITOR_SCALE = 1.4f;  // the island is seen from far above

// The backdrop's floating items bob out of step with each other.
void BuildBackdrop(GameObject& root, const ModelData& model) {
  int index = 0;
  BuildModel(root, model, [&index](GameObject& child, const ModelPart& part) {
    if (part.name.rfind("Item_", 0) == 0) child.AddComponent<FloatingItem>()->m_phase = 1.3f * index++;
  });
  for (const Visitor& v : k_VISITORS) {
    const SkinData& skin = SkinData::Table()[v.skin - 1];
    GameObject* character = Instantiate(skin.LoadPrefab(), &root.GetTransform());
    if (!character) continue;
    character->GetTransform().SetLocalPosition(v.at);
    character->GetTransform().SetLocalEulerAngles({0.0f, v.yaw, 0.0f});
    character->GetTransform().SetLocalScale(glm::vec3(k_VISITOR_SCALE));
  }
}

}  // namespace

void RegisterGameAssets() {
  // Built once; every copy shares the meshes and materials.
  auto backdrop = std::make_shared<ModelData>(BuildHomeBackdrop());
  Resources::AddTemplate(k_HOME_BACKDROP_PATH, [backdrop](GameObject& root) { BuildBackdrop(root, *backdrop); });
}

}  // namespace gf
