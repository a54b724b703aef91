#pragma once
// A debugging aid of the field view: while on (the developer console's hitbox view), every active
// participant gets a flat box of its bullet hit box (2 × k_PLAYER_WIDTH by 2 × k_PLAYER_HEIGHT
// cells, 0.2 high, 0.3 above its ground) and a line along its direction, drawn between the same
// two states as the characters. It changes nothing of the match.
#include <array>

#include "engine/Object.h"
#include "sim/GameState.h"

namespace gf {

class GameObject;
class Transform;

class HitboxView {
 public:
  static constexpr float k_BOX_HEIGHT = 0.2f;    // world units
  static constexpr float k_BOX_LIFT = 0.3f;      // above the ground
  static constexpr float k_LINE_LENGTH = 2.0f;   // from the centre along the direction
  static constexpr float k_LINE_WIDTH = 0.12f;

  // Places the boxes under `root` for prev blended toward next by t, or hides them all when off.
  void Render(Transform& root, const GameState& prev, const GameState& next, float t, bool on);

  // Participant i's box and line (made on first need), or null.
  GameObject* Box(int participant) const { return m_boxes[participant].Get(); }
  GameObject* Line(int participant) const { return m_lines[participant].Get(); }

 private:
  std::array<Ref<GameObject>, GameState::k_MAX_PLAYER_NUMBER> m_boxes{}, m_lines{};
};

}  // namespace gf
