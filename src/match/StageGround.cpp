#include "match/StageGround.h"

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "match/GameFieldController.h"

namespace gf {

void StageGround::Start() {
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

}  // namespace gf
