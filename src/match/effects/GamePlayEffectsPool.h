#pragma once
// GamePlayEffectsPool: effect objects made ahead from one template per kind and recycled through a
// queue per kind. An effect is either queued here (switched off, under the pool's node) or taken by
// the controller; a dry queue grows by one object, so a warm match makes no new effects.
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/SceneSingleton.h"
#include "match/effects/GameplayParticleEffects.h"

namespace gf {

class GamePlayEffectsPool : public SceneSingleton<GamePlayEffectsPool> {
 public:
  // Layout: a template per kind (index = kind) and how many of each to make ahead; kinds past the
  // end of m_preloadEffectCounts are made only on demand.
  std::vector<TemplateRef> m_effectPrefabs;
  std::vector<int> m_preloadEffectCounts;

  // The match's preload by kind: enough for twelve participants at their busiest (auras for all,
  // a flash per shooter); a warm match makes nothing more.
  static constexpr std::array<int, k_EFFECT_KIND_COUNT - 1> k_MATCH_PRELOAD_COUNTS = {16, 8, 8, 8, 12, 4, 4, 4, 4, 12};

  // Current(): published once the preload is done, taking the place of a previous match's pool
  // that is being torn down (a retry builds the new match before the old one is freed); a second
  // live pool waits until the published one has gone. Controllers not given their pool find it so.

  // A ready effect of the kind, switched off, still under the pool's node; a dry queue grows by
  // one. Nothing (logged) when the kind has no template or its object cannot be made.
  std::optional<ParticleEffectData> GetGameplayEffect(GameplayParticleEffects effectType);
  // Stops and clears its particles, switches it off and queues it again; an effect whose object
  // is gone is logged as leaked.
  void ReleaseGameplayEffect(GameplayParticleEffects effectType, ParticleEffectData& effectData);
  // Destroys every queued effect.
  void ClearAll();

  // Effects made of the kind since the pool was created (preload and growth).
  int MadeCount(GameplayParticleEffects effectType) const;
  // Effects waiting in the kind's queue.
  int QueuedCount(GameplayParticleEffects effectType) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::optional<ParticleEffectData> Make(GameplayParticleEffects effectType);

  std::array<std::deque<ParticleEffectData>, k_EFFECT_KIND_COUNT> m_effectsPoolArr;
  std::array<int, k_EFFECT_KIND_COUNT> m_made{};
};

}  // namespace gf
