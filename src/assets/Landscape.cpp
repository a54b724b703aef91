// The landscape beyond the board, per theme: a few hand-placed features (ponds, hills, big mesas),
// then a jittered-grid scatter of the theme's pieces, dense near the board and sparser out toward
// the fog. Every piece is low-poly: one theme is under 20 k triangles in all, and a view of an edge
// meets 5 to 12 k of them in portrait, up to about 15 k in landscape, which sees nearly the whole ring.
#include "assets/Landscape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "assets/ModelData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/CameraView.h"
#include "match/StageGround.h"
#include "match/scenery/FloorController.h"
#include "match/scenery/StageScenery.h"
#include "sim/Random.h"

namespace gf {
namespace {

using glm::vec2;
using glm::vec3;
using Piece = LandscapeController::Piece;

// ---- Where pieces may stand ---------------------------------------------------------------------

constexpr float k_GROUND_Y = -0.5f;  // the panels' top; the far ground lies just under it
// The board's cells in world units, and the free ground kept round them for the outer roads and
// the characters on them.
constexpr float k_BOARD_X0 = 0.0f, k_BOARD_X1 = 63.0f, k_BOARD_Z0 = 0.0f, k_BOARD_Z1 = 51.0f;
constexpr float k_CLEAR = 2.5f;
constexpr float k_FLOOR_X0 = StageGround::k_MIN_X, k_FLOOR_X1 = StageGround::k_MAX_X;
constexpr float k_FLOOR_Z0 = StageGround::k_MIN_Z, k_FLOOR_Z1 = StageGround::k_MAX_Z;
// How far past the floor the scatter goes: the fog (from 120 units off the camera) hides the rest.
constexpr float k_REACH = 60.0f;
// Ground hidden behind a piece per unit of its height, as the follow camera (50° above, about
// 100 units off) sees it: 1 / tan 50° ≈ 0.84. Pieces in front of the board are kept low by it.
constexpr float k_OCCLUSION = 0.9f;
// How far a piece may overhang its outer panel: it sinks with that panel alone.
constexpr float k_PANEL_SLACK = 0.6f;
struct Anchor {
  int panel = LandscapeController::k_BEYOND;
  int group = 0;
};

// The panel or the group beyond the floor a footprint (centre, radius) stands on; none when it
// touches the board's margin, straddles the floor's edge or overhangs its panel. Beyond the floor
// the groups are strips the frustum can skip: 0 left and 1 right (corners included), 2 far. The
// near strip stays bare: it lies under and behind the follow camera, and a chunk of its own would
// cost a draw for the few moments another camera sees it.
std::optional<Anchor> AnchorOf(vec2 at, float r) {
  if (at.x + r > k_BOARD_X0 - k_CLEAR && at.x - r < k_BOARD_X1 + k_CLEAR && at.y + r > k_BOARD_Z0 - k_CLEAR &&
      at.y - r < k_BOARD_Z1 + k_CLEAR)
    return std::nullopt;
  const bool onFloor = at.x >= k_FLOOR_X0 && at.x <= k_FLOOR_X1 && at.y >= k_FLOOR_Z0 && at.y <= k_FLOOR_Z1;
  if (!onFloor) {
    if (at.x + r < k_FLOOR_X0) return Anchor{LandscapeController::k_BEYOND, 0};
    if (at.x - r > k_FLOOR_X1) return Anchor{LandscapeController::k_BEYOND, 1};
    if (at.x - r < k_FLOOR_X0 || at.x + r > k_FLOOR_X1) return std::nullopt;  // on a side strip's seam
    if (at.y - r > k_FLOOR_Z1) return Anchor{LandscapeController::k_BEYOND, 2};
    return std::nullopt;
  }
  // The panel grid: columns 5 wide from x = −1, rows 9 deep from z = −6, the outer ones stretched
  // to the floor's edge.
  constexpr int NX = FloorController::k_gridCountX, NY = FloorController::k_gridCountY;
  const int col = std::clamp(static_cast<int>(std::floor((at.x + 1.0f) / FloorController::k_panelSizeX)), 0, NX - 1);
  const int row = std::clamp(static_cast<int>(std::floor((at.y + 6.0f) / FloorController::k_panelSizeY)), 0, NY - 1);
  if (col != 0 && col != NX - 1 && row != 0 && row != NY - 1) return std::nullopt;
  const float x0 = col == 0 ? k_FLOOR_X0 : col * FloorController::k_panelSizeX - 1.0f;
  const float x1 = col == NX - 1 ? k_FLOOR_X1 : (col + 1) * FloorController::k_panelSizeX - 1.0f;
  const float z0 = row == 0 ? k_FLOOR_Z0 : row * FloorController::k_panelSizeY - 6.0f;
  const float z1 = row == NY - 1 ? k_FLOOR_Z1 : (row + 1) * FloorController::k_panelSizeY - 6.0f;
  if (at.x - r < x0 - k_PANEL_SLACK || at.x + r > x1 + k_PANEL_SLACK || at.y - r < z0 - k_PANEL_SLACK ||
      at.y + r > z1 + k_PANEL_SLACK)
    return std::nullopt;
  return Anchor{row * NX + col, 0};
}

// The tallest a piece may be: in front of the board (toward the camera) it must not hide the
// nearest row.
float HeightCap(vec2 at, float r) {
  constexpr float k_SIDE = 6.0f;  // beyond this far to the side its hidden ground misses the board
  if (at.y - r >= k_BOARD_Z0 || at.x + r < k_BOARD_X0 - k_SIDE || at.x - r > k_BOARD_X1 + k_SIDE)
    return std::numeric_limits<float>::infinity();
  return std::max(0.0f, (k_BOARD_Z0 - 1.0f - (at.y + r)) / k_OCCLUSION);
}

// Distance of a point from the board's cells (0 inside).
float FromBoard(vec2 at) {
  const float dx = std::max({k_BOARD_X0 - at.x, 0.0f, at.x - k_BOARD_X1});
  const float dz = std::max({k_BOARD_Z0 - at.y, 0.0f, at.y - k_BOARD_Z1});
  return std::sqrt(dx * dx + dz * dz);
}

// ---- A generator of its own ---------------------------------------------------------------------

// The layout must never draw from the shared stream (RandomUtils): that would move every later
// draw of a match. A private generator with a fixed seed per theme keeps the layout fixed too.
class Dice {
 public:
  explicit Dice(int seed) : m_rng(seed) {}
  float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(m_rng.Range(0, 1 << 16)) / 65536.0f; }
  bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }
  int Index(int n) { return m_rng.Range(0, n); }
  Color Vary(Color c, float amount) { return c * Uniform(1.0f - amount, 1.0f + amount); }

