#include "match/MarkerPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gf {

namespace {
// Share of the way from self to enemy at which one axis reaches its inset border; an axis along
// which the two do not differ never reaches it.
float BorderFraction(float self, float enemy, float size) {
  const float delta = enemy - self;
  if (delta == 0.0f) return std::numeric_limits<float>::infinity();
  const float border = enemy < self ? MarkerPlacement::k_BORDER : size - MarkerPlacement::k_BORDER;
  return (border - self) / delta;
}
}  // namespace

MarkerPlacement MarkerPlacement::Compute(glm::vec2 selfPos, glm::vec2 enemyPos, glm::vec2 canvasSize, bool isActive) {
  MarkerPlacement m;
  const bool inside = enemyPos.x > 0 && enemyPos.x < canvasSize.x && enemyPos.y > 0 && enemyPos.y < canvasSize.y;
  if (!isActive || inside) return m;
  m.visible = true;
  const float t = std::clamp(std::min(BorderFraction(selfPos.x, enemyPos.x, canvasSize.x),
                                      BorderFraction(selfPos.y, enemyPos.y, canvasSize.y)),
                             0.0f, 1.0f);
  const glm::vec2 delta = enemyPos - selfPos;
  m.position = selfPos + delta * t - canvasSize * 0.5f;
  // Turning the up axis (0, 1) by a about z gives (-sin a, cos a).
  m.angle = glm::vec2(delta) == glm::vec2(0.0f) ? 0.0f : std::atan2(-delta.x, delta.y) * 57.29578f;
  return m;
}

}  // namespace gf
