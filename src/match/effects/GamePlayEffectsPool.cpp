/*
 * Makes effect objects from templates and recycles them through one first-in, first-out queue per
 * kind. Preloading and growth share the same construction path, which leaves each new object
 * stopped, cleared and switched off. Taking an effect moves its record out of the queue, so the
 * pool keeps no track of it until it is released.
 */
#include "match/effects/GamePlayEffectsPool.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace gf {

namespace {
// Guards the per-kind arrays against a bad index: NUMBER_OF_EFFECTS (11) is rejected, while SLOW
// (10) passes and depends on the template check in Make.
bool Valid(GameplayParticleEffects kind) {
  return static_cast<int>(kind) >= 0 && static_cast<int>(kind) < k_EFFECT_KIND_COUNT;
}
}  // namespace

void GamePlayEffectsPool::Awake() {
  // The clamp keeps a longer count list from indexing past the per-kind arrays; a list of 10
  // counts preloads kinds 0 to 9.
  const int kinds = std::min<int>(static_cast<int>(m_preloadEffectCounts.size()), k_EFFECT_KIND_COUNT);
  for (int k = 0; k < kinds; ++k) {
    const auto kind = static_cast<GameplayParticleEffects>(k);
    for (int n = 0; n < m_preloadEffectCounts[k]; ++n) {
      std::optional<ParticleEffectData> effect = Make(kind);
      if (!effect) break;  // logged; more tries would log the same
      m_effectsPoolArr[k].push_back(std::move(*effect));
    }
  }
  // A retry builds this match while the previous one is being torn down: its pool gives way.
  ClaimInstance();
}

void GamePlayEffectsPool::Update() { ClaimInstance(); }

// Only queued effects are destroyed here; those still taken are no longer in a queue.
void GamePlayEffectsPool::OnDestroy() {
  ClearAll();
  ReleaseInstance();
}

// Expects a kind already in range, since k indexes m_made unchecked; a kind past the end of the
// template list counts as having none.
std::optional<ParticleEffectData> GamePlayEffectsPool::Make(GameplayParticleEffects effectType) {
  const int k = static_cast<int>(effectType);
  const TemplateRef prefab = k < static_cast<int>(m_effectPrefabs.size()) ? m_effectPrefabs[k] : nullptr;
  if (!prefab) {
    LogError("[GAMEPLAY EFFECT] No effect prefab for effect type ", k, "?");
    return std::nullopt;
  }
  GameObject* object = Instantiate(prefab, &GetTransform());
  if (!object) {
    LogError("[GAMEPLAY EFFECT] ParticleEffectData null?");
    return std::nullopt;
  }
  ParticleEffectData data;
  data.m_gameObject = object;
  std::vector<ParticleSystem*> systems;
  object->GetComponentsInChildren(systems, true);
  if (systems.empty()) {
    LogError("[GAMEPLAY EFFECT] Effect's transform || particles == null?");
    Destroy(object);
    return std::nullopt;
  }
  for (ParticleSystem* system : systems) {
    system->Stop();
    system->Clear();
    data.m_particles.emplace_back(system);
    // The effect lasts as long as its longest system: durations of 0.5 and 1.2 give 1.2. One
    // looping system makes the whole effect loop.
    data.m_duration = std::max(data.m_duration, system->Duration());
    data.m_isLoop = data.m_isLoop || system->Loop();
  }
  object->SetActive(false);
  // Counted only once every check has passed; ClearAll does not lower it.
  ++m_made[k];
  return data;
}

std::optional<ParticleEffectData> GamePlayEffectsPool::GetGameplayEffect(GameplayParticleEffects effectType) {
  if (!Valid(effectType)) return std::nullopt;
  auto& queue = m_effectsPoolArr[static_cast<int>(effectType)];
  // Objects destroyed from outside (a scene tear-down) are dropped rather than handed out.
  while (!queue.empty() && !queue.front().m_gameObject) queue.pop_front();
  if (queue.empty()) {
    std::optional<ParticleEffectData> grown = Make(effectType);
    if (!grown) return std::nullopt;
    queue.push_back(std::move(*grown));
  }
  ParticleEffectData data = std::move(queue.front());
  queue.pop_front();
  return data;
}

void GamePlayEffectsPool::ReleaseGameplayEffect(GameplayParticleEffects effectType, ParticleEffectData& effectData) {
  for (const Ref<ParticleSystem>& system : effectData.m_particles) {
    if (ParticleSystem* s = system.Get()) {
      s->Stop();
      s->Clear();
    }
  }
  GameObject* object = effectData.m_gameObject.Get();
  // A dying object must not be queued, or a later take could hand it out.
  if (!object || object->IsDestroying() || !Valid(effectType)) {
    LogError("[GAMEPLAY EFFECT] EffectData gameObject null?");
    LogError("[GAMEPLAY EFFECT] EffectData not returned to pool. Be careful of leaks...");
    effectData.Clear();
    return;
  }
  object->SetActive(false);
  object->GetTransform().SetParent(&GetTransform(), false);
  m_effectsPoolArr[static_cast<int>(effectType)].push_back(std::move(effectData));
  // Emptying the caller's record means a second release of it finds no object and is logged,
  // instead of queueing the same effect twice.
  effectData.Clear();
}

void GamePlayEffectsPool::ClearAll() {
  for (auto& queue : m_effectsPoolArr) {
    for (ParticleEffectData& data : queue)
      if (GameObject* object = data.m_gameObject.Get()) Destroy(object);
    queue.clear();
  }
}

int GamePlayEffectsPool::MadeCount(GameplayParticleEffects effectType) const {
  return Valid(effectType) ? m_made[static_cast<int>(effectType)] : 0;
}

int GamePlayEffectsPool::QueuedCount(GameplayParticleEffects effectType) const {
  return Valid(effectType) ? static_cast<int>(m_effectsPoolArr[static_cast<int>(effectType)].size()) : 0;
}

}  // namespace gf
