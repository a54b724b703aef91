#include "engine/render/Bounds.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace gf {

Bounds Bounds::Transformed(const glm::mat4& m) const {
  // The centre moves with the matrix; the extent grows by the absolute matrix (the box's corners
  // projected on each world axis), which is exact for the new axis-aligned box.
  const glm::vec3 centre = glm::vec3(m * glm::vec4(Centre(), 1.0f));
  const glm::vec3 e = Extent();
  glm::vec3 extent(0.0f);
  for (int row = 0; row < 3; ++row)
    extent[row] = std::abs(m[0][row]) * e.x + std::abs(m[1][row]) * e.y + std::abs(m[2][row]) * e.z;
  return {centre - extent, centre + extent};
}

Frustum::Frustum(const glm::mat4& vp) {
  // Rows of the matrix: clip x, y, z against w give left/right, bottom/top, near/far.
  auto row = [&vp](int r) { return glm::vec4(vp[0][r], vp[1][r], vp[2][r], vp[3][r]); };
  const glm::vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    m_planes[axis * 2] = w + row(axis);
    m_planes[axis * 2 + 1] = w - row(axis);
  }
}

bool Frustum::Intersects(const Bounds& box) const {
  const glm::vec3 c = box.Centre(), e = box.Extent();
  for (const glm::vec4& p : m_planes) {
    const glm::vec3 n(p);
    // The box's farthest reach along the plane's normal.
    const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
    if (glm::dot(n, c) + p.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace gf
