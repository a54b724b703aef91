#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"

namespace gf {

// A process-wide increasing number: the renderer's caches are keyed by object address, so each
// CPU-side edit (and each new object) gets a version no other object has had.
uint64_t NextResourceVersion();

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  Color color = Color::White();  // multiplied with the material's "_MainColor"
};

// Triangle list on the CPU. The renderer uploads it on first draw and again whenever
// MarkChanged() bumped the version, so a mesh may be edited after it was drawn.
class Mesh {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  void Clear();
  void MarkChanged() { m_version = NextResourceVersion(); }
  uint64_t Version() const { return m_version; }
  // Drawn from both sides (open or flat meshes); closed meshes have their back faces culled.
  bool twoSided = false;
  // A coarser copy (fewer segments, same shape and colours) drawn instead where the object is
  // small on screen (engine/render/Culling.h), and always into shadow maps, where the
  // difference does not show.
  std::shared_ptr<const Mesh> lowDetail;
  // Below how many pixels of the view's height the object switches to lowDetail; 0: the usual
  // k_LOW_DETAIL_PIXELS. A batch of road whose roundings vanish when it is far sets its own.
  float lowDetailPixels = 0.0f;

  // Axis-aligned bounds of the vertices in mesh space (zero box when empty), kept until the
  // version changes.
  const Bounds& LocalBounds() const;
  glm::vec3 BoundsMin() const { return LocalBounds().min; }
  glm::vec3 BoundsMax() const { return LocalBounds().max; }

  // Appends another mesh transformed by `m` (normals by its inverse transpose), tinted by `tint`.
  void Append(const Mesh& other, const glm::mat4& m = glm::mat4(1.0f), Color tint = Color::White());

  // Primitives, all centred on the origin unless said otherwise, y up, outward normals, every
  // triangle counter-clockwise seen from outside.
  static Mesh Box(glm::vec3 size = glm::vec3(1.0f));
  // A box whose edges are rounded with `radius` (clamped to half the smallest side).
  static Mesh RoundedBox(glm::vec3 size, float radius, int segments = 3);
  static Mesh Sphere(float radius = 0.5f, int segments = 20, int rings = 12);
  // Cylinder along y from -height/2 to +height/2, with flat caps.
  static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 20);
  // Cone along y, base at -height/2, tip at +height/2.
  static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 20);
  // Capsule along y; `height` is the total height including the two hemispheres.
  static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 6);
  // Plane in x/z facing +y, `subdivisions` cells per side.
  static Mesh Plane(float width = 1.0f, float depth = 1.0f, int subdivisions = 1);
  // Quad in x/y facing -z (towards a camera looking along +z), 1 x 1, uv 0..1.
  static Mesh Quad();

 private:
  uint64_t m_version = NextResourceVersion();
  mutable Bounds m_bounds;
  mutable uint64_t m_boundsVersion = 0;
};

}  // namespace gf
