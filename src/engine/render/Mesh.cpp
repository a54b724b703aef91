/*
 * Generates primitive shapes and merges and measures mesh data. The sphere, cylinder, cone,
 * capsule, plane and quad sample a lambda through AddGrid, with AddDisc closing the flat ends;
 * RoundedBox lays out its own six grids, and Box is its zero-radius case. Both helpers number
 * their triangles from the vertices already present, so several parts can be stacked in one mesh.
 * They do not call MarkChanged, whereas Clear and Append do, and LocalBounds relies on the version
 * to know when its cached box is stale.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>

namespace gf {
namespace {

constexpr float k_PI = glm::pi<float>();

void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.push_back(a);
  mesh.indices.push_back(b);
  mesh.indices.push_back(c);
}

// A grid of (columns+1) x (rows+1) vertices produced by `at(u, v)`, u and v in 0..1.
template <class F>
void AddGrid(Mesh& mesh, int columns, int rows, F at) {
  // Columns and rows must be at least 1, as both are divisors below. Front faces point along (v
  // direction) x (u direction), so `at` must lay out its surface with that product facing
  // outwards.
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      mesh.vertices.push_back(at(static_cast<float>(i) / columns, static_cast<float>(j) / rows));
    }
  }
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // With base 0 and 2 columns a row holds 3 vertices, so the first cell has a=0, b=1, c=3, d=4
      // and gives triangles 0,3,1 and 1,3,4.
      const uint32_t a = base + j * (columns + 1) + i;
      const uint32_t b = a + 1;
      const uint32_t c = a + (columns + 1);
      const uint32_t d = c + 1;
      AddTriangle(mesh, a, c, b);
      AddTriangle(mesh, b, c, d);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(Mesh& mesh, float radius, float y, float facing, int segments) {
  const uint32_t centre = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({{0, y, 0}, {0, facing, 0}, {0.5f, 0.5f}});
  // The rim's last vertex repeats the first position, so the final triangle can use centre + 2 + i
  // without wrapping round.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * k_PI * i / segments;
    const float x = std::cos(a), z = std::sin(a);
    mesh.vertices.push_back({{x * radius, y, z * radius}, {0, facing, 0}, {0.5f + 0.5f * x, 0.5f + 0.5f * z}});
  }
  // Counter-clockwise seen from the side it faces.
  for (int i = 0; i < segments; ++i) {
    if (facing > 0.0f) AddTriangle(mesh, centre, centre + 2 + i, centre + 1 + i);
    else AddTriangle(mesh, centre, centre + 1 + i, centre + 2 + i);
  }
}

}  // namespace

// One atomic counter serves every caller, so numbers stay distinct across threads. Counting starts
// at 1, which keeps 0 from being handed out.
uint64_t NextResourceVersion() {
  static std::atomic<uint64_t> s_next{1};
  return s_next.fetch_add(1);
}

void Mesh::Clear() {
  vertices.clear();
  indices.clear();
  MarkChanged();
}

const Bounds& Mesh::LocalBounds() const {
  // An edit of the vertices that leaves m_version alone keeps returning the old box. An empty mesh
  // gets a default Bounds.
  if (m_boundsVersion != m_version) {
    m_bounds = Bounds{};
    if (!vertices.empty()) {
      m_bounds = {vertices[0].position, vertices[0].position};
      for (const Vertex& v : vertices) {
        m_bounds.min = glm::min(m_bounds.min, v.position);
        m_bounds.max = glm::max(m_bounds.max, v.position);
      }
    }
    m_boundsVersion = m_version;
  }
  return m_bounds;
}

void Mesh::Append(const Mesh& other, const glm::mat4& m, Color tint) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
  // turns the direction (1, 1, 0) into (0.5, 1, 0), not (2, 1, 0).
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  for (Vertex v : other.vertices) {
    v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalMatrix * v.normal;
    // A zero normal cannot be normalised without dividing by zero, so it is kept as it was.
    v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
    v.color = v.color * tint;
    vertices.push_back(v);
  }
  // A mirroring transform turns the triangles inside out: rewind them.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  for (size_t t = 0; t + 2 < other.indices.size(); t += 3) {
    indices.push_back(base + other.indices[t]);
    indices.push_back(base + other.indices[t + (mirrored ? 2 : 1)]);
    indices.push_back(base + other.indices[t + (mirrored ? 1 : 2)]);
  }
  MarkChanged();
}

// With no radius each face is a single cell with its own four corners: 24 vertices and 12
// triangles, with hard edges because no normals are shared.
Mesh Mesh::Box(glm::vec3 size) { return RoundedBox(size, 0.0f, 1); }

Mesh Mesh::RoundedBox(glm::vec3 size, float radius, int segments) {
  Mesh mesh;
  const glm::vec3 half = size * 0.5f;
  // A radius beyond half the shortest side would make the inner box below negative.
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = radius > 0.0f ? std::max(segments, 1) : 0;
  // Coordinates along one axis: a quarter circle into the corner at each end, flat in between.
  auto axis = [&](float h) {
    std::vector<float> c;
    // For h = 1, radius 0.5 and 2 segments this gives -1, -0.854, -0.5; the mirrored half adds
    // 0.5, 0.854, 1, and the gap from -0.5 to 0.5 is the flat part.
    for (int k = 0; k <= segments; ++k) c.push_back(-h + radius - radius * std::cos(0.5f * k_PI * k / std::max(segments, 1)));
    if (segments == 0) c = {-h};
    std::vector<float> mirrored(c.rbegin(), c.rend());
    for (float& x : mirrored) x = -x;
    // When the radius takes up the whole half side, both halves meet at 0; dropping one copy
    // avoids a column of zero-width cells.
    if (radius >= h - 1e-6f && !mirrored.empty()) mirrored.erase(mirrored.begin());
    c.insert(c.end(), mirrored.begin(), mirrored.end());
    return c;
  };
  const std::vector<float> ax[3] = {axis(half.x), axis(half.y), axis(half.z)};
  const glm::vec3 inner = half - glm::vec3(radius);
  // Six faces: normal axis n, and the two in-face axes u, v (u x v points inward, so the quads
  // go a, c, b to face out).
  struct Face { int n; float sign; int u; int v; };
  const Face faces[6] = {{0, 1, 2, 1}, {0, -1, 1, 2}, {1, 1, 0, 2}, {1, -1, 2, 0}, {2, 1, 1, 0}, {2, -1, 0, 1}};
  for (const Face& f : faces) {
    const std::vector<float>& us = ax[f.u];
    const std::vector<float>& vs = ax[f.v];
    const int cols = static_cast<int>(us.size()) - 1;
    const int rows = static_cast<int>(vs.size()) - 1;
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= rows; ++j) {
      for (int i = 0; i <= cols; ++i) {
        glm::vec3 p(0.0f);
        p[f.n] = f.sign * half[f.n];
        p[f.u] = us[i];
        p[f.v] = vs[j];
        // q is the nearest point of the box shrunk by the radius, and the surface lies one radius
        // from it along p - q. For half side 1 and radius 0.5, the corner (1, 1, 1) has q = (0.5,
        // 0.5, 0.5) and moves in to about 0.789 on each axis. Neighbouring faces compute the same
        // position and normal along their common edge, so the rounding shows no seam.
        const glm::vec3 q = glm::clamp(p, -inner, inner);
        glm::vec3 n(0.0f);
        n[f.n] = f.sign;
        if (radius > 0.0f && glm::length(p - q) > 1e-6f) n = glm::normalize(p - q);
        Vertex vert;
        vert.position = radius > 0.0f ? q + n * radius : p;
        vert.normal = n;
        vert.uv = {static_cast<float>(i) / cols, static_cast<float>(j) / rows};
        mesh.vertices.push_back(vert);
      }
    }
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < cols; ++i) {
        const uint32_t a = base + j * (cols + 1) + i, b = a + 1, c = a + cols + 1, d = c + 1;
        AddTriangle(mesh, a, c, b);
        AddTriangle(mesh, b, c, d);
      }
    }
  }
  return mesh;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
  Mesh mesh;
  // v runs from the bottom pole to the top. The columns at u = 0 and u = 1 coincide in space but
  // keep separate uvs, so a texture wraps once without smearing back.
  AddGrid(mesh, segments, rings, [&](float u, float v) {
    const float theta = u * 2.0f * k_PI, phi = v * k_PI;
    const glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    return Vertex{n * radius, n, {u, v}};
  });
  return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  Mesh mesh;
  const float h = height * 0.5f;
  AddGrid(mesh, segments, 1, [&](float u, float v) {
    const float a = u * 2.0f * k_PI;
    const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
    return Vertex{{n.x * radius, -h + v * height, n.z * radius}, n, {u, v}};
  });
  // The caps bring their own rim vertices, since the side's normals point outwards and sharing
  // them would shade the edge as if it were round.
  AddDisc(mesh, radius, h, 1.0f, segments);
  AddDisc(mesh, radius, -h, -1.0f, segments);
  return mesh;
}

Mesh Mesh::Cone(float radius, float height, int segments) {
  Mesh mesh;
  const float h = height * 0.5f;
  // The side drops `height` while it widens by `radius`, so a normal with y = radius / height is
  // perpendicular to it; height must not be 0. Radius 1 and height 2 give a slope of 0.5.
  const float slope = radius / height;
  AddGrid(mesh, segments, 1, [&](float u, float v) {
    const float a = u * 2.0f * k_PI;
    const glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
    const float r = radius * (1.0f - v);
    return Vertex{{std::cos(a) * r, -h + v * height, std::sin(a) * r}, n, {u, v}};
  });
  AddDisc(mesh, radius, -h, -1.0f, segments);
  return mesh;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
  Mesh mesh;
  // Half the length of the cylindrical part, as `height` includes both caps. Radius 0.5 and height
  // 2 give 0.5; a height under two radii gives 0 and leaves a sphere.
  const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
  // Rings run from the bottom pole to the top pole; the two equator rings are split apart by
  // the straight part so the middle band is a plain cylinder.
  const int total = 2 * rings + 1;
  AddGrid(mesh, segments, total, [&](float u, float v) {
    // Recovers the row number from v; rounding is needed because the float product can fall just
    // below a whole number. With 4 rings, rows 4 and 5 both get k = 4, the equator, and are moved
    // down and up by `straight`.
    const int ring = static_cast<int>(std::lround(v * total));
    const bool upper = ring > rings;
    const int k = upper ? ring - 1 : ring;
    const float phi = k_PI * k / (2 * rings);
    const float theta = u * 2.0f * k_PI;
    const glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    glm::vec3 p = n * radius;
    p.y += upper ? straight : -straight;
    return Vertex{p, n, {u, v}};
  });
  return mesh;
}

Mesh Mesh::Plane(float width, float depth, int subdivisions) {
  Mesh mesh;
  // AddGrid divides by this count, so zero or less is raised to one cell.
  subdivisions = std::max(subdivisions, 1);
  AddGrid(mesh, subdivisions, subdivisions, [&](float u, float v) {
    return Vertex{{(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}};
  });
  return mesh;
}

Mesh Mesh::Quad() {
  Mesh mesh;
  // A unit square centred on the origin that faces -z, which is where the grid's winding points
  // when u follows x and v follows y.
  AddGrid(mesh, 1, 1, [](float u, float v) { return Vertex{{u - 0.5f, v - 0.5f, 0.0f}, {0, 0, -1}, {u, v}}; });
  return mesh;
}

}  // namespace gf
