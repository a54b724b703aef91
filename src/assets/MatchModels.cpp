// The match's procedural models: the fifteen characters (Characters.cpp), bullets, the seven
// items, road pieces and poles with the four themes' materials, and the local player's turn arrow.
#include "assets/MatchModels.h"

#include <array>
#include <cmath>
#include <string>

#include "assets/Characters.h"
#include "assets/ModelData.h"
#include "assets/StageModels.h"
#include "ui/Palette.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "assets/EffectModels.h"
#include "engine/render/ParticleSystem.h"
#include "match/FieldObjectControllers.h"
#include "match/FieldSpace.h"
#include "match/GameFieldController.h"
#include "profile/BulletData.h"
#include "profile/SkinData.h"

namespace gf {
namespace {

using glm::vec3;

const Primitives& K() { return Primitives::Get(); }

std::shared_ptr<Material> Lit(Color c = Color::White(), float gloss = 0.25f) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// Items bob gently above their base ring; the field view owns the root's pose, so the bob moves the
// model part below it.
class ItemBob : public Component {
 public:
  static constexpr float k_AMPLITUDE = 0.12f;  // world units
  static constexpr float k_SPEED = 3.0f;       // radians per second

 protected:
  void Start() override { m_base = GetTransform().LocalPosition(); }
  void Update() override {
    m_phase += static_cast<float>(Time::DeltaTime()) * k_SPEED;
    GetTransform().SetLocalPosition(m_base + vec3(0.0f, k_AMPLITUDE * std::sin(m_phase), 0.0f));
  }