 private:
  StandaloneRandom m_rng;
};

// ---- Low-poly primitives ------------------------------------------------------------------------

// The triangles of `mesh` whose three corners pass `keep` (the primitives' own winding kept).
template <class F>
Mesh KeepTriangles(const Mesh& mesh, F keep) {
  Mesh out;
  std::map<uint32_t, uint32_t> remap;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t* tri = &mesh.indices[t];
    if (!keep(mesh.vertices[tri[0]]) || !keep(mesh.vertices[tri[1]]) || !keep(mesh.vertices[tri[2]])) continue;
    for (int k = 0; k < 3; ++k) {
      auto [it, fresh] = remap.emplace(tri[k], static_cast<uint32_t>(out.vertices.size()));
      if (fresh) out.vertices.push_back(mesh.vertices[tri[k]]);
      out.indices.push_back(it->second);
    }
  }
  return out;
}

struct LowPoly {
  Mesh ball = Mesh::Sphere(0.5f, 6, 4);
  // Upper half of a sphere, base on y = 0, radius 0.5: hills, dunes, drifts, bushes.
  Mesh dome = KeepTriangles(Mesh::Sphere(0.5f, 10, 6), [](const Vertex& v) { return v.position.y >= -1e-4f; });
  // A flat disc of radius 0.5 on y = 0 facing up: water, ice, ground patches.
  Mesh disc = KeepTriangles(Mesh::Cylinder(0.5f, 0.0f, 14), [](const Vertex& v) { return v.normal.y > 0.5f; });
  Mesh cone = Mesh::Cone(0.5f, 1.0f, 7);
  Mesh cylinder = Mesh::Cylinder(0.5f, 1.0f, 6);
  Mesh box = Mesh::Box(vec3(1.0f));
  Mesh quad = Mesh::Quad();  // windows, facing −z
};
const LowPoly& P() {
  static const LowPoly kit;
  return kit;
}

