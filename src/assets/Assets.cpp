#include "assets/Assets.h"

#include <cmath>

#include "assets/HomeBackdrop.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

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

// The backdrop's floating items bob out of step with each other.
void BuildBackdrop(GameObject& root, const ModelData& model) {
  int index = 0;
  BuildModel(root, model, [&index](GameObject& child, const ModelPart& part) {
    if (part.name.rfind("Item_", 0) == 0) child.AddComponent<FloatingItem>()->m_phase = 1.3f * index++;
  });
}

}  // namespace

void RegisterGameAssets() {
  // Built once; every copy shares the meshes and materials.
  auto backdrop = std::make_shared<ModelData>(BuildHomeBackdrop());
  Resources::AddTemplate(k_HOME_BACKDROP_PATH, [backdrop](GameObject& root) { BuildBackdrop(root, *backdrop); });
}

}  // namespace gf
