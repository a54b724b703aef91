// The board scenery of the four stage themes, built from primitives: floor panels (a soil or ice
// body under a lighter top with an inset, so the 13 × 7 grid reads), the themes' 1 × 1 and 2 × 2
// obstacles, the dynamite prop, the crown and the name board.
//
// Obstacle footprints: a 1 × 1 model stands on 3 × 1 cells (3 × 3 world units), a 2 × 2 on 6 × 2
// cells (6 × 6); models stay inside about 80 % of that so neighbouring roads stay clear, and low
// enough (under 3.5 units) that they never hide a character from the match camera.
#include "assets/StageModels.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/Landscape.h"
#include "assets/ModelData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "match/PlayerSignboardController.h"
#include "match/scenery/DynamiteController.h"
#include "match/scenery/FloorController.h"
#include "match/scenery/StageScenery.h"

namespace gf {
namespace {

using glm::vec3;

struct Kit {
  Mesh ball = Mesh::Sphere(0.5f, 14, 9);
  Mesh cone = Mesh::Cone(0.5f, 1.0f, 10);
  Mesh cone6 = Mesh::Cone(0.5f, 1.0f, 6);
  Mesh cylinder = Mesh::Cylinder(0.5f, 1.0f, 12);
  Mesh capsule = Mesh::Capsule(0.5f, 2.0f, 10, 4);
  Mesh box = Mesh::RoundedBox(vec3(1.0f), 0.12f, 2);
  Mesh sharpBox = Mesh::Box(vec3(1.0f));
};
// The kit of the model being built: the full one, or while an obstacle's low detail is built
// (drawn small on the board and into the shadow map), the same shapes with fewer segments.
const Kit* s_kit = nullptr;
const Kit& K() {
  static const Kit kit;
  return s_kit ? *s_kit : kit;
}
const Kit& LowKit() {
  static const Kit kit = [] {
    Kit k;
    k.ball = Mesh::Sphere(0.5f, 10, 7);
    k.cone = Mesh::Cone(0.5f, 1.0f, 8);
    k.cylinder = Mesh::Cylinder(0.5f, 1.0f, 10);
    k.capsule = Mesh::Capsule(0.5f, 2.0f, 8, 3);
    k.box = Mesh::RoundedBox(vec3(1.0f), 0.12f, 1);
    return k;
  }();
  return kit;
}

std::shared_ptr<Material> Lit(float gloss = 0.15f, Color emission = Color::Black()) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  m->SetFloat("_Glossiness", gloss);
  if (emission.r > 0 || emission.g > 0 || emission.b > 0) m->SetColor("_EmissionColor", emission);
  return m;
}

// A model of one or two merged parts: the lit body and, when used, a glowing part.
struct Builder {
  MeshMerger body{Lit()};
  std::unique_ptr<MeshMerger> glow;
  void Add(const Mesh& mesh, const glm::mat4& pose, Color c) { body.Add(mesh, pose, c); }
  void Glow(const Mesh& mesh, const glm::mat4& pose, Color c) {
    if (!glow) {
      // Unlit, so it stays bright whatever the light: neon and lamps.
      glow = std::make_unique<MeshMerger>(std::make_shared<Material>(ShaderKind::Unlit, Color::White()));
    }
    glow->Add(mesh, pose, c);
  }
  ModelData Finish() const {
    ModelData model;
    model.parts.push_back(body.Finish("Body"));
    if (glow) {
      ModelPart part = glow->Finish("Glow");
      part.castShadows = false;
      model.parts.push_back(part);
    }
    return model;
  }
};

// ---- Themes ---------------------------------------------------------------------------------------

struct ThemeLook {
  Color panelTop, panelInset, panelSide;
};

// 1 meadow, 2 desert, 3 snow, 4 night city. Each floor is kept well apart from its theme's road
// colour (Road_Stage<n>) so the corridors read at phone size.
constexpr std::array<ThemeLook, 4> k_THEMES = {{
    {Color::Hex(0x7CC766), Color::Hex(0x8BD273), Color::Hex(0x8A6140)},
    {Color::Hex(0xEBCB8B), Color::Hex(0xF2D79E), Color::Hex(0xC08A52)},
    {Color::Hex(0xE6EEF7), Color::Hex(0xF4F8FD), Color::Hex(0x9FB5CF)},
    {Color::Hex(0x262B45), Color::Hex(0x2F3554), Color::Hex(0x141727)},
}};

// ---- Floor ----------------------------------------------------------------------------------------

// The unit slab under a panel root scaled (5, 10, 9): top face at +0.5, a lighter face framed by
// a border in the top colour that marks the grid (panels touch: a gap would show their dark sides
// as black seams). The top goes first and every layer covers a different part of the face, so each
// pixel of the floor is shaded once: the software renderer pays for every layer drawn over another.
std::shared_ptr<Mesh> PanelSlab(const ThemeLook& look) {
  auto mesh = std::make_shared<Mesh>();
  constexpr float k_BORDER_X = 0.03f, k_BORDER_Z = 0.02f;  // of the panel's extent
  mesh->Append(K().sharpBox, Pose({0, 0.494f, 0}, {0, 0, 0}, {1.0f - 2 * k_BORDER_X, 0.012f, 1.0f - 2 * k_BORDER_Z}),
               look.panelInset);
  for (int side = -1; side <= 1; side += 2) {
    mesh->Append(K().sharpBox, Pose({side * (0.5f - k_BORDER_X * 0.5f), 0.494f, 0}, {0, 0, 0}, {k_BORDER_X, 0.012f, 1.0f}),
                 look.panelTop);
    mesh->Append(K().sharpBox,
                 Pose({0, 0.494f, side * (0.5f - k_BORDER_Z * 0.5f)}, {0, 0, 0}, {1.0f - 2 * k_BORDER_X, 0.012f, k_BORDER_Z}),
                 look.panelTop);
  }
  // The body's top lies under the face, so drawn last it is hidden before it is shaded.
  mesh->Append(K().sharpBox, Pose({0, -0.006f, 0}, {0, 0, 0}, {1.0f, 0.988f, 1.0f}), look.panelSide);
  return mesh;
}

TemplateRef PanelTemplate(const std::string& name, std::shared_ptr<Mesh> slab, std::shared_ptr<Material> material) {
  return MakeTemplate(name, [slab, material](GameObject& root) {
    root.GetTransform().SetLocalScale({FloorController::k_panelSizeX, 1.0f, FloorController::k_panelSizeY});
    GameObject* child = GameObject::Create("Slab", &root.GetTransform());
    auto* r = child->AddComponent<MeshRenderer>(slab, material);
    r->m_castShadows = false;
  });
}

void RegisterFloor(int theme) {
  const ThemeLook& look = k_THEMES[theme - 1];
  auto slab = PanelSlab(look);
  auto material = Lit(theme == 3 ? 0.3f : 0.05f);
  // Every position shares the slab; the corner and side templates differ only in how SetSize
  // stretches them.
  const std::array<TemplateRef, 9> panels = {
      PanelTemplate("Inner", slab, material),  PanelTemplate("SideL", slab, material),
      PanelTemplate("SideR", slab, material),  PanelTemplate("SideB", slab, material),
      PanelTemplate("SideT", slab, material),  PanelTemplate("CornerLB", slab, material),
      PanelTemplate("CornerLT", slab, material), PanelTemplate("CornerRB", slab, material),
      PanelTemplate("CornerRT", slab, material)};
  auto crackMesh = std::make_shared<Mesh>();
  // Placed 4.5 above the sinking panel's centre: lowered so its top is the floor's top.
  crackMesh->Append(K().sharpBox, Pose({0, -4.0f, 0}, {0, 0, 0}, {0.15f, 9.0f, 9.0f}), look.panelSide * 0.7f);
  const TemplateRef crack = MakeTemplate("CrackField", [crackMesh, material](GameObject& root) {
    root.AddComponent<MeshRenderer>(crackMesh, material)->m_castShadows = false;
  });
  Resources::AddTemplate(std::string(StageScenery::k_STAGE_PATH) + std::to_string(theme) + "/Floor",
                         [panels, crack](GameObject& root) {
                           auto* floor = root.AddComponent<FloorController>();
                           floor->m_innerPrefab = panels[0];
                           floor->m_sideLPrefab = panels[1];
                           floor->m_sideRPrefab = panels[2];
                           floor->m_sideBPrefab = panels[3];
                           floor->m_sideTPrefab = panels[4];
                           floor->m_cornerLBPrefab = panels[5];
                           floor->m_cornerLTPrefab = panels[6];
                           floor->m_cornerRBPrefab = panels[7];
                           floor->m_cornerRTPrefab = panels[8];
                           floor->m_crackFieldPrefab = crack;
                         });
}

// ---- Obstacles ------------------------------------------------------------------------------------

void RoundTree(Builder& b, vec3 at, float size) {
  const Kit& k = K();
  b.Add(k.cylinder, Pose(at + vec3(0, 0.55f * size, 0), {0, 0, 0}, {0.28f * size, 1.1f * size, 0.28f * size}),
        Color::Hex(0x9A6642));
  b.Add(k.ball, Pose(at + vec3(0, 1.55f * size, 0), {0, 0, 0}, vec3(1.45f * size)), Color::Hex(0x4FB062));
  b.Add(k.ball, Pose(at + vec3(0.35f * size, 1.95f * size, 0.2f * size), {0, 0, 0}, vec3(0.95f * size)),
        Color::Hex(0x69C770));
  b.Add(k.ball, Pose(at + vec3(-0.3f * size, 1.85f * size, -0.25f * size), {0, 0, 0}, vec3(0.85f * size)),
        Color::Hex(0x3E9C5A));
}

void Rock(Builder& b, vec3 at, float size, Color c) {
  const Kit& k = K();
  b.Add(k.ball, Pose(at + vec3(0, 0.3f * size, 0), {10, 30, 8}, {1.2f * size, 0.8f * size, 1.0f * size}), c);
  b.Add(k.ball, Pose(at + vec3(0.5f * size, 0.2f * size, 0.35f * size), {0, 70, 12}, {0.7f * size, 0.5f * size, 0.6f * size}),
        c * 0.88f);
}

void Pine(Builder& b, vec3 at, float size, bool snowy) {
  const Kit& k = K();
  b.Add(k.cylinder, Pose(at + vec3(0, 0.3f * size, 0), {0, 0, 0}, {0.25f * size, 0.6f * size, 0.25f * size}),
        Color::Hex(0x7A5234));
  const Color green = Color::Hex(0x2F7D55), snow = Color::Hex(0xF7FBFF);
  for (int i = 0; i < 3; ++i) {
    const float y = (0.85f + 0.6f * i) * size, r = (1.3f - 0.32f * i) * size;
    b.Add(k.cone, Pose(at + vec3(0, y, 0), {0, 0, 0}, {r, 0.95f * size, r}), green * (1.0f + 0.08f * i));
    if (snowy) b.Add(k.cone, Pose(at + vec3(0, y + 0.28f * size, 0), {0, 0, 0}, {r * 0.55f, 0.42f * size, r * 0.55f}), snow);
  }
}

void Cactus(Builder& b, vec3 at, float size) {
  const Kit& k = K();
  const Color green = Color::Hex(0x4E9A4A);
  b.Add(k.capsule, Pose(at + vec3(0, 1.1f * size, 0), {0, 0, 0}, {0.42f * size, 1.1f * size, 0.42f * size}), green);
  b.Add(k.capsule, Pose(at + vec3(0.42f * size, 1.1f * size, 0), {0, 0, -90}, {0.22f * size, 0.3f * size, 0.22f * size}), green);
  b.Add(k.capsule, Pose(at + vec3(0.62f * size, 1.45f * size, 0), {0, 0, 0}, {0.22f * size, 0.4f * size, 0.22f * size}), green);
  b.Add(k.capsule, Pose(at + vec3(-0.4f * size, 0.85f * size, 0), {0, 0, 90}, {0.2f * size, 0.28f * size, 0.2f * size}), green);
  b.Add(k.capsule, Pose(at + vec3(-0.58f * size, 1.15f * size, 0), {0, 0, 0}, {0.2f * size, 0.32f * size, 0.2f * size}), green);
  b.Add(k.ball, Pose(at + vec3(0, 2.25f * size, 0), {0, 0, 0}, vec3(0.22f * size)), Color::Hex(0xFF7E9D));
}

void IceBlock(Builder& b, vec3 at, float size, float yaw) {
  b.Add(K().box, Pose(at + vec3(0, 0.5f * size, 0), {0, yaw, 6}, {1.1f * size, 1.0f * size, 0.95f * size}), Color::Hex(0x8FD3F2));
  b.Add(K().box, Pose(at + vec3(0.05f * size, 1.02f * size, 0), {0, yaw, 6}, {0.9f * size, 0.06f * size, 0.8f * size}),
        Color::Hex(0xE4F6FF));
}

void Lamp(Builder& b, vec3 at, Color light) {
  const Kit& k = K();
  const Color metal = Color::Hex(0x3A3F55);
  b.Add(k.cylinder, Pose(at + vec3(0, 0.12f, 0), {0, 0, 0}, {0.5f, 0.24f, 0.5f}), metal);
  b.Add(k.cylinder, Pose(at + vec3(0, 1.45f, 0), {0, 0, 0}, {0.14f, 2.7f, 0.14f}), metal);
  b.Add(k.box, Pose(at + vec3(0.3f, 2.8f, 0), {0, 0, 0}, {0.8f, 0.14f, 0.3f}), metal);
  b.Glow(k.ball, Pose(at + vec3(0.55f, 2.68f, 0), {0, 0, 0}, {0.42f, 0.22f, 0.32f}), light);
  // The pool of light on the ground.
  b.Glow(k.cylinder, Pose(at + vec3(0.55f, 0.02f, 0), {0, 0, 0}, {1.6f, 0.02f, 1.6f}), light * 0.5f);
}

void NeonBlock(Builder& b, vec3 at, vec3 size, Color neon) {
  const Kit& k = K();
  b.Add(k.box, Pose(at + vec3(0, size.y * 0.5f, 0), {0, 0, 0}, size), Color::Hex(0x505A82));
  // A glowing frame round the roof, a band lower down and a stripe up one face.
  for (int side = -1; side <= 1; side += 2) {
    b.Glow(k.sharpBox, Pose(at + vec3(side * size.x * 0.5f, size.y, 0), {0, 0, 0}, {0.14f, 0.14f, size.z * 1.02f}), neon);
    b.Glow(k.sharpBox, Pose(at + vec3(0, size.y, side * size.z * 0.5f), {0, 0, 0}, {size.x * 1.02f, 0.14f, 0.14f}), neon);
  }
  b.Glow(k.sharpBox, Pose(at + vec3(0, size.y * 0.45f, 0), {0, 0, 0}, {size.x * 1.02f, 0.1f, size.z * 1.02f}), neon * 0.8f);
  b.Glow(k.sharpBox, Pose(at + vec3(size.x * 0.25f, size.y * 0.5f, size.z * 0.51f), {0, 0, 0}, {0.16f, size.y * 0.8f, 0.03f}), neon);
}

using ModelFn = std::function<void(Builder&)>;

// Per theme: the 1 × 1 models, then the 2 × 2 ones.
struct ThemeObstacles {
  std::vector<ModelFn> small, large;
};

ThemeObstacles Obstacles(int theme) {
  const Color rock = Color::Hex(0xB3B1BE);
  switch (theme) {
    case 1:
      return {{[](Builder& b) { RoundTree(b, {0, 0, 0}, 0.9f); },
               [rock](Builder& b) { Rock(b, {0, 0, 0}, 1.1f, rock); },
               [](Builder& b) {
                 b.Add(K().ball, Pose({0, 0.35f, 0}, {0, 0, 0}, {1.6f, 0.8f, 1.3f}), Color::Hex(0x5DBB5F));
                 for (int i = 0; i < 5; ++i)
                   b.Add(K().ball, Pose({0.55f * std::cos(i * 1.26f), 0.72f, 0.45f * std::sin(i * 1.26f)}, {0, 0, 0}, vec3(0.2f)),
                         i % 2 ? Color::Hex(0xFF6F7D) : Color::Hex(0xFFD75E));
               }},
              {[](Builder& b) {
                 RoundTree(b, {-1.2f, 0, -0.8f}, 1.15f);
                 RoundTree(b, {1.1f, 0, -0.4f}, 0.95f);
                 RoundTree(b, {0.0f, 0, 1.2f}, 0.8f);
               },
               [rock](Builder& b) {
                 Rock(b, {-0.6f, 0, 0}, 2.2f, rock);
                 Rock(b, {1.4f, 0, 1.0f}, 1.0f, Color::Hex(0x9593A3));
                 b.Add(K().ball, Pose({-0.6f, 1.1f, -0.2f}, {0, 0, 0}, {1.2f, 0.3f, 1.0f}), Color::Hex(0x6DBA5E));
               }}};
    case 2:
      return {{[](Builder& b) { Cactus(b, {0, 0, 0}, 0.95f); },
               [](Builder& b) {
                 b.Add(K().ball, Pose({0, 0.4f, 0}, {0, 0, 0}, {0.9f, 0.8f, 0.9f}), Color::Hex(0x5FA653));
                 b.Add(K().ball, Pose({0, 0.85f, 0}, {0, 0, 0}, vec3(0.25f)), Color::Hex(0xFFD75E));
                 Rock(b, {0.8f, 0, 0.5f}, 0.7f, Color::Hex(0xC98B5B));
               }},
              {[](Builder& b) {
                 // A mesa: layered red rock with a flat top.
                 const Color layers[3] = {Color::Hex(0xC8643C), Color::Hex(0xD9804F), Color::Hex(0xB85634)};
                 for (int i = 0; i < 3; ++i)
                   b.Add(K().box, Pose({0.1f * i, 0.45f + 0.8f * i, 0.05f * i}, {0, 8.0f * i, 0}, {4.4f - 0.7f * i, 0.85f, 3.8f - 0.6f * i}),
                         layers[i]);
                 Rock(b, {2.1f, 0, 1.6f}, 0.8f, Color::Hex(0xC98B5B));
               },
               [](Builder& b) {
                 Cactus(b, {-1.2f, 0, -0.6f}, 1.2f);
                 Cactus(b, {1.2f, 0, 0.8f}, 0.85f);
                 Rock(b, {0.6f, 0, -1.4f}, 1.1f, Color::Hex(0xC98B5B));
               }}};
    case 3:
      return {{[](Builder& b) { Pine(b, {0, 0, 0}, 0.95f, true); },
               [](Builder& b) { IceBlock(b, {0, 0, 0}, 1.3f, 20.0f); }},
              {[](Builder& b) {
                 Pine(b, {-1.3f, 0, -0.9f}, 1.2f, true);
                 Pine(b, {1.2f, 0, -0.3f}, 1.0f, true);
                 Pine(b, {-0.1f, 0, 1.4f}, 0.85f, true);
               },
               [](Builder& b) {
                 IceBlock(b, {-0.7f, 0, -0.3f}, 2.2f, 15.0f);
                 IceBlock(b, {1.5f, 0, 1.2f}, 1.2f, -25.0f);
                 IceBlock(b, {1.3f, 0, -1.5f}, 0.9f, 40.0f);
               }}};
    default:
      return {{[](Builder& b) { Lamp(b, {0, 0, 0}, Color::Hex(0xFFE08A)); },
               [](Builder& b) { NeonBlock(b, {0, 0, 0}, {1.8f, 1.6f, 1.8f}, Color::Hex(0xFF4FD8)); }},
              {[](Builder& b) {
                 // A low block of the city with lit windows.
                 NeonBlock(b, {0, 0, 0}, {4.2f, 2.6f, 3.8f}, Color::Hex(0x4FF0FF));
                 for (int i = 0; i < 4; ++i)
                   b.Glow(K().sharpBox, Pose({-1.5f + i, 1.3f, 1.92f}, {0, 0, 0}, {0.5f, 0.6f, 0.02f}), Color::Hex(0xFFE9A8));
               },
               [](Builder& b) {
                 NeonBlock(b, {-0.8f, 0, -0.5f}, {2.4f, 2.0f, 2.4f}, Color::Hex(0xFF4FD8));
                 Lamp(b, {1.8f, 0, 1.4f}, Color::Hex(0x9DF7FF));
               }}};
  }
}

void RegisterObstacles(int theme) {
  const ThemeObstacles set = Obstacles(theme);
  const std::string base = std::string(StageScenery::k_STAGE_PATH) + std::to_string(theme) + "/";
  // Modelled in a unit that reads well in the menus; drawn larger on the board.
  auto add = [&](const std::vector<ModelFn>& list, const std::string& folder, float scale) {
    for (size_t i = 0; i < list.size(); ++i) {
      Builder b;
      list[i](b);
      auto model = std::make_shared<ModelData>(b.Finish());
      Builder low;
      s_kit = &LowKit();
      list[i](low);
      s_kit = nullptr;
      const ModelData lowModel = low.Finish();
      for (size_t p = 0; p < model->parts.size() && p < lowModel.parts.size(); ++p)
        model->parts[p].mesh->lowDetail = lowModel.parts[p].mesh;
      for (ModelPart& part : model->parts) part.scale = vec3(scale);
      AddModelTemplate(base + folder + std::to_string(i + 1), model);
    }
  };
  add(set.small, "1x1/", 1.35f);
  add(set.large, "2x2/", 1.12f);
}

// ---- Dynamite, crown, name board ------------------------------------------------------------------

ModelData BuildDynamite() {
  const Kit& k = K();
  Builder b;
  // Placed at the cell's corner; the bundle stands at the cell's centre, drawn half again as large
  // as modelled so it reads beside the roads.
  constexpr float S = 1.5f;
  const vec3 c{0.5f, 0.0f, 1.5f};
  auto at = [&](vec3 offset, vec3 euler, vec3 size) { return Pose(c + offset * S, euler, size * S); };
  const Color red = Color::Hex(0xE0352B), band = Color::Hex(0xF2D27A), fuse = Color::Hex(0x3A2E26);
  for (int i = 0; i < 3; ++i) {
    const vec3 stick(0.2f * std::cos(i * 2.094f), 0.45f, 0.2f * std::sin(i * 2.094f));
    b.Add(k.cylinder, at(stick, {0, 0, 0}, {0.26f, 0.9f, 0.26f}), red);
    b.Add(k.cylinder, at(stick + vec3(0, 0.46f, 0), {0, 0, 0}, {0.2f, 0.03f, 0.2f}), Color::Hex(0xF7E7C6));
  }
  b.Add(k.cylinder, at({0, 0.45f, 0}, {0, 0, 0}, {0.68f, 0.14f, 0.68f}), band);
  // The fuse curls up out of the middle, its tip glowing.
  b.Add(k.cylinder, at({0.04f, 1.0f, 0}, {0, 0, -20}, {0.05f, 0.25f, 0.05f}), fuse);
  b.Add(k.cylinder, at({0.13f, 1.16f, 0}, {0, 0, -55}, {0.05f, 0.16f, 0.05f}), fuse);
  b.Glow(k.ball, at({0.2f, 1.22f, 0}, {0, 0, 0}, vec3(0.14f)), Color::Hex(0xFFD54A));
  return b.Finish();
}

ModelData BuildCrown() {
  const Kit& k = K();
  Builder b;
  const Color gold = Color::Hex(0xFFC83D);
  b.Add(k.cylinder, Pose({0, 0.15f, 0}, {0, 0, 0}, {0.9f, 0.3f, 0.9f}), gold);
  for (int i = 0; i < 5; ++i) {
    const float a = i * 1.2566f;
    b.Add(k.cone6, Pose({0.38f * std::cos(a), 0.5f, 0.38f * std::sin(a)}, {0, 0, 0}, {0.26f, 0.45f, 0.26f}), gold);
    b.Add(k.ball, Pose({0.46f * std::cos(a), 0.15f, 0.46f * std::sin(a)}, {0, 0, 0}, vec3(0.13f)),
          i % 2 ? Color::Hex(0x4FC3FF) : Color::Hex(0xE8483F));
  }
  return b.Finish();
}

// A flat ring on the ground, drawn unlit so it is as bright on snow as on the night floor.
ModelData BuildLocalRing() {
  auto material = std::make_shared<Material>(ShaderKind::Unlit, Color::White());
  MeshMerger m(material);
  constexpr int k_SEGMENTS = 28;
  constexpr float k_RADIUS = 1.15f;
  const Mesh segment = Mesh::Box({0.3f, 0.04f, 0.2f});
  for (int i = 0; i < k_SEGMENTS; ++i) {
    const float a = i * 6.2831853f / k_SEGMENTS;
    const float deg = -a * 57.29578f;
    m.Add(segment, Pose({k_RADIUS * std::cos(a), 0.0f, k_RADIUS * std::sin(a)}, {0, deg + 90.0f, 0}, {1.0f, 1.0f, 1.0f}),
          PlayerSignboardController::k_LOCAL_TEXT_COLOR);
    m.Add(segment, Pose({(k_RADIUS + 0.17f) * std::cos(a), -0.005f, (k_RADIUS + 0.17f) * std::sin(a)}, {0, deg + 90.0f, 0},
                        {1.1f, 1.0f, 0.7f}),
          PlayerSignboardController::k_LOCAL_OUTLINE_COLOR);
  }
  ModelData model;
  ModelPart part = m.Finish("Ring");
  part.position = {0, 0.04f, 0};
  part.castShadows = false;
  model.parts.push_back(part);
  return model;
}

}  // namespace