 private:
  vec3 m_base{0.0f};
  float m_phase = 0.0f;
};

// ---- Bullets --------------------------------------------------------------------------------------

ModelData BuildBullet(Color core, Color glow, float size) {
  ModelData model;
  auto material = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  material->SetColor("_EmissionColor", glow * 0.9f);
  MeshMerger m(material);
  m.Add(K().ball, Pose({0, 0, 0}, {0, 0, 0}, vec3(size)), core);
  // A short tapering trail behind (the bullet flies along +z).
  m.Add(K().cone, Pose({0, 0, -size * 1.1f}, {-90, 0, 0}, {size * 0.7f, size * 1.6f, size * 0.7f}), glow);
  ModelPart part = m.Finish("Bullet");
  part.castShadows = false;
  model.parts.push_back(part);
  return model;
}

// ---- Items ----------------------------------------------------------------------------------------

ModelData BuildItem(int type) {
  const Primitives& k = K();
  static const std::array<Color, 7> k_COLORS = {Palette::k_ITEM_BOOST, Palette::k_ITEM_SUPER, Palette::k_ITEM_SHIELD,
                                                Color::Hex(0x54D6A8), Color::Hex(0xE8483F), Color::Hex(0xFFD43B),
                                                Color::Hex(0xFF7EB6)};
  const Color c = k_COLORS[type];
  auto material = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  material->SetColor("_EmissionColor", c * 0.35f);
  MeshMerger m(material);
  // The coloured base ring of its kind.
  m.Add(k.cylinder, Pose({0, -0.35f, 0}, {0, 0, 0}, {1.1f, 0.06f, 1.1f}), c * 0.8f);
  m.Add(k.cylinder, Pose({0, -0.33f, 0}, {0, 0, 0}, {0.85f, 0.07f, 0.85f}), Color::White() * 0.95f);
  switch (type) {
    case 0:  // BOOST: two chevrons pointing ahead
      for (int i = 0; i < 2; ++i) {
        m.Add(k.box, Pose({-0.14f, 0.2f, 0.1f * i - 0.15f + 0.2f * i}, {0, 45, 0}, {0.12f, 0.14f, 0.45f}), c);
        m.Add(k.box, Pose({0.14f, 0.2f, 0.1f * i - 0.15f + 0.2f * i}, {0, -45, 0}, {0.12f, 0.14f, 0.45f}), c);
      }
      break;
    case 1:  // SUPER_ATTACK: a spiky star
      m.Add(k.ball, Pose({0, 0.25f, 0}, {0, 0, 0}, vec3(0.4f)), c);
      for (int i = 0; i < 6; ++i)
        m.Add(k.cone, Pose({0.3f * std::cos(i * 1.047f), 0.25f, 0.3f * std::sin(i * 1.047f)}, {0, -60.0f * i, -90}, {0.16f, 0.3f, 0.16f}), c * 1.1f);
      break;
    case 2:  // INVINCIBLE: a shield
      m.Add(k.ball, Pose({0, 0.25f, 0}, {0, 0, 0}, {0.62f, 0.7f, 0.2f}), c);
      m.Add(k.ball, Pose({0, 0.27f, 0.06f}, {0, 0, 0}, {0.36f, 0.42f, 0.12f}), Color::White());
      break;
    case 3:  // SLOW_BULLET: a snail shell
      m.Add(k.ball, Pose({0, 0.22f, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.3f}), c);
      m.Add(k.ball, Pose({0, 0.24f, 0.1f}, {0, 0, 0}, {0.26f, 0.26f, 0.16f}), c * 0.7f);
      m.Add(k.capsule, Pose({0, -0.05f, 0.1f}, {0, 0, 90}, {0.12f, 0.3f, 0.12f}), Color::Hex(0xE8D28A));
      break;
    case 4:  // DONT_TURNING_AROUND: a no-U-turn sign
      m.Add(k.cylinder, Pose({0, 0.25f, 0}, {90, 0, 0}, {0.62f, 0.08f, 0.62f}), c);
      m.Add(k.cylinder, Pose({0, 0.25f, 0.03f}, {90, 0, 0}, {0.46f, 0.08f, 0.46f}), Color::White());
      m.Add(k.box, Pose({0, 0.25f, 0.08f}, {0, 0, 45}, {0.5f, 0.08f, 0.04f}), c);
      break;
    case 5:  // FAST_BULLET: a lightning bolt
      m.Add(k.box, Pose({0.05f, 0.4f, 0}, {0, 0, -25}, {0.14f, 0.4f, 0.12f}), c);
      m.Add(k.box, Pose({-0.05f, 0.08f, 0}, {0, 0, -25}, {0.14f, 0.4f, 0.12f}), c);
      m.Add(k.box, Pose({0, 0.24f, 0}, {0, 0, 70}, {0.12f, 0.3f, 0.12f}), c);
      break;
    default:  // DOUBLE_BULLET: two balls side by side
      m.Add(k.ball, Pose({-0.18f, 0.25f, 0}, {0, 0, 0}, vec3(0.32f)), c);
      m.Add(k.ball, Pose({0.18f, 0.25f, 0}, {0, 0, 0}, vec3(0.32f)), c);
      break;
  }
  ModelData model;
  ModelPart part = m.Finish("Item");
  part.position = {0, 0.35f, 0};
  model.parts.push_back(part);
  return model;
}

// ---- Roads, poles, arrow ------------------------------------------------------------------------

constexpr float k_ROAD_W = 0.86f;       // corridor width in x and in z, world units
constexpr float k_ROAD_THICK = 0.45f;   // slab thickness below the running surface
constexpr float k_STRIPE_W = 0.16f;

// A piece for connection mask `mask`: the centre square and an arm toward each connected side of
// the 1 × 3 cell, top surface at 0, centred on the cell (the template carries the 0.5, 1.5 offset).
ModelData BuildRoad(int mask, bool raised) {
  const Primitives& k = K();
  MeshMerger m(Lit(Color::White(), 0.15f));
  auto shadow = std::make_shared<Mesh>();
  const Color slab = Color::White() * 0.92f, stripe = Color::White() * 1.12f, edge = Color::White() * 0.72f;
  // Hundreds of pieces per board, a cell some 25 pixels wide on a phone: round only what the eye
  // sees rounded. The slab's 3-pixel rounding gets one segment; the arms' (1.5 pixels) and the
  // 3 cm stripes' none. Their shadows are plain boxes: a shadow's soft edge is wider than the
  // rounding.
  auto bar = [&](vec3 centre, vec3 size, Color c, float radius) {
    const int segments = radius >= 0.1f ? 1 : 0;
    m.Add(segments ? Mesh::RoundedBox(size, radius, segments) : Mesh::Box(size), Pose(centre), c);
    shadow->Append(Mesh::Box(size), Pose(centre), c);
  };
  const float h = -k_ROAD_THICK * 0.5f;
  bar({0, h, 0}, {k_ROAD_W, k_ROAD_THICK, k_ROAD_W}, slab, 0.12f);
  const float armX = (1.0f - k_ROAD_W) * 0.5f + 0.02f, armZ = (3.0f - k_ROAD_W) * 0.5f + 0.02f;
  struct Arm { int bit; vec3 dir; float length; };
  const Arm arms[4] = {{1, {0, 0, 1}, armZ}, {2, {1, 0, 0}, armX}, {4, {0, 0, -1}, armZ}, {8, {-1, 0, 0}, armX}};
  for (const Arm& a : arms) {
    if (!(mask & a.bit)) continue;
    const vec3 centre = a.dir * (k_ROAD_W * 0.5f + a.length * 0.5f - 0.01f) + vec3(0, h, 0);
    const vec3 size = a.dir.x != 0 ? vec3(a.length + 0.04f, k_ROAD_THICK, k_ROAD_W) : vec3(k_ROAD_W, k_ROAD_THICK, a.length + 0.04f);
    bar(centre, size, slab, 0.06f);
    const vec3 sCentre = a.dir * (a.length * 0.5f + k_STRIPE_W * 0.5f) + vec3(0, 0.012f, 0);
    const vec3 sSize = a.dir.x != 0 ? vec3(a.length + k_STRIPE_W, 0.03f, k_STRIPE_W) : vec3(k_STRIPE_W, 0.03f, a.length + k_STRIPE_W);
    bar(sCentre, sSize, stripe, 0.012f);
  }
  bar({0, 0.012f, 0}, {k_STRIPE_W, 0.03f, k_STRIPE_W}, stripe, 0.012f);
  if (raised) {
    // Bridge pieces get a darker underside so they read as decks above the ground.
    bar({0, -k_ROAD_THICK - 0.05f, 0}, {k_ROAD_W * 0.7f, 0.12f, k_ROAD_W * 0.7f}, edge, 0.04f);
  }
  (void)k;
  ModelData model;
  model.parts.push_back(m.Finish("Road"));
  model.parts.back().mesh->lowDetail = shadow;
  return model;
}

ModelData BuildPole() {
  MeshMerger m(Lit(Color::White(), 0.2f));
  // Scale 1 reaches one floor (7.5 units) up from the ground.
  m.Add(K().cylinder, Pose({0, FieldSpace::k_FLOOR_HEIGHT * 0.5f, 0}, {0, 0, 0}, {0.26f, FieldSpace::k_FLOOR_HEIGHT, 0.26f}),
        Color::White() * 0.95f);
  m.Add(K().cylinder, Pose({0, 0.1f, 0}, {0, 0, 0}, {0.44f, 0.2f, 0.44f}), Color::White() * 0.8f);
  ModelData model;
  model.parts.push_back(m.Finish("Pole"));
  return model;
}

ModelData BuildArrow() {
  auto material = std::make_shared<Material>(ShaderKind::Unlit, Color::White());
  MeshMerger m(material);
  const Color fill = Color::Hex(0xFFE14D), rim = Color::Hex(0x2B2B3A);
  // Pointing +z; the dark rim behind gives contrast on any road.
  m.Add(Mesh::Box({0.5f, 0.06f, 0.9f}), Pose({0, 0, -0.35f}), rim);
  m.Add(Mesh::Cone(0.5f, 1.0f, 3), Pose({0, 0, 0.45f}, {90, 0, 0}, {1.5f, 0.8f, 0.1f}), rim);
  m.Add(Mesh::Box({0.34f, 0.1f, 0.8f}), Pose({0, 0.03f, -0.33f}), fill);
  m.Add(Mesh::Cone(0.5f, 1.0f, 3), Pose({0, 0.03f, 0.42f}, {90, 0, 0}, {1.15f, 0.62f, 0.14f}), fill);
  ModelData model;
  ModelPart part = m.Finish("Arrow");
  part.castShadows = false;
  model.parts.push_back(part);
  return model;
}

// Road colours of the four stage themes: meadow, desert, snow, night city. Each stands apart from
// its floor (cream on grass, terracotta on sand, slate blue on snow, pale lilac on the dark city) so
// the corridors and the characters on them read at phone size.
constexpr std::array<Color, 4> k_ROAD_THEMES = {Color::Hex(0xE8DCC2), Color::Hex(0xC0704A), Color::Hex(0x6585B0),
                                                Color::Hex(0xA8B2D8)};

}  // namespace

void RegisterMatchAssets() {
  RegisterEffectAssets();
  RegisterCharacterAssets();

  // Bullets: the catalogue's, then the special kinds'.
  auto normal = std::make_shared<ModelData>(BuildBullet(Color::Hex(0xFFF6C8), Color::Hex(0xFFB347), 0.42f));
  for (const BulletData& bullet : BulletData::Table())
    AddModelTemplate(bullet.PrefabPath(), normal, [](GameObject& root) { AddBulletParticles(root, 0xFFB347, 0.42f, false); });
  AddModelTemplate(BulletData::k_specialBulletPaths[1], std::make_shared<ModelData>(BuildBullet(Color::Hex(0xC8FFF0), Color::Hex(0x54D6A8), 0.5f)),
              [](GameObject& root) { AddBulletParticles(root, 0x54D6A8, 0.5f, false); });
  AddModelTemplate(BulletData::k_specialBulletPaths[2], std::make_shared<ModelData>(BuildBullet(Color::Hex(0xFFE0C8), Color::Hex(0xFF5A1F), 0.6f)),
              [](GameObject& root) {
                root.AddComponent<BulletController>()->m_type = BulletController::BulletType::ScaleWaving;
                AddBulletParticles(root, 0xFF5A1F, 0.6f, true);
              });
  AddModelTemplate(BulletData::k_specialBulletPaths[4], std::make_shared<ModelData>(BuildBullet(Color::Hex(0xFFE0F0), Color::Hex(0xFF7EB6), 0.36f)),
              [](GameObject& root) { AddBulletParticles(root, 0xFF7EB6, 0.36f, false); });

  // Items by ItemType.
  for (int type = 0; type < GameState::k_ITEM_TYPE_COUNT; ++type)
    AddModelTemplate(FieldSpace::k_ITEM_PATH + std::to_string(type), std::make_shared<ModelData>(BuildItem(type)),
                [](GameObject& root) {
                  root.AddComponent<ItemController>();
                  if (root.GetTransform().ChildCount() > 0) root.GetTransform().GetChild(0)->GetGameObject().AddComponent<ItemBob>();
                });

  // Road pieces: ground and raised variants of the eleven shapes, centred on their cell.
  const auto& names = GameFieldController::RoadPieceNames();
  for (int mask = 0; mask < 16; ++mask) {
    if (!*names[mask]) continue;
    for (bool raised : {false, true}) {
      auto model = std::make_shared<ModelData>(BuildRoad(mask, raised));
      const std::string path = std::string(FieldSpace::k_ROAD_PATH) + (raised ? "RoadUp_" : "Road_") + names[mask];
      AddModelTemplate(path, model, [](GameObject& root) { root.GetTransform().SetLocalPosition({0.5f, 0.0f, 1.5f}); });
    }
  }
  AddModelTemplate(FieldSpace::k_POLE_PATH, std::make_shared<ModelData>(BuildPole()));
  AddModelTemplate(FieldSpace::k_ARROW_PATH, std::make_shared<ModelData>(BuildArrow()));
  for (int theme = 1; theme <= 4; ++theme)
    Resources::Add<Material>(std::string(FieldSpace::k_ROAD_MATERIAL_PATH) + std::to_string(theme),
                             std::shared_ptr<const Material>(Lit(k_ROAD_THEMES[theme - 1], theme == 4 ? 0.5f : 0.15f)));
  RegisterStageAssets();
}

}  // namespace gf
