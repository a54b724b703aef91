#include "assets/HomeBackdrop.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "ui/Palette.h"
#include "engine/render/CameraView.h"

namespace gf {
namespace {

using glm::vec3;

constexpr float k_ROAD_WIDTH = 2.4f;
constexpr float k_ROAD_HEIGHT = 0.5f;
constexpr float k_BRIDGE_HEIGHT = 2.6f;  // top of the bridge deck above the meadow
constexpr float k_ISLAND_WIDTH = 150.0f;  // world units across: wider than a landscape view sees

// Primitive meshes shared by every use (merged copies are transformed).
struct Kit {
  Mesh unitRounded = Mesh::RoundedBox(vec3(1.0f), 0.18f, 2);
  Mesh cylinder = Mesh::Cylinder(0.5f, 1.0f, 14);
  Mesh cone = Mesh::Cone(0.5f, 1.0f, 10);
  Mesh ball = Mesh::Sphere(0.5f, 14, 9);
  Mesh rock = Mesh::Sphere(0.5f, 7, 5);  // few facets: reads as a low-poly stone
  Mesh blossom = Mesh::Sphere(0.5f, 8, 5);  // flowers, a few pixels across
};

// The meadow's things merged per square of ground instead of into one mesh, so that a portrait
// view culls the wings only a landscape one shows. Square side in world units: the portrait view
// spans about 30 across.
constexpr float k_CHUNK = 20.0f;
class ChunkedMerger {
 public:
  explicit ChunkedMerger(std::shared_ptr<Material> material) : m_material(std::move(material)) {}
  void Add(const Mesh& mesh, const glm::mat4& pose, Color c) {
    const std::pair<int, int> key{static_cast<int>(std::floor(pose[3].x / k_CHUNK)), static_cast<int>(std::floor(pose[3].z / k_CHUNK))};
    m_chunks.try_emplace(key, m_material).first->second.Add(mesh, pose, c);
  }
  void Finish(const std::string& name, ModelData& model) const {
    for (const auto& [key, merger] : m_chunks) model.parts.push_back(merger.Finish(name));
  }

