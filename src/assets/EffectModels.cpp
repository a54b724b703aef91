#include "assets/EffectModels.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "match/effects/GameplayParticleEffects.h"

namespace gf {
namespace {

using Kind = GameplayParticleEffects;

// One particle system of an effect: its tuning, its blending and where it sits in the effect.
struct Layer {
  ParticleSettings settings;
  bool additive = true;  // glows add light; smoke is blended over
  glm::vec3 offset{0.0f};
};

std::shared_ptr<Material> ParticleMaterial(bool additive) {
  static const auto k_GLOW = [] {
    auto m = std::make_shared<Material>(ShaderKind::Particle);
    m->m_blend = BlendMode::Additive;
    m->m_renderQueue = 3100;  // glows over the smoke they burst from
    return m;
  }();
  static const auto k_SMOKE = std::make_shared<Material>(ShaderKind::Particle);
  return additive ? k_GLOW : k_SMOKE;
}

void BuildLayers(GameObject& root, const std::vector<Layer>& layers) {
  for (size_t i = 0; i < layers.size(); ++i) {
    GameObject* child = GameObject::Create("Particles_" + std::to_string(i), &root.GetTransform());
    child->GetTransform().SetLocalPosition(layers[i].offset);
    child->AddComponent<ParticleSystem>(layers[i].settings, ParticleMaterial(layers[i].additive));
  }
}

void AddEffect(Kind kind, std::vector<Layer> layers) {
  auto shared = std::make_shared<const std::vector<Layer>>(std::move(layers));
  Resources::AddTemplate(EffectTemplatePath(kind), [shared](GameObject& root) { BuildLayers(root, *shared); });
}

// A one-shot burst: everything at once, then `duration` seconds to fade.
ParticleSettings Burst(int count, float duration) {
  ParticleSettings s;
  s.loop = false;
  s.playOnAwake = false;
  s.duration = duration;
  s.burstCount = count;
  s.emissionRate = 0.0f;
  s.maxParticles = count;
  return s;
}

// A steady stream for `duration` seconds (looping auras repeat it).
ParticleSettings Stream(float rate, float duration, bool loop, int maxParticles) {
  ParticleSettings s;
  s.loop = loop;
  s.playOnAwake = false;
  s.duration = duration;
  s.emissionRate = rate;
  s.maxParticles = maxParticles;
  return s;
}

// Fades in fast, holds, fades out: sparkles that do not pop.
ColorCurve PopInOut() { return ColorCurve().Add(0.0f, Color(1, 1, 1, 0)).Add(0.15f, Color::White()).Add(0.6f, Color::White()).Add(1.0f, Color(1, 1, 1, 0)); }

// A hot flash at the centre of a burst.
Layer Flash(Color c, float size, float life, glm::vec3 offset = {}) {
  Layer l{Burst(1, life), true, offset};
  l.settings.startLifetime = life;
  l.settings.startSpeed = 0.0f;
  l.settings.startSize = size;
  l.settings.startColor = c;
  l.settings.sizeOverLife = SizeCurve().Add(0.0f, 0.5f).Add(0.3f, 1.0f).Add(1.0f, 1.2f);
  l.settings.colorOverLife = ColorCurve().Add(0.0f, Color::White()).Add(1.0f, Color(1, 1, 1, 0));
  return l;
}

// Bright specks flying out of a cone around +z (the effect's forward).
Layer Sparks(int count, Color c, float speed, float spread, float life, float size, float gravity, glm::vec3 offset = {}) {
  Layer l{Burst(count, life * 1.4f), true, offset};
  ParticleSettings& s = l.settings;
  s.direction = {0, 0, 1};
  s.spreadDegrees = spread;
  s.startSpeed = speed * 0.6f;
  s.startSpeedRandom = speed * 0.8f;
  s.startLifetime = life * 0.6f;
  s.startLifetimeRandom = life * 0.8f;
  s.startSize = size * 0.7f;
  s.startSizeRandom = size * 0.6f;
  s.startColor = c;
  s.gravity = gravity;
  s.drag = 2.5f;
  s.sizeOverLife = SizeCurve().Add(0.0f, 1.0f).Add(1.0f, 0.1f);
  s.colorOverLife = ColorCurve().Add(0.0f, Color::White()).Add(0.5f, Color(1, 0.85f, 0.7f, 0.9f)).Add(1.0f, Color(1, 0.6f, 0.4f, 0));
  return l;
}

// A puff of billowing smoke, blended over the scene.
Layer Smoke(int count, Color c, float size, float life, float rise, float radius, glm::vec3 offset = {}) {
  Layer l{Burst(count, life * 1.5f), false, offset};
  ParticleSettings& s = l.settings;
  s.direction = {0, 1, 0};
  s.spreadDegrees = 70.0f;
  s.shapeRadius = radius;
  s.startSpeed = rise * 0.5f;
  s.startSpeedRandom = rise;
  s.startLifetime = life * 0.7f;
  s.startLifetimeRandom = life * 0.6f;
  s.startSize = size * 0.7f;
  s.startSizeRandom = size * 0.5f;
  s.startColor = c;
  s.drag = 1.5f;
  s.spinRandom = 1.5f;
  s.sizeOverLife = SizeCurve().Add(0.0f, 0.6f).Add(0.4f, 1.2f).Add(1.0f, 1.8f);
  s.colorOverLife = ColorCurve().Add(0.0f, Color(1, 1, 1, 0)).Add(0.12f, Color(1, 1, 1, 0.85f)).Add(1.0f, Color(1, 1, 1, 0));
  return l;
}

// Fireballs: big warm glows thrown out in every direction and slowed quickly.
Layer Fireballs(int count, float speed, float size, float life, glm::vec3 offset) {
  Layer l{Burst(count, life * 1.4f), true, offset};
  ParticleSettings& s = l.settings;
  s.direction = {0, 1, 0};
  s.spreadDegrees = 100.0f;
  s.shapeRadius = 0.4f;
  s.startSpeed = speed * 0.4f;
  s.startSpeedRandom = speed;
  s.startLifetime = life * 0.6f;
  s.startLifetimeRandom = life * 0.6f;
  s.startSize = size * 0.7f;
  s.startSizeRandom = size * 0.6f;
  s.startColor = Color(1.4f, 0.9f, 0.4f, 1.0f);
  s.drag = 4.0f;
  s.spinRandom = 2.0f;
  s.sizeOverLife = SizeCurve().Add(0.0f, 0.5f).Add(0.25f, 1.2f).Add(1.0f, 1.5f);
  s.colorOverLife = ColorCurve().Add(0.0f, Color(1, 1, 0.9f, 1)).Add(0.3f, Color(1, 0.55f, 0.2f, 0.9f)).Add(1.0f, Color(0.6f, 0.1f, 0.05f, 0));
  return l;
}

std::vector<Layer> Explosion(float scale, Color smoke, Color sparks) {
  const glm::vec3 centre(0, 1.0f * scale, 0);
  Layer up = Sparks(static_cast<int>(22 * scale), sparks, 12.0f * scale, 180.0f, 0.7f, 0.28f, 9.0f, centre);
  return {Flash(Color(1.5f, 1.2f, 0.8f, 1.0f), 5.0f * scale, 0.25f, centre),
          Fireballs(static_cast<int>(18 * scale), 7.0f * scale, 1.6f * scale, 0.6f, centre),
          up,
          Smoke(static_cast<int>(14 * scale), smoke, 1.8f * scale, 1.3f, 2.5f, 0.8f * scale, centre)};
}

// A looping aura that rides with its character: particles live in the character's space.
Layer AuraStream(float rate, Color c, float radius, float rise, float life, float size, glm::vec3 offset) {
  Layer l{Stream(rate, 1.0f, true, static_cast<int>(rate * life * 2.0f) + 4), true, offset};
  ParticleSettings& s = l.settings;
  s.localSpace = true;
  s.direction = {0, 1, 0};
  s.spreadDegrees = 88.0f;
  s.shapeRadius = radius;
  s.startSpeed = rise * 0.6f;
  s.startSpeedRandom = rise * 0.8f;
  s.startLifetime = life * 0.7f;
  s.startLifetimeRandom = life * 0.6f;
  s.startSize = size * 0.7f;
  s.startSizeRandom = size * 0.6f;
  s.startColor = c;
  s.spinRandom = 1.0f;
  s.sizeOverLife = SizeCurve().Add(0.0f, 0.3f).Add(0.3f, 1.0f).Add(1.0f, 0.2f);
  s.colorOverLife = PopInOut();
  return l;
}

// A slow soft halo pulsing around the character.
Layer Halo(Color c, float size, glm::vec3 offset) {
  Layer l{Stream(2.5f, 1.0f, true, 4), true, offset};
  ParticleSettings& s = l.settings;
  s.localSpace = true;
  s.startSpeed = 0.0f;
  s.startLifetime = 1.2f;
  s.startSize = size;
  s.startColor = c;
  s.sizeOverLife = SizeCurve().Add(0.0f, 0.6f).Add(1.0f, 1.25f);
  s.colorOverLife = ColorCurve().Add(0.0f, Color(1, 1, 1, 0)).Add(0.35f, Color::White()).Add(1.0f, Color(1, 1, 1, 0));
  return l;
}

}  // namespace

void RegisterEffectAssets() {
  const glm::vec3 chest(0.0f, 1.3f, 0.0f);

  // Muzzle flash: a warm pop and a few specks thrown forward.
  AddEffect(Kind::MUZZLEFLASH, {Flash(Color(1.4f, 1.1f, 0.6f, 1.0f), 2.6f, 0.2f),
                                Sparks(12, Color(1.3f, 1.0f, 0.5f, 1.0f), 8.0f, 22.0f, 0.28f, 0.55f, 0.0f)});

  // Deflection: the armour rings cool blue-white, sparks glance off outwards.
  AddEffect(Kind::HIT_REFLECTION, {Flash(Color(0.8f, 1.1f, 1.5f, 1.0f), 3.0f, 0.22f),
                                   Sparks(18, Color(0.9f, 1.1f, 1.4f, 1.0f), 9.0f, 65.0f, 0.4f, 0.5f, 6.0f)});

  // Pick-up: a golden ring of sparkles rising around the character, following it.
  {
    Layer ring = AuraStream(0.0f, Color(1.3f, 1.05f, 0.45f, 1.0f), 1.4f, 3.5f, 0.7f, 0.7f, {0, 0.3f, 0});
    ring.settings = [&] {
      ParticleSettings s = ring.settings;
      s.loop = false;
      s.duration = 0.8f;
      s.burstCount = 26;
      s.maxParticles = 26;
      return s;
    }();
    AddEffect(Kind::GET_ITEM, {ring, Flash(Color(1.2f, 1.0f, 0.5f, 0.8f), 4.5f, 0.35f, chest)});
  }

  // Stun hit: yellow stars knocked out of the bump.
  AddEffect(Kind::STUN_HIT, {Flash(Color(1.5f, 1.4f, 1.0f, 1.0f), 3.2f, 0.2f),
                             Sparks(16, Color(1.4f, 1.2f, 0.3f, 1.0f), 6.0f, 80.0f, 0.5f, 0.65f, 5.0f)});

  // Super-attack aura: hot orange embers streaming up around the character, a red halo.
  AddEffect(Kind::SHOCK_WAVE, {AuraStream(34.0f, Color(1.5f, 0.6f, 0.2f, 1.0f), 1.3f, 2.4f, 0.8f, 0.75f, {0, 0.2f, 0}),
                               Halo(Color(1.0f, 0.3f, 0.1f, 0.45f), 5.0f, chest)});

  // Invincibility aura: pale gold twinkles all round and a soft white halo.
  AddEffect(Kind::INVINCIBLE, {AuraStream(28.0f, Color(1.4f, 1.3f, 0.8f, 1.0f), 1.5f, 0.8f, 0.9f, 0.6f, {0, 0.6f, 0}),
                               Halo(Color(0.9f, 0.9f, 0.7f, 0.4f), 5.4f, chest)});

  // Dying smoke: grey puffs; the super bullet's kill smokes darker with orange embers.
  AddEffect(Kind::PLAYER_DYING_SMOKE, {Smoke(16, Color(0.62f, 0.62f, 0.66f, 1.0f), 1.3f, 1.2f, 2.0f, 0.6f, chest)});
  AddEffect(Kind::PLAYER_DYING_SMOKE_SUPER, {Smoke(18, Color(0.3f, 0.26f, 0.3f, 1.0f), 1.5f, 1.3f, 2.4f, 0.7f, chest),
                                             Sparks(18, Color(1.5f, 0.5f, 0.15f, 1.0f), 5.0f, 180.0f, 0.9f, 0.3f, -1.0f, chest)});

  // Explosions: a flash, fireballs, flying sparks, then smoke; the dynamite's is bigger and redder.
  AddEffect(Kind::PLAYER_EXPLOSION, Explosion(1.0f, Color(0.45f, 0.42f, 0.42f, 1.0f), Color(1.4f, 1.0f, 0.4f, 1.0f)));
  AddEffect(Kind::DYNAMITE_EXPLOSION, Explosion(1.5f, Color(0.35f, 0.3f, 0.3f, 1.0f), Color(1.5f, 0.6f, 0.25f, 1.0f)));
}

void AddBulletParticles(GameObject& bullet, unsigned glowRgb, float size, bool superGlow) {
  const Color glow = Color::Hex(glowRgb);
  // The trail stays where it was left (world space), so it draws the bullet's path.
  std::vector<Layer> layers;
  Layer trail{Stream(150.0f, 1.0f, true, 60), true, {0, 0, 0}};
  ParticleSettings& t = trail.settings;
  t.startDelay = 0.02f;  // a frame: the pool hands the bullet out before it is moved to its muzzle
  t.startSpeed = 0.0f;
  t.shapeRadius = size * 0.25f;
  t.startLifetime = 0.22f;
  t.startLifetimeRandom = 0.08f;
  t.startSize = size * 1.5f;
  t.startColor = Color(glow.r * 1.3f, glow.g * 1.3f, glow.b * 1.3f, 0.9f);
  t.sizeOverLife = SizeCurve().Add(0.0f, 1.0f).Add(1.0f, 0.15f);
  t.colorOverLife = ColorCurve().Add(0.0f, Color::White()).Add(1.0f, Color(1, 1, 1, 0));
  layers.push_back(trail);
  if (superGlow) {
    // The super bullet's pulsing glow rides with it.
    Layer halo = Halo(Color(glow.r * 1.2f, glow.g * 1.2f, glow.b * 1.2f, 0.6f), size * 6.0f, {0, 0, 0});
    halo.settings.startLifetime = 0.5f;
    halo.settings.emissionRate = 8.0f;
    halo.settings.maxParticles = 6;
    layers.push_back(halo);
  }
  BuildLayers(bullet, layers);
}

}  // namespace gf