// A piece being built: world positions on the ground at `at`, sizes times `s`.
struct Place {
  Mesh& mesh;
  vec3 at;
  float s;
  float yaw;
  void Add(const Mesh& primitive, vec3 offset, vec3 size, Color c, vec3 euler = vec3(0.0f)) const {
    const vec3 o = EulerDegrees(vec3(0, yaw, 0)) * offset;
    mesh.Append(primitive, Pose(at + o * s, euler + vec3(0, yaw, 0), size * s), c);
  }
  // A smaller piece at `offset` within this one (groves of trees).
  Place Sub(vec3 offset, float scale, float turn) const {
    return Place{mesh, at + EulerDegrees(vec3(0, yaw, 0)) * offset * s, s * scale, yaw + turn};
  }
};

// Lights stay bright in the lit material when their colours lie far above 1: a second, unlit
// material would double every chunk's draws.
constexpr float k_GLOW = 3.0f;

// ---- Pieces ---------------------------------------------------------------------------------------

void Tree(const Place& p, Dice& d) {
  const Color leaf = d.Vary(d.Chance(0.5f) ? Color::Hex(0x4FB062) : Color::Hex(0x3E9C5A), 0.08f);
  p.Add(P().cylinder, {0, 0.6f, 0}, {0.35f, 1.2f, 0.35f}, Color::Hex(0x8A5A3A));
  p.Add(P().ball, {0, 1.9f, 0}, vec3(1.9f), leaf);
  if (d.Chance(0.4f)) p.Add(P().ball, {0.45f, 2.6f, 0.2f}, vec3(1.2f), leaf * 1.15f);
}

// A few trees close together: woods read better than the same trees spread evenly.
template <class F>
void Grove(const Place& p, Dice& d, F tree) {
  constexpr vec3 k_SPOTS[4] = {{-1.5f, 0, -1.0f}, {1.4f, 0, -0.6f}, {0.2f, 0, 1.5f}, {-0.2f, 0, 0.1f}};
  for (const vec3& spot : k_SPOTS)
    if (d.Chance(0.85f)) tree(p.Sub(spot, d.Uniform(0.75f, 1.1f), d.Uniform(0.0f, 360.0f)), d);
}

void Bush(const Place& p, Dice& d) {
  const Color leaf = d.Vary(Color::Hex(0x5DBB5F), 0.08f);
  p.Add(P().dome, {0, 0, 0}, {1.6f, 1.5f, 1.3f}, leaf);
  if (d.Chance(0.6f))
    for (int i = 0; i < 3; ++i)
      p.Add(P().box, {0.5f * std::cos(i * 2.1f), 0.7f, 0.4f * std::sin(i * 2.1f)}, vec3(0.22f),
            i % 2 ? Color::Hex(0xFF6F7D) : Color::Hex(0xFFD75E), {0, 30.0f * i, 0});
}

void Rock(const Place& p, Dice& d, Color c) {
  c = d.Vary(c, 0.06f);
  p.Add(P().ball, {0, 0.2f, 0}, {1.6f, 1.0f, 1.3f}, c, {8, 0, 6});
  if (d.Chance(0.5f)) p.Add(P().ball, {0.7f, 0.1f, 0.5f}, {0.9f, 0.6f, 0.8f}, c * 0.88f);
}

void Mound(const Place& p, Color c, vec3 size) { p.Add(P().dome, {0, -0.05f, 0}, size, c); }

// A flat patch of another ground colour, lying just over the floor.
void Patch(const Place& p, Color c, vec3 size) { p.Add(P().disc, {0, 0.02f, 0}, size, c); }

