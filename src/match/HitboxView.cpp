/*
 * Draws each participant's bullet hit box and facing as two stretched box meshes. Render walks the
 * participant slots, makes a slot's pieces the first time they are needed, and afterwards only
 * moves, shows or hides them.
 */
#include "match/HitboxView.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "match/GameFieldView.h"

namespace gf {
namespace {

// The mesh is shared by all pieces, while each gets its own material for its colour.
GameObject* MakePiece(Transform& root, const char* name, Color color) {
  static const auto s_box = std::make_shared<const Mesh>(Mesh::Box());
  GameObject* piece = GameObject::Create(name, &root);
  auto* renderer = piece->AddComponent<MeshRenderer>(s_box, std::make_shared<Material>(ShaderKind::Unlit, color));
  renderer->m_castShadows = false;
  renderer->m_receiveShadows = false;
  return piece;
}

// Accepts an empty Ref, so slots that never had pieces can be hidden too.
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

void HitboxView::Render(Transform& root, const GameState& prev, const GameState& next, float t, bool on) {
  const float u = 1.0f - t;
  const GameBoardShape& shape = *prev.m_shape;
  for (int i = 0; i < GameState::k_MAX_PLAYER_NUMBER; ++i) {
    const PlayerState& P = prev.m_playerStates[i];
    const PlayerState& N = next.m_playerStates[i];
    // Active in both states is required, because a blend with an inactive participant's position
    // would mean nothing.
    const bool shown = on && P.m_active && N.m_active;
    if (!shown) {
      Show(m_boxes[i], false);
      Show(m_lines[i], false);
      continue;
    }
    if (!m_boxes[i]) m_boxes[i] = MakePiece(root, "Hitbox", Color::Hex(0xFF3B3B));
    if (!m_lines[i]) m_lines[i] = MakePiece(root, "HitboxDirection", Color::Hex(0xFFE14D));
    Show(m_boxes[i], true);
    Show(m_lines[i], true);

    const float x = t * N.m_x.ToFloat() + u * P.m_x.ToFloat();
    const float y = t * N.m_y.ToFloat() + u * P.m_y.ToFloat();
    float dx = 0, dy = 0;
    const float ground =
        GameFieldView::InterpolateHeight(shape.m_vertHeight, shape.m_height, shape.m_connections, x, y, P.m_z, dx, dy);
    // One board row is 3 world units deep and one column 1 wide, hence 3 × y here and 6 × the half
    // height in the scale below. Over ground at height 1 the centre lies at 1 + 0.3 + 0.1 = 1.4.
    const glm::vec3 centre(x, ground + k_BOX_LIFT + k_BOX_HEIGHT * 0.5f, 3.0f * y);
    Transform& box = m_boxes[i]->GetTransform();
    box.SetLocalPosition(centre);
    box.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    box.SetLocalScale({2.0f * GameState::k_PLAYER_WIDTH.ToFloat(), k_BOX_HEIGHT, 6.0f * GameState::k_PLAYER_HEIGHT.ToFloat()});

    // UP is world +z, RIGHT +x: the line's length lies along its local z, turned 90° per step.
    const float yaw = glm::radians(90.0f * static_cast<float>(N.m_direction));
    const glm::quat turn = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    Transform& line = m_lines[i]->GetTransform();
    line.SetLocalRotation(turn);
    // Shifted by half its length so that it starts at the centre, and raised by 0.2 to clear the
    // box's top.
    line.SetLocalPosition(centre + turn * glm::vec3(0.0f, k_BOX_HEIGHT, k_LINE_LENGTH * 0.5f));
    line.SetLocalScale({k_LINE_WIDTH, k_LINE_WIDTH, k_LINE_LENGTH});
  }
}

}  // namespace gf