 private:
  std::shared_ptr<Material> m_material;
  std::map<std::pair<int, int>, MeshMerger> m_chunks;  // ordered: the same parts every run
};

// A deterministic scatter for the small things; views never draw from the match's random stream.
struct Scatter {
  // The fixed seed makes each new Scatter repeat the same sequence.
  uint32_t state = 12345u;
  float Next() {
    // A linear congruential step; the unsigned multiplication wraps at 32 bits, which serves as
    // the modulus.
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in such a generator, and divides the remaining
    // 24 by 2^24. They fit a float exactly, so the largest result stays just below 1 and scaled
    // values can be cut to an index.
    return (state >> 8) * (1.0f / 16777216.0f);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

void RoundedSlab(ChunkedMerger& m, vec3 centre, vec3 size, float radius, Color c, vec3 euler = vec3(0.0f)) {
  m.Add(Mesh::RoundedBox(size, radius, 2), Pose(centre, euler), c);
}

// A road piece from a to b on the meadow (axis-aligned), with its lighter centre stripe.
void Road(ChunkedMerger& m, vec3 a, vec3 b) {
  const vec3 d = b - a;
  const bool alongX = std::abs(d.x) > std::abs(d.z);
  const float length = (alongX ? std::abs(d.x) : std::abs(d.z)) + k_ROAD_WIDTH;
  const vec3 centre = (a + b) * 0.5f;
  const vec3 size = alongX ? vec3(length, k_ROAD_HEIGHT, k_ROAD_WIDTH) : vec3(k_ROAD_WIDTH, k_ROAD_HEIGHT, length);
  RoundedSlab(m, centre + vec3(0, k_ROAD_HEIGHT * 0.5f, 0), size, 0.22f, Palette::k_ROAD);
  const vec3 stripe = alongX ? vec3(length - 1.2f, 0.08f, 0.45f) : vec3(0.45f, 0.08f, length - 1.2f);
  RoundedSlab(m, centre + vec3(0, k_ROAD_HEIGHT + 0.02f, 0), stripe, 0.04f, Palette::k_ROAD_STRIPE);
}

void RoundTree(ChunkedMerger& m, const Kit& k, vec3 at, float size, Color leaf) {
  m.Add(k.cylinder, Pose(at + vec3(0, 0.05f, 0), vec3(0), vec3(size * 2.6f, 0.1f, size * 2.6f)), Palette::k_MEADOW_DARK);
  m.Add(k.cylinder, Pose(at + vec3(0, size * 0.9f, 0), vec3(0), vec3(size * 0.45f, size * 1.8f, size * 0.45f)), Palette::k_TRUNK);
  m.Add(k.ball, Pose(at + vec3(0, size * 2.4f, 0), vec3(0), vec3(size * 2.2f, size * 2.0f, size * 2.2f)), leaf);
  m.Add(k.ball, Pose(at + vec3(size * 0.5f, size * 3.1f, -size * 0.2f), vec3(0), vec3(size * 1.2f)), leaf * 1.08f);
}

void PineTree(ChunkedMerger& m, const Kit& k, vec3 at, float size, Color leaf) {
  m.Add(k.cylinder, Pose(at + vec3(0, 0.05f, 0), vec3(0), vec3(size * 2.2f, 0.1f, size * 2.2f)), Palette::k_MEADOW_DARK);
  m.Add(k.cylinder, Pose(at + vec3(0, size * 0.6f, 0), vec3(0), vec3(size * 0.4f, size * 1.2f, size * 0.4f)), Palette::k_TRUNK);
  for (int i = 0; i < 3; ++i) {
    const float w = size * (2.0f - 0.45f * i);
    m.Add(k.cone, Pose(at + vec3(0, size * (1.7f + 1.0f * i), 0), vec3(0), vec3(w, size * 1.7f, w)), leaf * (1.0f + 0.06f * i));
  }
}

void Rocks(ChunkedMerger& m, const Kit& k, vec3 at, float size, Scatter& s) {
  const int n = 2 + static_cast<int>(s.Next() * 2.0f);
  for (int i = 0; i < n; ++i) {
    const vec3 off(s.Range(-1.0f, 1.0f) * size, 0.0f, s.Range(-1.0f, 1.0f) * size);
    const float r = size * s.Range(0.6f, 1.1f) * (i == 0 ? 1.3f : 1.0f);
    const Color c = i % 2 ? Palette::k_ROCK_DARK : Palette::k_ROCK;
    m.Add(k.rock, Pose(at + off + vec3(0, r * 0.3f, 0), vec3(s.Range(-10, 10), s.Range(0, 360), 0), vec3(r * 1.3f, r * 0.9f, r * 1.1f)), c);
  }
}

void Flowers(ChunkedMerger& m, const Kit& k, vec3 at, Scatter& s) {
  const Color colors[3] = {Palette::k_FLOWER_RED, Palette::k_FLOWER_YELLOW, Palette::k_FLOWER_WHITE};
  const Color c = colors[static_cast<int>(s.Next() * 3.0f) % 3];
  for (int i = 0; i < 7; ++i) {
    const vec3 p = at + vec3(s.Range(-1.4f, 1.4f), 0.25f, s.Range(-1.4f, 1.4f));
    m.Add(k.blossom, Pose(p, vec3(0), vec3(0.38f)), c);
  }
}

// A bush: three overlapping balls.
void Bush(ChunkedMerger& m, const Kit& k, vec3 at, float size, Color c) {
  m.Add(k.ball, Pose(at + vec3(0, size * 0.45f, 0), vec3(0), vec3(size * 1.3f, size, size * 1.2f)), c);
  m.Add(k.ball, Pose(at + vec3(size * 0.6f, size * 0.35f, size * 0.2f), vec3(0), vec3(size * 0.9f)), c * 1.07f);
  m.Add(k.ball, Pose(at + vec3(-size * 0.55f, size * 0.3f, -size * 0.15f), vec3(0), vec3(size * 0.8f)), c * 0.94f);
}

// Here `at` is the middle of the main ball, not a point on the ground.
void Cloud(MeshMerger& m, const Kit& k, vec3 at, float size) {
  m.Add(k.ball, Pose(at, vec3(0), vec3(size * 2.6f, size * 1.3f, size * 1.8f)), Color::White());
  m.Add(k.ball, Pose(at + vec3(size * 1.1f, size * 0.35f, 0.2f), vec3(0), vec3(size * 1.8f, size * 1.5f, size * 1.5f)), Color::White());
  m.Add(k.ball, Pose(at + vec3(-size * 1.2f, size * 0.1f, -0.2f), vec3(0), vec3(size * 1.6f, size * 1.1f, size * 1.3f)), Color::Hex(0xF4FAFF));
}

}  // namespace

ModelData BuildHomeBackdrop() {
  const Kit kit;
  Scatter scatter;
  auto matte = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  matte->SetFloat("_Glossiness", 0.08f);
  auto shiny = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  shiny->SetFloat("_Glossiness", 0.55f);
  auto soft = std::make_shared<Material>(ShaderKind::Lit, Color::White());  // clouds: lit softly, no highlight
  soft->SetFloat("_Glossiness", 0.0f);
  soft->SetColor("_EmissionColor", Color(0.18f, 0.2f, 0.22f));

  ChunkedMerger ground(matte);
  MeshMerger water(shiny), clouds(soft);
  const vec3 c(10.5f, 0.0f, 13.5f);  // the island's centre, below the camera's gaze

  // The island: meadow on a two-step soil base.
  // It reaches past the top of a portrait view and past both sides of a landscape one.
  const vec3 island = c + vec3(0, 0, 3.0f);
  RoundedSlab(ground, island + vec3(0, -1.0f, 0), vec3(k_ISLAND_WIDTH, 2.0f, 70), 1.0f, Palette::k_MEADOW);
  RoundedSlab(ground, island + vec3(0, -3.2f, 0), vec3(k_ISLAND_WIDTH - 1.5f, 3.0f, 68.5f), 1.2f, Palette::k_SOIL);
  RoundedSlab(ground, island + vec3(0, -5.6f, 0), vec3(k_ISLAND_WIDTH - 6.0f, 2.6f, 64), 1.2f, Palette::k_SOIL_DARK);
  // Soft patches of darker grass break up the meadow.
  for (int i = 0; i < 10; ++i) {
    const vec3 p = c + vec3(scatter.Range(-19, 19), 0.01f, scatter.Range(-26, 30));
    const float r = scatter.Range(2.5f, 5.0f);
    ground.Add(kit.cylinder, Pose(p, vec3(0), vec3(r * 2.0f, 0.03f, r * scatter.Range(1.2f, 2.0f))),
               Color::Lerp(Palette::k_MEADOW, Palette::k_MEADOW_DARK, 0.6f));
  }

  // Roads: the board's corridors — an outer loop, a cross through the middle.
  const float x0 = 0.0f, x1 = 21.0f, z0 = 0.0f, z1 = 27.0f, zm = 13.5f, xm = 10.5f;
  Road(ground, vec3(x0, 0, z0), vec3(x1, 0, z0));
  Road(ground, vec3(x0, 0, z1), vec3(x1, 0, z1));
  Road(ground, vec3(x0, 0, z0), vec3(x0, 0, z1));
  Road(ground, vec3(x1, 0, z0), vec3(x1, 0, z1));
  Road(ground, vec3(x0, 0, zm), vec3(x1, 0, zm));
  Road(ground, vec3(xm, 0, z0), vec3(xm, 0, zm));
  // Spurs leaving the island's edge, as if the board went on.
  Road(ground, vec3(x0, 0, z0 - 9.0f), vec3(x0, 0, z0));
  Road(ground, vec3(x1, 0, z1), vec3(x1, 0, z1 + 9.0f));

  // A bridge on slim poles across the upper half, with a ramp down at each end.
  const float zb = 20.5f, bx0 = 6.5f, bx1 = 14.5f, ramp = 5.0f;
  const float deckY = k_BRIDGE_HEIGHT - k_ROAD_HEIGHT * 0.5f;
  RoundedSlab(ground, vec3((bx0 + bx1) * 0.5f, deckY, zb), vec3(bx1 - bx0, k_ROAD_HEIGHT, k_ROAD_WIDTH), 0.2f, Palette::k_ROAD);
  RoundedSlab(ground, vec3((bx0 + bx1) * 0.5f, k_BRIDGE_HEIGHT + 0.02f, zb), vec3(bx1 - bx0 - 0.8f, 0.08f, 0.45f), 0.04f, Palette::k_ROAD_STRIPE);
  const float slope = glm::degrees(std::atan2(k_BRIDGE_HEIGHT, ramp));
  const float rampLen = std::sqrt(ramp * ramp + k_BRIDGE_HEIGHT * k_BRIDGE_HEIGHT) + 0.3f;
  RoundedSlab(ground, vec3(bx0 - ramp * 0.5f, deckY * 0.5f + 0.1f, zb), vec3(rampLen, k_ROAD_HEIGHT, k_ROAD_WIDTH), 0.2f, Palette::k_ROAD, vec3(0, 0, slope));
  RoundedSlab(ground, vec3(bx1 + ramp * 0.5f, deckY * 0.5f + 0.1f, zb), vec3(rampLen, k_ROAD_HEIGHT, k_ROAD_WIDTH), 0.2f, Palette::k_ROAD, vec3(0, 0, -slope));
  for (float x = bx0 + 0.8f; x <= bx1 - 0.7f; x += 2.3f) {
    for (float dz : {-0.8f, 0.8f}) {
      ground.Add(kit.cylinder, Pose(vec3(x, deckY * 0.5f - 0.1f, zb + dz), vec3(0), vec3(0.32f, deckY, 0.32f)), Palette::k_POLE);
    }
  }

  // Trees and rocks around the roads; a pond in the upper-left block.
  const vec3 roundTrees[] = {{-4.5f, 0, -4}, {-5.5f, 0, 6}, {-4, 0, 17}, {-6, 0, 27}, {26, 0, 1}, {27, 0, 11}, {25.5f, 0, 21},
                             {15.5f, 0, 6.5f}, {5, 0, 4.5f}, {17, 0, 33}, {3, 0, 32}, {-2, 0, 38}, {24, 0, -9}};
  const vec3 pineTrees[] = {{-6, 0, -11}, {-3, 0, -13}, {27, 0, 30}, {25, 0, 35}, {6.5f, 0, -6}, {15, 0, -5},
                            {-7, 0, 36}, {28, 0, -3}, {17.5f, 0, 9.5f}, {12.5f, 0, 36}};
  const Color leaves[3] = {Palette::k_LEAF_A, Palette::k_LEAF_B, Palette::k_LEAF_C};
  int n = 0;
  for (const vec3& p : roundTrees) RoundTree(ground, kit, p, scatter.Range(0.85f, 1.2f), leaves[n++ % 3]);
  for (const vec3& p : pineTrees) PineTree(ground, kit, p, scatter.Range(0.8f, 1.15f), leaves[n++ % 3]);
  for (const vec3& p : {vec3(-3, 0, 11), vec3(24, 0, 16), vec3(14, 0, 24.5f), vec3(8, 0, -10), vec3(19, 0, -12), vec3(-7, 0, 21)})
    Rocks(ground, kit, p, 0.9f, scatter);
  for (const vec3& p : {vec3(3.5f, 0, 9), vec3(17, 0, 17), vec3(-4, 0, 31), vec3(24, 0, 26), vec3(13, 0, 2.8f), vec3(7.5f, 0, 30)})
    Flowers(ground, kit, p, scatter);
  for (const vec3& p : {vec3(4, 0, -12), vec3(14, 0, -14.5f), vec3(22.5f, 0, -5), vec3(-3, 0, -7), vec3(26, 0, 40)})
    RoundTree(ground, kit, p, scatter.Range(0.9f, 1.15f), leaves[n++ % 3]);
  for (const vec3& p : {vec3(3.3f, 0, 2.8f), vec3(18.2f, 0, 2.5f), vec3(7.5f, 0, 11.2f), vec3(13.4f, 0, 16.2f), vec3(18, 0, 25),
                        vec3(-2.8f, 0, 2.5f), vec3(23.8f, 0, 8), vec3(2.6f, 0, -3.5f), vec3(-2.5f, 0, 24), vec3(11, 0, 30.5f)})
    Bush(ground, kit, p, scatter.Range(0.7f, 1.0f), leaves[n++ % 3] * 1.1f);
  // Grass tufts give the meadow some grain.
  for (int i = 0; i < 70; ++i) {
    const vec3 p = c + vec3(scatter.Range(-21, 21), 0.0f, scatter.Range(-28, 34));
    if (p.x > -1.5f && p.x < 22.5f && p.z > -1.5f && p.z < 28.5f && scatter.Next() < 0.6f) continue;  // fewer between roads
    ground.Add(kit.cone, Pose(p + vec3(0, 0.25f, 0), vec3(0), vec3(0.35f, 0.5f, 0.35f)), Palette::k_MEADOW_DARK * 0.95f);
  }
  water.Add(kit.cylinder, Pose(vec3(4.2f, 0.03f, 17.2f), vec3(0), vec3(4.6f, 0.06f, 3.4f)), Palette::k_WATER);
  ground.Add(kit.cylinder, Pose(vec3(4.2f, 0.02f, 17.2f), vec3(0), vec3(5.4f, 0.04f, 4.2f)), Palette::k_ROAD_SIDE);

  // Dynamite in the lower-right block: three red sticks and a dark fuse.
  for (int i = 0; i < 3; ++i) {
    const vec3 p(16.3f + 0.5f * i, 0.7f, 9.5f + (i == 1 ? 0.4f : 0.0f));
    ground.Add(kit.cylinder, Pose(p, vec3(0), vec3(0.45f, 1.4f, 0.45f)), Palette::k_DYNAMITE);
  }
  ground.Add(kit.cylinder, Pose(vec3(16.8f, 1.6f, 9.6f), vec3(0, 0, 20), vec3(0.08f, 0.6f, 0.08f)), Color::Hex(0x3A302A));

  // The wings a landscape window shows beside the board: woods thinning out towards the edges.
  for (int i = 0; i < 90; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const vec3 p = c + vec3(side * scatter.Range(24.0f, k_ISLAND_WIDTH * 0.5f - 3.0f), 0.0f, scatter.Range(-24, 34));
    const float kind = scatter.Next();
    if (kind < 0.4f) RoundTree(ground, kit, p, scatter.Range(0.85f, 1.25f), leaves[n++ % 3]);
    else if (kind < 0.65f) PineTree(ground, kit, p, scatter.Range(0.8f, 1.2f), leaves[n++ % 3]);
    else if (kind < 0.8f) Bush(ground, kit, p, scatter.Range(0.7f, 1.0f), leaves[n++ % 3] * 1.1f);
    else if (kind < 0.9f) Rocks(ground, kit, p, 0.9f, scatter);
    else Flowers(ground, kit, p, scatter);
  }
  for (int i = 0; i < 8; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const vec3 p = c + vec3(side * scatter.Range(26.0f, 60.0f), 0.01f, scatter.Range(-22, 32));
    const float r = scatter.Range(3.0f, 6.0f);
    ground.Add(kit.cylinder, Pose(p, vec3(0), vec3(r * 2.0f, 0.03f, r * scatter.Range(1.2f, 2.0f))),
               Color::Lerp(Palette::k_MEADOW, Palette::k_MEADOW_DARK, 0.6f));
  }

  // Clouds framing the view, high enough not to hide the roads.
  for (const auto& [p, s] : {std::pair{vec3(-9, 9, 2), 1.6f}, std::pair{vec3(31, 11, 20), 1.9f}, std::pair{vec3(-7, 10, 30), 1.4f},
                             std::pair{vec3(29, 8, -8), 1.3f}})
    Cloud(clouds, kit, p, s);

  ModelData model;
  ground.Finish("Island", model);
  model.parts.push_back(water.Finish("Pond"));
  ModelPart cloudPart = clouds.Finish("Clouds");
  cloudPart.castShadows = false;
  model.parts.push_back(cloudPart);

  // Floating items over the roads: separate parts so they can spin and bob.
  const std::pair<vec3, Color> items[] = {{vec3(xm, 1.9f, 6.5f), Palette::k_ITEM_BOOST},
                                          {vec3(x1, 1.9f, 20.0f), Palette::k_ITEM_SUPER},
                                          {vec3(x0, 1.9f, 24.0f), Palette::k_ITEM_SHIELD}};
  int index = 0;
  for (const auto& [p, color] : items) {
    auto gem = std::make_shared<Material>(ShaderKind::Lit, color);
    gem->SetFloat("_Glossiness", 0.7f);
    gem->SetColor("_EmissionColor", color * 0.25f);
    ModelPart item{"Item_" + std::to_string(index), std::make_shared<Mesh>(Mesh::RoundedBox(vec3(1.1f), 0.3f, 3)), gem, p,
                   EulerDegrees(vec3(35, 45, 0))};
    model.parts.push_back(item);
    auto ringMat = std::make_shared<Material>(ShaderKind::Unlit, color.WithAlpha(0.85f));
    ModelPart ring{"ItemRing_" + std::to_string(index), std::make_shared<Mesh>(Mesh::Cylinder(0.9f, 0.05f, 24)), ringMat,
                   vec3(p.x, k_ROAD_HEIGHT + 0.06f, p.z)};
    ring.castShadows = false;
    model.parts.push_back(ring);
    ++index;
  }
  return model;
}

}  // namespace gf
