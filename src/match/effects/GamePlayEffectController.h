#pragma once
// GamePlayEffectController: plays the pooled match effects on characters, bullets and props. Each
// call takes an effect from the pool, parents it at a local pose and plays it; one-shots go back
// after their duration, looping ones when their stop callback is called. Missing objects are
// logged and skipped; the match goes on.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "match/effects/GamePlayEffectsPool.h"
#include "match/effects/GameplayParticleEffects.h"
#include "sim/Direction.h"
#include "sim/GameState.h"

namespace gf {

class GameFieldController;
class Transform;

class GamePlayEffectController : public Component {
 public:
  using StopCallback = std::function<void()>;

  // Layout: local poses on a character (its origin at its feet, facing +z, +x on its right).
  glm::vec3 m_defaultMuzzlePosition{0.0f, 2.0f, 2.0f};  // when the character has no skin muzzle point
  glm::vec3 m_relativeDeflectionFront{0.0f};             // head-on sparks: from the muzzle point by this
  glm::vec3 m_characterLeftCentre{0.0f};
  glm::vec3 m_characterRightCentre{0.0f};
  glm::vec3 m_characterFrontCollisionPoint{0.0f};
  // Layout: the match's own pool, so its effects play from the first step on; without one the
  // controller takes the published pool.
  Ref<GamePlayEffectsPool> m_effectsPool;

  // Plays what the driver's events call for (shots, bumps, boosts, deflections, auras, its
  // tear-down) for as long as this controller lives. Start does it for the live driver.
  void Follow(const GameFieldController& driver);

  // Muzzle flash at the character's muzzle point.
  void FireBullet(GameObject* player);
  // Deflection spark where `bullet` (moving bulletDir) struck `player` (facing playerDir) without
  // killing: the front for a head-on hit, the left or right centre for one from a side.
  void PingArmour(GameObject* bullet, GameObject* player, Direction playerDir, Direction bulletDir);
  // Pick-up burst on the character.
  void GetItemSpeedUp(GameObject* player);
  // Starts the kind on the character; a looping kind returns its stop callback (safe to call
  // late or twice), a one-shot returns an empty one.
  StopCallback GetItem(GameObject* player, GameplayParticleEffects effectType);
  // Stun-hit spark at the character's front.
  void HitOtherPlayer(GameObject* player);
  // Dying smoke on the character, the super kind for a super bullet's kill.
  void PlayerDyingSmoke(GameObject* player, bool isSuperBullet = false);
  // Explosions left in place: under the object's parent at the object's local position.
  void PlayerExplosion(GameObject* player);
  void ExplodeDynamite(GameObject* dynamite);

  // The aura (SHOCK_WAVE or INVINCIBLE) of a participant: started only when none of that kind
  // runs for it, so one participant never shows two; stopped at once. A death stops both.
  void StartAura(int participant, GameObject* character, GameplayParticleEffects aura);
  void StopAura(int participant, GameplayParticleEffects aura);
  bool AuraRunning(int participant, GameplayParticleEffects aura) const;

  // Gives every playing effect back to the pool (the driver's tear-down); their timers and stop
  // callbacks then do nothing.
  void ReleaseAllEffects();

  // Effects of the kind playing now.
  int ActiveCount(GameplayParticleEffects effectType) const;
  // The playing effects of a kind (their objects carry the pose they were given).
  std::vector<ParticleEffectData> ActiveEffects(GameplayParticleEffects effectType) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Active {
    ParticleEffectData data;
    double releaseAt = std::numeric_limits<double>::infinity();  // engine seconds; loops never
    uint32_t ticket = 0;
  };
  // Plays the kind under `parent` at the local pose (yaw in degrees about the vertical axis).
  StopCallback Play(GameplayParticleEffects kind, Transform* parent, glm::vec3 position, float yawDegrees = 0.0f);
  // Gives back the effect with the ticket if it still plays.
  void Release(GameplayParticleEffects kind, uint32_t ticket);
  glm::vec3 MuzzlePoint(GameObject& player);
  GamePlayEffectsPool* CurrentPool();

  static constexpr int k_AURA_KINDS = 2;  // SHOCK_WAVE, INVINCIBLE
  static int AuraSlot(GameplayParticleEffects aura);

  std::array<std::vector<Active>, k_EFFECT_KIND_COUNT> m_activeEffectsArr;
  std::array<std::array<StopCallback, k_AURA_KINDS>, GameState::k_MAX_PLAYER_NUMBER> m_auraStops;
  uint32_t m_nextTicket = 1;
  bool m_warnedNoSkin = false;
  CompositeSubscription m_subscriptions;
};

}  // namespace gf
