#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gf {

// An axis-aligned box, the unit of culling: a mesh's in its own space, an object's in the world.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 Centre() const { return (min + max) * 0.5f; }
  glm::vec3 Extent() const { return (max - min) * 0.5f; }
  // The box around this one carried by `m` (an affine transform).
  Bounds Transformed(const glm::mat4& m) const;
};

// The volume a projection sees: six planes from a view-projection matrix (GL clip space, so the
// camera's perspective frustum and the shadow map's orthographic box alike), normals inward.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the box lies wholly outside one plane: a box near a corner may pass although
  // it is out of sight, never the other way round.
  bool Intersects(const Bounds& box) const;

 private:
  glm::vec4 m_planes[6];
};

}  // namespace gf
