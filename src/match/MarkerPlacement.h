#pragma once
// Where an off-screen opponent's marker sits on the HUD: on the line from the local player toward
// the opponent, where it meets the canvas border inset by k_BORDER pixels, turned to point along it.
#include <glm/vec2.hpp>

namespace gf {

struct MarkerPlacement {
  static constexpr float k_BORDER = 20.0f;  // pixels between the marker and the canvas edge

  bool visible = false;
  glm::vec2 position{0.0f};  // canvas pixels from the canvas centre
  float angle = 0.0f;        // degrees about z that turn the marker's up axis toward the opponent

  // selfPos, enemyPos: canvas pixels from the bottom left. Hidden when the opponent is out of the
  // match or strictly inside the canvas.
  static MarkerPlacement Compute(glm::vec2 selfPos, glm::vec2 enemyPos, glm::vec2 canvasSize, bool isActive);
};

}  // namespace gf
