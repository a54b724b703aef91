/*
 * Turns an effect kind into its template path by using the enum's value as a table index, so the
 * entries must stay in enum order.
 */
#include "match/effects/GameplayParticleEffects.h"

namespace gf {

const char* EffectTemplatePath(GameplayParticleEffects kind) {
  static const char* const k_PATHS[k_EFFECT_KIND_COUNT] = {
      "Prefabs/Effects/MuzzleFlash",       "Prefabs/Effects/HitReflection",    "Prefabs/Effects/GetItem",
      "Prefabs/Effects/StunHit",           "Prefabs/Effects/ShockWave",        "Prefabs/Effects/PlayerDyingSmoke",
      "Prefabs/Effects/PlayerExplosion",   "Prefabs/Effects/PlayerDyingSmokeSuper", "Prefabs/Effects/DynamiteExplosion",
      "Prefabs/Effects/Invincible",        nullptr,
  };
  const int k = static_cast<int>(kind);
  // Values outside 0 to 10 give null, just as SLOW does, so a caller has to expect a null path.
  return k >= 0 && k < k_EFFECT_KIND_COUNT ? k_PATHS[k] : nullptr;
}

}  // namespace gf