void Water(const Place& p, Color shore, Color water) {
  p.Add(P().disc, {0, 0.025f, 0}, {4.5f, 1, 3.8f}, shore);
  p.Add(P().disc, {0, 0.045f, 0}, {4.0f, 1, 3.3f}, water);
  p.Add(P().disc, {-0.5f, 0.055f, 0.4f}, {1.8f, 1, 1.0f}, water * 1.25f);
}

void Cactus(const Place& p, Dice& d) {
  const Color green = d.Vary(Color::Hex(0x4E9A4A), 0.07f);
  p.Add(P().cylinder, {0, 1.2f, 0}, {0.5f, 2.4f, 0.5f}, green);
  p.Add(P().cylinder, {0.45f, 1.1f, 0}, {0.6f, 0.25f, 0.25f}, green);
  p.Add(P().cylinder, {0.7f, 1.55f, 0}, {0.25f, 0.9f, 0.25f}, green);
  if (d.Chance(0.5f)) {
    p.Add(P().cylinder, {-0.4f, 0.9f, 0}, {0.5f, 0.22f, 0.22f}, green);
    p.Add(P().cylinder, {-0.6f, 1.25f, 0}, {0.22f, 0.7f, 0.22f}, green);
  }
}

void Mesa(const Place& p, Dice& d, float height) {
  const Color layers[3] = {Color::Hex(0xC8643C), Color::Hex(0xD9804F), Color::Hex(0xB85634)};
  const int n = 3;
  for (int i = 0; i < n; ++i) {
    const float h = height / n;
    p.Add(P().box, {0.1f * i, h * (i + 0.5f), 0.05f * i}, {4.4f - 0.8f * i, h, 3.6f - 0.6f * i},
          d.Vary(layers[i], 0.04f), {0, 7.0f * i, 0});
  }
}

void Pine(const Place& p, Dice& d, bool snowy) {
  const Color green = d.Vary(Color::Hex(0x2F7D55), 0.08f), snow = Color::Hex(0xF7FBFF);
  p.Add(P().cylinder, {0, 0.35f, 0}, {0.3f, 0.7f, 0.3f}, Color::Hex(0x7A5234));
  for (int i = 0; i < 2; ++i) {
    const float y = 1.3f + 1.1f * i, r = 2.0f - 0.6f * i;
    p.Add(P().cone, {0, y, 0}, {r, 1.7f, r}, green * (1.0f + 0.1f * i));
    if (snowy) p.Add(P().cone, {0, y + 0.5f, 0}, {r * 0.55f, 0.75f, r * 0.55f}, snow);
  }
}

void Ice(const Place& p, Dice& d) {
  const Color ice = d.Vary(Color::Hex(0x8FD3F2), 0.05f);
  p.Add(P().box, {0, 0.55f, 0}, {1.4f, 1.1f, 1.2f}, ice, {0, 0, 6});
  if (d.Chance(0.6f)) p.Add(P().box, {0.9f, 0.35f, 0.5f}, {0.8f, 0.7f, 0.7f}, ice * 1.08f, {0, 25, 0});
}

void Block(const Place& p, Dice& d, float width, float height) {
  const Color walls[3] = {Color::Hex(0x505A82), Color::Hex(0x454E72), Color::Hex(0x5C5478)};
  const Color wall = d.Vary(walls[d.Index(3)], 0.05f);
  p.Add(P().box, {0, height * 0.5f, 0}, {width, height, width}, wall);
  // Lit windows on the faces the camera sees: the front (−z) and both sides.
  const Color lit = Color(1.0f, 0.7f, 0.28f) * k_GLOW;
  const int floors = std::max(1, static_cast<int>(height / 1.1f));
  const int columns = std::max(1, static_cast<int>(width / 0.9f));
  for (int f = 0; f < floors; ++f) {
    for (int c = 0; c < columns; ++c) {
      const float y = 0.7f + f * 1.1f, x = -0.5f * width + (c + 0.5f) * width / columns;
      if (d.Chance(0.55f)) p.Add(P().quad, {x, y, -0.5f * width - 0.02f}, {0.45f, 0.55f, 1}, lit);
      if (d.Chance(0.4f)) p.Add(P().quad, {0.5f * width + 0.02f, y, x}, {0.45f, 0.55f, 1}, lit, {0, -90, 0});
      if (d.Chance(0.4f)) p.Add(P().quad, {-0.5f * width - 0.02f, y, x}, {0.45f, 0.55f, 1}, lit, {0, 90, 0});
    }
  }
  if (d.Chance(0.35f)) {
    const Color neon = (d.Chance(0.5f) ? Color(1.0f, 0.3f, 0.85f) : Color(0.3f, 0.95f, 1.0f)) * k_GLOW;
    for (int side = -1; side <= 1; side += 2) {
      p.Add(P().box, {side * width * 0.5f, height, 0}, {0.14f, 0.14f, width * 1.02f}, neon);
      p.Add(P().box, {0, height, side * width * 0.5f}, {width * 1.02f, 0.14f, 0.14f}, neon);
    }
  }
}

