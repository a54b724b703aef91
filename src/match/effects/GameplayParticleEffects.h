#pragma once
// The kinds of pooled match effects and the particle data one effect object carries.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"

namespace gf {

enum class GameplayParticleEffects {
  MUZZLEFLASH = 0,
  HIT_REFLECTION = 1,
  GET_ITEM = 2,
  STUN_HIT = 3,
  SHOCK_WAVE = 4,  // looping super-attack aura
  PLAYER_DYING_SMOKE = 5,
  PLAYER_EXPLOSION = 6,
  PLAYER_DYING_SMOKE_SUPER = 7,
  DYNAMITE_EXPLOSION = 8,
  INVINCIBLE = 9,  // looping invincibility aura
  SLOW = 10,       // has no effect of its own in a match
  NUMBER_OF_EFFECTS = 11,
};
constexpr int k_EFFECT_KIND_COUNT = static_cast<int>(GameplayParticleEffects::NUMBER_OF_EFFECTS);

// Resource paths of the effect templates, by kind; SLOW has none.
const char* EffectTemplatePath(GameplayParticleEffects kind);

// One pooled effect object: where it is, what it plays and for how long.
struct ParticleEffectData {
  Ref<GameObject> m_gameObject;
  std::vector<Ref<ParticleSystem>> m_particles;
  float m_duration = 0.0f;  // seconds: the longest main duration of its systems
  bool m_isLoop = false;    // any of its systems loops

  void Clear() { *this = ParticleEffectData(); }
};

}  // namespace gf