void RegisterStageAssets() {
  for (int theme = 1; theme <= 4; ++theme) {
    RegisterFloor(theme);
    RegisterObstacles(theme);
    RegisterLandscape(theme);
  }
  AddModelTemplate(StageScenery::k_DYNAMITE_PATH, std::make_shared<ModelData>(BuildDynamite()),
           [](GameObject& root) { root.AddComponent<DynamiteController>(); });

  auto crown = std::make_shared<ModelData>(BuildCrown());
  auto ring = std::make_shared<ModelData>(BuildLocalRing());
  const TemplateRef crownTemplate = MakeTemplate("Crown", [crown](GameObject& root) {
    BuildModel(root, *crown);
    root.GetTransform().SetLocalPosition({0.0f, 0.75f, 0.0f});
  });
  const TemplateRef ringTemplate = MakeTemplate("LocalRing", [ring](GameObject& root) { BuildModel(root, *ring); });
  Resources::AddTemplate(PlayerSignboardController::k_PREFAB_PATH, [crownTemplate, ringTemplate](GameObject& root) {
    // Above the head of the tallest character (the giraffe), in the character's space.
    root.GetTransform().SetLocalPosition({0.0f, 4.3f, 0.0f});
    GameObject* name = GameObject::Create("Name", &root.GetTransform());
    auto* text = name->AddComponent<WorldText>();
    text->SetHeight(1.2f);
    text->SetColors(PlayerSignboardController::k_TEXT_COLOR, PlayerSignboardController::k_OUTLINE_COLOR);
    auto* board = root.AddComponent<PlayerSignboardController>();
    board->m_textMeshPro = text;
    board->m_crownPrefab = crownTemplate;
    board->m_localRingPrefab = ringTemplate;
  });
}

}  // namespace gf