void Lamp(const Place& p, Dice& d) {
  const Color metal = Color::Hex(0x3A3F55);
  const Color light = (d.Chance(0.7f) ? Color(1.0f, 0.88f, 0.55f) : Color(0.6f, 0.97f, 1.0f)) * k_GLOW;
  p.Add(P().cylinder, {0, 1.4f, 0}, {0.16f, 2.8f, 0.16f}, metal);
  p.Add(P().box, {0.3f, 2.8f, 0}, {0.8f, 0.14f, 0.3f}, metal);
  p.Add(P().box, {0.55f, 2.68f, 0}, {0.36f, 0.12f, 0.26f}, light);
  p.Add(P().disc, {0.55f, 0.03f, 0}, {2.6f, 1, 2.6f}, light * 0.09f);
}

// ---- Kinds and themes -----------------------------------------------------------------------------

// What the placement rules know of a piece at size 1: its footprint radius and height; `build`
// makes it at size s.
struct Kind {
  float radius, height;
  float minSize, maxSize;
  void (*build)(const Place&, Dice&);
};

struct Weighted {
  Kind kind;
  float weight;
};

// A hand-placed feature: a kind at a point and size.
struct Feature {
  Kind kind;
  vec2 at;
  float size;
};

struct ThemeLayout {
  int seed;
  std::vector<Weighted> nearBoard;  // within k_NEAR of the board
  std::vector<Weighted> farther;    // on the floor's far parts and beyond
  std::vector<Feature> features;
  float gridNear, gridFar;  // spacing of the scatter's grid, world units
  float fillNear, fillFar;  // share of grid points that get a piece
  bool aligned = false;     // city lots on a square grid instead of a jittered one
};
constexpr float k_NEAR = 14.0f;    // units from the board: the fine grid
constexpr float k_MIDDLE = 45.0f;  // units from the board: past it the coarse grid thins out

