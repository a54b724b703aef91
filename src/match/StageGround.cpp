/*
 * Lays four flat strips as child objects around the rectangle of the panels, once, when the
 * component starts. The strips share one mesh and one material, and the stage number picks the
 * colour. Each is placed and sized by its transform alone.
 */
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
  static const Color k_THEMES[4] = {Color::Hex(0x6DB85A), Color::Hex(0xDDB878), Color::Hex(0xD5E1EE),
                                    Color::Hex(0x1B1F33)};
  const GameFieldController* field = GameFieldController::Current();
  // Clamping keeps the index below inside k_THEMES: stage 0 takes the first colour, stage 7 the
  // fourth.
  const int theme = field ? std::clamp(field->StageNumber(), 1, 4) : 1;
  auto material = std::make_shared<Material>(ShaderKind::Lit, k_THEMES[theme - 1]);
  material->SetFloat("_Glossiness", 0.05f);
  // The mesh is the same for any stage, so it is kept across starts; the material is made anew
  // because its colour depends on the stage.
  static const auto k_PLANE = std::make_shared<const Mesh>(Mesh::Plane(1.0f, 1.0f, 4));
  // Near and far strips span the whole width; the side strips fill between them.
  const float width = k_MAX_X - k_MIN_X + 2 * k_REACH, depth = k_MAX_Z - k_MIN_Z;
  // With the header's edges, width is 905, depth 135 and the middle (31.5, 25.5). The near strip
  // is centred at z = -242 and covers -442 to -42, ending exactly at the panels' edge.
  const float midX = (k_MIN_X + k_MAX_X) * 0.5f, midZ = (k_MIN_Z + k_MAX_Z) * 0.5f;
  const struct {
    glm::vec3 centre, size;
  } strips[4] = {{{midX, k_DEPTH, k_MIN_Z - k_REACH * 0.5f}, {width, 1.0f, k_REACH}},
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

}  // namespace gf