// clang-format off
const Kind k_TREE{1.3f, 3.4f, 0.8f, 1.25f, [](const Place& p, Dice& d) { Tree(p, d); }};
const Kind k_GROVE{2.9f, 3.7f, 0.9f, 1.3f, [](const Place& p, Dice& d) { Grove(p, d, Tree); }};
const Kind k_BUSH{0.9f, 0.8f, 0.8f, 1.3f, [](const Place& p, Dice& d) { Bush(p, d); }};
const Kind k_ROCK{1.2f, 0.7f, 0.8f, 1.4f, [](const Place& p, Dice& d) { Rock(p, d, Color::Hex(0xB3B1BE)); }};
const Kind k_HILL{1.0f, 0.4f, 3.0f, 6.0f, [](const Place& p, Dice& d) { Mound(p, d.Vary(Color::Hex(0x6CBF5A), 0.07f), {2.0f, 0.8f, 1.7f}); }};
const Kind k_POND{2.3f, 0.1f, 1.0f, 1.6f, [](const Place& p, Dice&) { Water(p, Color::Hex(0xD9C690), Color::Hex(0x4FA8D8)); }};
const Kind k_GRASS{1.5f, 0.0f, 1.0f, 2.2f, [](const Place& p, Dice& d) { Patch(p, d.Vary(Color::Hex(0x62B352), 0.05f), {3.0f, 1, 2.2f}); }};
const Kind k_RIPPLE{1.5f, 0.0f, 1.0f, 2.2f, [](const Place& p, Dice& d) { Patch(p, d.Vary(Color::Hex(0xDDB46F), 0.04f), {3.0f, 1, 1.4f}); }};
const Kind k_SNOW_PATCH{1.5f, 0.0f, 1.0f, 2.2f, [](const Place& p, Dice& d) { Patch(p, d.Vary(Color::Hex(0xC9DDF0), 0.03f), {3.0f, 1, 2.0f}); }};
const Kind k_CACTUS{0.9f, 2.6f, 0.8f, 1.3f, [](const Place& p, Dice& d) { Cactus(p, d); }};
const Kind k_RED_ROCK{1.2f, 0.7f, 0.8f, 1.5f, [](const Place& p, Dice& d) { Rock(p, d, Color::Hex(0xC98B5B)); }};
const Kind k_DUNE{1.1f, 0.25f, 2.0f, 4.0f, [](const Place& p, Dice& d) { Mound(p, d.Vary(Color::Hex(0xE2B268), 0.05f), {2.2f, 0.45f, 1.6f}); }};
const Kind k_MESA{2.9f, 3.0f, 0.7f, 1.1f, [](const Place& p, Dice& d) { Mesa(p, d, 3.0f); }};
const Kind k_BIG_MESA{2.9f, 9.0f, 2.0f, 3.5f, [](const Place& p, Dice& d) { Mesa(p, d, 9.0f); }};
const Kind k_PINE_GROVE{2.9f, 3.9f, 0.9f, 1.3f, [](const Place& p, Dice& d) { Grove(p, d, [](const Place& q, Dice& e) { Pine(q, e, true); }); }};
const Kind k_PINE{1.1f, 3.5f, 0.7f, 1.2f, [](const Place& p, Dice& d) { Pine(p, d, true); }};
const Kind k_ICE{1.6f, 1.1f, 0.8f, 1.5f, [](const Place& p, Dice& d) { Ice(p, d); }};
const Kind k_DRIFT{1.0f, 0.25f, 2.0f, 4.0f, [](const Place& p, Dice& d) { Mound(p, d.Vary(Color::Hex(0xFAFCFF), 0.02f), {2.0f, 0.5f, 1.5f}); }};
const Kind k_FROZEN_POND{2.3f, 0.1f, 1.0f, 1.8f, [](const Place& p, Dice&) { Water(p, Color::Hex(0xFFFFFF), Color::Hex(0xA9DDF3)); }};
const Kind k_BLOCK{1.9f, 3.9f, 0.7f, 1.0f, [](const Place& p, Dice& d) { Block(p, d, 2.7f, 3.0f * d.Uniform(0.7f, 1.3f)); }};
const Kind k_TOWER{1.9f, 12.6f, 1.0f, 2.2f, [](const Place& p, Dice& d) { Block(p, d, 2.7f, 9.0f * d.Uniform(0.6f, 1.4f)); }};
const Kind k_LAMP{1.9f, 2.9f, 1.0f, 1.0f, [](const Place& p, Dice& d) { Lamp(p, d); }};
// clang-format on

ThemeLayout Layout(int theme) {
  switch (theme) {
    case 1:
      return {101,
              {{k_TREE, 3}, {k_BUSH, 2.5f}, {k_ROCK, 1}, {k_POND, 0.3f}, {k_GRASS, 1.5f}},
              {{k_TREE, 2}, {k_GROVE, 1}, {k_HILL, 4}, {k_BUSH, 1}, {k_POND, 0.5f}, {k_GRASS, 3}},
              {{k_POND, {-11.0f, -13.0f}, 1.6f}, {k_POND, {74.0f, 34.5f}, 1.4f}, {k_POND, {-12.0f, 70.0f}, 1.8f},
               {k_HILL, {-40.0f, 20.0f}, 8.0f}, {k_HILL, {105.0f, 60.0f}, 9.0f}},
              3.2f, 8.5f, 0.7f, 0.3f};
    case 2:
      return {202,
              {{k_CACTUS, 3}, {k_RED_ROCK, 2}, {k_DUNE, 1.5f}, {k_MESA, 0.8f}, {k_RIPPLE, 1.5f}},
              {{k_DUNE, 4}, {k_MESA, 1}, {k_CACTUS, 2}, {k_BIG_MESA, 0.5f}, {k_RIPPLE, 3}},
              {{k_MESA, {-12.0f, 62.0f}, 1.1f}, {k_MESA, {76.0f, 20.0f}, 1.0f}, {k_BIG_MESA, {-38.0f, 70.0f}, 3.0f},
               {k_BIG_MESA, {100.0f, 40.0f}, 3.4f}},
              3.3f, 8.5f, 0.75f, 0.35f};
    case 3:
      return {303,
              {{k_PINE, 3}, {k_ICE, 1.5f}, {k_DRIFT, 2}, {k_FROZEN_POND, 0.3f}, {k_SNOW_PATCH, 1.5f}},
              {{k_PINE, 2}, {k_PINE_GROVE, 1}, {k_DRIFT, 4}, {k_ICE, 1}, {k_FROZEN_POND, 0.5f}, {k_SNOW_PATCH, 3}},
              {{k_FROZEN_POND, {-11.0f, -14.0f}, 1.7f}, {k_FROZEN_POND, {75.0f, 25.0f}, 1.4f}},
              3.4f, 8.5f, 0.75f, 0.3f};
    case 4:
      return {404,
              {{k_BLOCK, 4}, {k_LAMP, 1.5f}},
              {{k_BLOCK, 3}, {k_TOWER, 1.5f}, {k_LAMP, 0.5f}},
              {},
              5.0f, 10.0f, 0.7f, 0.45f, true};
    default:
      return {};
  }
}

// A kind by weight among those that fit under `maxHeight` at their smallest; null when none does.
const Kind* Pick(const std::vector<Weighted>& list, Dice& d, float maxHeight) {
  auto fits = [maxHeight](const Kind& k) { return k.height * k.minSize <= maxHeight; };
  float total = 0;
  for (const Weighted& w : list) total += fits(w.kind) ? w.weight : 0.0f;
  if (total <= 0) return nullptr;
  float e = d.Uniform(0.0f, total);
  const Kind* last = nullptr;
  for (const Weighted& w : list) {
    if (!fits(w.kind)) continue;
    if (e < w.weight) return &w.kind;
    e -= w.weight;
    last = &w.kind;
  }
  return last;
}

// ---- The scatter ----------------------------------------------------------------------------------

class Scatter {
 public:
  explicit Scatter(int seed) : m_dice(seed) {}

  // Places `kind` at `at` (size `size`, shrunk to fit the height cap or its panel) when the rules
  // allow it and it keeps clear of what stands already; returns whether it did.
  bool Try(const Kind& kind, vec2 at, float size) {
    const float cap = HeightCap(at, kind.radius * size);
    if (kind.height * size > cap) size = cap / kind.height;
    // Too big for its panel or too close to the board: a smaller one may still fit.
    std::optional<Anchor> anchor;
    for (int shrink = 0; shrink < 3 && !anchor && size >= kind.minSize * 0.75f; ++shrink) {
      anchor = AnchorOf(at, kind.radius * size);
      if (!anchor) size *= 0.8f;
    }
    if (!anchor) return false;
    const float r = kind.radius * size;
    for (const auto& [other, otherR] : m_taken)
      if (glm::distance(other, at) < r + otherR + 0.4f) return false;
    m_taken.emplace_back(at, r);
    // City blocks stand square to the camera, their windows on the faces it sees; the rest turn
    // freely.
    const float yaw = m_aligned ? 0.0f : m_dice.Uniform(0.0f, 360.0f);
    kind.build(Place{MeshOf(*anchor), {at.x, k_GROUND_Y, at.y}, size, yaw}, m_dice);
    return true;
  }

  void Features(const std::vector<Feature>& features) {
    for (const Feature& f : features) Try(f.kind, f.at, f.size);
  }

  // Grid points over the floor's ring and the ground beyond, each given a piece with the layout's
  // share; near the board the grid is finer.
  void Fill(const ThemeLayout& layout) {
    m_aligned = layout.aligned;
    const float x1 = k_FLOOR_X1 + k_REACH, z1 = k_FLOOR_Z1 + k_REACH;
    for (int pass = 0; pass < 2; ++pass) {
      const bool nearPass = pass == 0;
      const float grid = nearPass ? layout.gridNear : layout.gridFar;
      // City lots near the board line up with the panels: one lot across each 5-wide column
      // (x = 1.5 + 5c) and two along each 9-deep row (z = 9r − 3.75, 9r + 0.75), never on a seam.
      const bool lots = layout.aligned && nearPass;
      const vec2 step = lots ? vec2(FloorController::k_panelSizeX, FloorController::k_panelSizeY * 0.5f) : vec2(grid);
      const float x0 = k_FLOOR_X0 - k_REACH, z0 = k_FLOOR_Z0 - k_REACH * 0.5f;
      const float xs = lots ? 1.5f - step.x * std::ceil((1.5f - x0) / step.x) : x0;
      const float zs = lots ? -3.75f - step.y * std::ceil((-3.75f - z0) / step.y) : z0;
      for (float z = zs; z <= z1; z += step.y) {
        for (float x = xs; x <= x1; x += step.x) {
          vec2 at(x, z);
          if (!layout.aligned) at += vec2(m_dice.Uniform(-0.4f, 0.4f), m_dice.Uniform(-0.4f, 0.4f)) * step;
          const float d = FromBoard(at);
          if ((d < k_NEAR) != nearPass) continue;
          // Thicker where a landscape-shaped view of an edge still sees it, thin under the fog.
          const float fill = nearPass ? layout.fillNear : layout.fillFar * (d < k_MIDDLE ? 1.6f : 0.4f);
          if (!m_dice.Chance(fill)) continue;
          // Just in front of the board only low kinds fit (bushes, rocks, water) instead of none.
          const Kind* kind = Pick(nearPass ? layout.nearBoard : layout.farther, m_dice, HeightCap(at, 1.0f));
          if (!kind) continue;
          // Pieces grow a little with distance, so the far ones still read through the fog.
          const float grow = 1.0f + std::max(0.0f, d - k_NEAR) / 80.0f;
          Try(*kind, at, m_dice.Uniform(kind->minSize, kind->maxSize) * grow);
        }
      }
    }
  }

  std::vector<Piece> Finish() {
    std::vector<Piece> pieces;
    for (auto& [key, mesh] : m_meshes) pieces.push_back({key.first, key.second, mesh});
    return pieces;
  }

 private:
  Mesh& MeshOf(const Anchor& a) {
    auto& mesh = m_meshes[{a.panel, a.group}];
    if (!mesh) mesh = std::make_shared<Mesh>();
    return *mesh;
  }

  Dice m_dice;
  bool m_aligned = false;
  std::vector<std::pair<vec2, float>> m_taken;
  std::map<std::pair<int, int>, std::shared_ptr<Mesh>> m_meshes;
};

}  // namespace

std::vector<Piece> BuildLandscape(int theme) {
  const ThemeLayout layout = Layout(theme);
  if (layout.nearBoard.empty()) return {};
  Scatter scatter(layout.seed);
  scatter.Features(layout.features);
  scatter.Fill(layout);
  return scatter.Finish();
}

void RegisterLandscape(int theme) {
  auto pieces = std::make_shared<const std::vector<Piece>>(BuildLandscape(theme));
  auto material = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  material->SetFloat("_Glossiness", theme == 3 ? 0.25f : 0.08f);
  const std::string path =
      std::string(StageScenery::k_STAGE_PATH) + std::to_string(theme) + "/" + StageScenery::k_LANDSCAPE_NAME;
  Resources::AddTemplate(path, [pieces, material](GameObject& root) {
    auto* landscape = root.AddComponent<LandscapeController>();
    landscape->m_pieces = *pieces;
    landscape->m_material = material;
  });
}

}  // namespace gf
