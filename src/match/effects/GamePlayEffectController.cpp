/*
 * Plays pooled particle effects on characters and gives them back when they end. Match events
 * arrive through the subscriptions made in Follow and go to the small calls, which choose kind,
 * parent and pose and hand them to Play. Play borrows an effect and files it by kind under a
 * ticket; Release is the way back, reached from Update for one-shots, from a stop callback for
 * loops, and from ReleaseAllEffects for whatever is left. The aura methods keep those callbacks
 * per participant, so a loop can be ended later by index.
 */
#include "match/effects/GamePlayEffectController.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "match/GameFieldController.h"
#include "match/SkinController.h"
#include "match/effects/GamePlayEffectsPool.h"

namespace gf {

namespace {
using Kind = GameplayParticleEffects;
}  // namespace

// ---- Life -----------------------------------------------------------------------------------------

void GamePlayEffectController::Awake() {
  // Room for 16 of a kind avoids early reallocations; it is no limit, the lists grow past it.
  for (auto& active : m_activeEffectsArr) active.reserve(16);
}

void GamePlayEffectController::Start() {
  if (GameFieldController* field = GameFieldController::Current()) Follow(*field);
}

// Call this once per driver: a second call adds a second set of subscriptions, and each shot would
// then flash twice. The handlers hold a Ref and test it, so an event that comes after this
// controller has gone does nothing.
void GamePlayEffectController::Follow(const GameFieldController& driver) {
  Ref<GamePlayEffectController> self(this);
  const MatchEvents& events = driver.Events();
  events.fired.Subscribe([self](const CharacterEvent& e) {
    if (auto* c = self.Get()) c->FireBullet(e.character);
  }).AddTo(m_subscriptions);
  events.bumped.Subscribe([self](const CharacterEvent& e) {
    if (auto* c = self.Get()) c->HitOtherPlayer(e.character);
  }).AddTo(m_subscriptions);
  events.spedUp.Subscribe([self](const CharacterEvent& e) {
    if (auto* c = self.Get()) c->GetItemSpeedUp(e.character);
  }).AddTo(m_subscriptions);
  events.pingArmour.Subscribe([self](const PingArmourEvent& e) {
    if (auto* c = self.Get()) c->PingArmour(e.bullet, e.character, e.playerDir, e.bulletDir);
  }).AddTo(m_subscriptions);
  events.loopingEffect.Subscribe([self](const LoopingEffectEvent& e) {
    GamePlayEffectController* c = self.Get();
    if (!c) return;
    const Kind aura = e.effect == LoopingEffect::SHOCK_WAVE ? Kind::SHOCK_WAVE : Kind::INVINCIBLE;
    if (e.start) c->StartAura(e.participant, e.character, aura);
    else c->StopAura(e.participant, aura);
  }).AddTo(m_subscriptions);
  events.effectsReleased.Subscribe([self](const Unit&) {
    if (auto* c = self.Get()) c->ReleaseAllEffects();
  }).AddTo(m_subscriptions);
  // A participant's auras end with it.
  driver.OnPlayerDead()
      .Subscribe([self](const PlayerDeadEvent& e) {
        // Both are stopped without asking which one runs, because StopAura does nothing for an
        // empty slot.
        if (GamePlayEffectController* c = self.Get()) {
          c->StopAura(e.index, Kind::SHOCK_WAVE);
          c->StopAura(e.index, Kind::INVINCIBLE);
        }
      })
      .AddTo(m_subscriptions);
}

void GamePlayEffectController::Update() {
  // One-shots go back once their time is up.
  const double now = Time::Now();
  for (int k = 0; k < k_EFFECT_KIND_COUNT; ++k) {
    auto& active = m_activeEffectsArr[k];
    for (size_t i = 0; i < active.size();) {
      // Release fills the gap with the last entry, so the index stays put after it. With [A, B, C]
      // and A expired the list becomes [C, B], and C at index 0 still has to be checked.
      if (active[i].releaseAt <= now) Release(static_cast<Kind>(k), active[i].ticket);
      else ++i;
    }
  }
}

void GamePlayEffectController::OnDestroy() {
  // Subscriptions go first, so no event can start a new effect once the active ones are being
  // given back.
  m_subscriptions.Clear();
  ReleaseAllEffects();
}

// ---- Playing --------------------------------------------------------------------------------------

GamePlayEffectController::StopCallback GamePlayEffectController::Play(Kind kind, Transform* parent, glm::vec3 position,
                                                                      float yawDegrees) {
  // 1. The pool, an effect and a parent.
  GamePlayEffectsPool* pool = CurrentPool();
  if (!pool) {
    LogError("[GAMEPLAY EFFECT] m_effects_pool == null?");
    return {};
  }
  std::optional<ParticleEffectData> taken = pool->GetGameplayEffect(kind);
  if (!taken || !taken->m_gameObject) {
    LogError("[GAMEPLAY EFFECT] effectData taken from pool == null?");
    return {};
  }
  if (!parent) {
    LogError("[GAMEPLAY EFFECT] add effect parent transform == null?");
    pool->ReleaseGameplayEffect(kind, *taken);  // not lost: straight back to its queue
    return {};
  }

  // 2. Parent, pose, on.
  GameObject* object = taken->m_gameObject.Get();
  // The parent comes first and its frame is kept, so position and yaw are local to it and the
  // effect moves along with it. The object is switched on last, already in place.
  object->GetTransform().SetParent(parent, false);
  object->GetTransform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
  object->GetTransform().SetLocalPosition(position);
  object->SetActive(true);

  // 3. Something to play.
  const bool anySystem = std::any_of(taken->m_particles.begin(), taken->m_particles.end(),
                                     [](const Ref<ParticleSystem>& s) { return static_cast<bool>(s); });
  if (!anySystem) {
    LogError("[GAMEPLAY EFFECT] effectData particles == null?");
    // Without a particle system the object is of no use to a later caller either, so it is
    // destroyed instead of going back to the pool.
    Destroy(object);
    return {};
  }

  // 4. Play and keep it among the active ones.
  for (const Ref<ParticleSystem>& system : taken->m_particles) {
    if (ParticleSystem* s = system.Get()) {
      // A pooled effect may have played before; clearing drops particles left from its last use.
      s->Clear();
      s->Play();
    }
  }
  Active active;
  active.ticket = m_nextTicket++;
  // An infinite release time never passes the test in Update, so a loop runs until its callback or
  // ReleaseAllEffects ends it. A one-shot of 1.5 s started at 10.0 is due at 11.5.
  active.releaseAt = taken->m_isLoop ? std::numeric_limits<double>::infinity() : Time::Now() + taken->m_duration;
  const bool isLoop = taken->m_isLoop;
  active.data = std::move(*taken);
  m_activeEffectsArr[static_cast<int>(kind)].push_back(std::move(active));

  // 5. Loops end by their callback.
  if (!isLoop) return {};
  Ref<GamePlayEffectController> self(this);
  // The callback remembers the ticket and not an index, because Release moves entries about.
  // Calling it twice, or after ReleaseAllEffects, finds no such ticket and does nothing.
  const uint32_t ticket = m_activeEffectsArr[static_cast<int>(kind)].back().ticket;
  return [self, kind, ticket] {
    if (GamePlayEffectController* c = self.Get()) c->Release(kind, ticket);
  };
}

GamePlayEffectsPool* GamePlayEffectController::CurrentPool() {
  // Without a pool of its own, the published one (made before or after this controller). The one
  // taken first may be the previous match's, still being torn down on a retry; then the one
  // published after it takes its place.
  GamePlayEffectsPool* pool = m_effectsPool.Get();
  if (!pool || pool->GetGameObject().IsDestroying()) {
    pool = GamePlayEffectsPool::Current();
    if (pool && pool->GetGameObject().IsDestroying()) pool = nullptr;
    if (pool) m_effectsPool = pool;
  }
  return pool;
}

void GamePlayEffectController::Release(Kind kind, uint32_t ticket) {
  auto& active = m_activeEffectsArr[static_cast<int>(kind)];
  auto it = std::find_if(active.begin(), active.end(), [ticket](const Active& a) { return a.ticket == ticket; });
  if (it == active.end()) return;  // already given back
  // The data is taken out before the last entry overwrites this slot. Order within a kind is not
  // kept, which is why entries are looked up by ticket.
  ParticleEffectData data = std::move(it->data);
  *it = std::move(active.back());
  active.pop_back();
  // A pool that is going away (the match's tear-down) takes nothing back; its objects go with it.
  GamePlayEffectsPool* pool = m_effectsPool.Get();
  // m_effectsPool is read directly instead of through CurrentPool, so giving an effect back never
  // switches the controller to another pool.
  if (pool && !pool->GetGameObject().IsDestroying()) pool->ReleaseGameplayEffect(kind, data);
}

void GamePlayEffectController::ReleaseAllEffects() {
  // The callbacks are dropped, not called: the loop below gives their effects back too, and
  // AuraRunning is false from here on.
  for (auto& stops : m_auraStops) stops = {};
  for (int k = 0; k < k_EFFECT_KIND_COUNT; ++k) {
    // Release removes the entry even when the pool takes nothing back, so this loop ends during
    // tear-down as well.
    auto& active = m_activeEffectsArr[k];
    while (!active.empty()) Release(static_cast<Kind>(k), active.back().ticket);
  }
}

int GamePlayEffectController::ActiveCount(Kind effectType) const {
  const int k = static_cast<int>(effectType);
  return k >= 0 && k < k_EFFECT_KIND_COUNT ? static_cast<int>(m_activeEffectsArr[k].size()) : 0;
}

// The list holds copies in no particular order, since releases reshuffle the entries; changing it
// does not affect what is active.
std::vector<ParticleEffectData> GamePlayEffectController::ActiveEffects(Kind effectType) const {
  std::vector<ParticleEffectData> out;
  const int k = static_cast<int>(effectType);
  if (k < 0 || k >= k_EFFECT_KIND_COUNT) return out;
  for (const Active& a : m_activeEffectsArr[k]) out.push_back(a.data);
  return out;
}

// ---- The calls ------------------------------------------------------------------------------------

glm::vec3 GamePlayEffectController::MuzzlePoint(GameObject& player) {
  if (const SkinController* skin = player.GetComponent<SkinController>()) return skin->MuzzlePointLocalPosition();
  // Without a skin model: the default, warned once per match, not per shot, so twelve shooters do
  // not flood the log.
  if (!m_warnedNoSkin) LogWarning("[GAMEPLAY EFFECT] player has no CharacterController?");
  m_warnedNoSkin = true;
  return m_defaultMuzzlePosition;
}

void GamePlayEffectController::FireBullet(GameObject* player) {
  if (!player) {
    LogError("[GAMEPLAY EFFECT] player == null?");
    return;
  }
  Play(Kind::MUZZLEFLASH, &player->GetTransform(), MuzzlePoint(*player));
}

void GamePlayEffectController::PingArmour(GameObject* bullet, GameObject* player, Direction playerDir,
                                          Direction bulletDir) {
  if (!bullet) {
    LogError("[GAMEPLAY EFFECT] bullet == null?");
    return;
  }
  if (!player) {
    LogError("[GAMEPLAY EFFECT] player == null?");
    return;
  }
  // A hit from behind that does not kill (an invincible participant, one turning in that step)
  // shows no spark; it is no fault.
  if (playerDir == bulletDir) return;
  // The directions are used as quarter turns, so opposite ones differ by 2: p = 3 and b = 1 give
  // (3 + 2) % 4 = 1, a head-on hit.
  const int p = static_cast<int>(playerDir), b = static_cast<int>(bulletDir);
  glm::vec3 position(0.0f);
  float yaw = 0.0f;
  if ((p + 2) % 4 == b) {
    // Head-on.
    position = MuzzlePoint(*player) + m_relativeDeflectionFront;
  } else {
    // What remains is a hit from the side, reduced to -1 for the character's right and 1 for its
    // left. Facing UP with b = 3 gives 2 - 3 = -1, the right centre with yaw 90; facing DOWN, the
    // same bullet gives 3 - 2 = 1, the left. When the character faces sideways, the bullet's
    // direction picks the formula.
    int side = 0;
    if (playerDir == Direction::DOWN) side = b - 2;
    else if (playerDir == Direction::UP) side = 2 - b;
    else if (bulletDir == Direction::UP) side = p - 2;
    else if (bulletDir == Direction::DOWN) side = 2 - p;
    if (side == -1) {
      position = m_characterRightCentre;
      yaw = 90.0f;
    } else if (side == 1) {
      position = m_characterLeftCentre;
      yaw = 270.0f;
    } else {
      LogError("[GAMEPLAY EFFECT] Couldn't recognise defSide ", side);
    }
  }
  Play(Kind::HIT_REFLECTION, &player->GetTransform(), position, yaw);
}

void GamePlayEffectController::GetItemSpeedUp(GameObject* player) {
  if (!player) {
    LogError("[GAMEPLAY EFFECT] player == null?");
    return;
  }
  Play(Kind::GET_ITEM, &player->GetTransform(), glm::vec3(0.0f));
}

GamePlayEffectController::StopCallback GamePlayEffectController::GetItem(GameObject* player, Kind effectType) {
  if (!player) {
    LogError("[GAMEPLAY EFFECT] player == null?");
    return {};
  }
  return Play(effectType, &player->GetTransform(), glm::vec3(0.0f));
}

void GamePlayEffectController::HitOtherPlayer(GameObject* player) {
  if (!player) {
    LogError("[GAMEPLAY EFFECT] player == null?");
    return;
  }
  Play(Kind::STUN_HIT, &player->GetTransform(), m_characterFrontCollisionPoint);
}

void GamePlayEffectController::PlayerDyingSmoke(GameObject* player, bool isSuperBullet) {
  if (!player) {
    LogError("[GAMEPLAY EFFECT] player == null?");
    return;
  }
  // The smoke hangs from the character itself, so it trails along while the body is thrown.
  Play(isSuperBullet ? Kind::PLAYER_DYING_SMOKE_SUPER : Kind::PLAYER_DYING_SMOKE, &player->GetTransform(), glm::vec3(0.0f));
}

void GamePlayEffectController::PlayerExplosion(GameObject* player) {
  if (!player) {
    LogError("[GAMEPLAY EFFECT] player == null?");
    return;
  }
  // The explosion is a sibling at the character's place, not its child, so it stays visible when
  // the character is switched off. A character without a parent gets none: Play logs that and
  // returns the effect to the pool.
  Play(Kind::PLAYER_EXPLOSION, player->GetTransform().Parent(), player->GetTransform().LocalPosition());
}

void GamePlayEffectController::ExplodeDynamite(GameObject* dynamite) {
  if (!dynamite) {
    LogError("[GAMEPLAY EFFECT] dynamite == null?");
    return;
  }
  // Placed beside the dynamite for the same reason: it does not depend on the dynamite's object
  // staying on.
  Play(Kind::DYNAMITE_EXPLOSION, dynamite->GetTransform().Parent(), dynamite->GetTransform().LocalPosition());
}

// ---- Auras ----------------------------------------------------------------------------------------

int GamePlayEffectController::AuraSlot(Kind aura) {
  // The slot is the second index into m_auraStops; -1 marks a kind that is no aura, which the
  // three methods below reject.
  return aura == Kind::SHOCK_WAVE ? 0 : aura == Kind::INVINCIBLE ? 1 : -1;
}

void GamePlayEffectController::StartAura(int participant, GameObject* character, Kind aura) {
  const int slot = AuraSlot(aura);
  if (participant < 0 || participant >= GameState::k_MAX_PLAYER_NUMBER || slot < 0) return;
  // A second start would overwrite the stored callback, and the first loop could then no longer be
  // stopped on its own.
  if (AuraRunning(participant, aura)) return;
  // If nothing could be played the callback is empty, so the aura counts as not running and a
  // later start tries again.
  m_auraStops[participant][slot] = GetItem(character, aura);
}

void GamePlayEffectController::StopAura(int participant, Kind aura) {
  const int slot = AuraSlot(aura);
  if (participant < 0 || participant >= GameState::k_MAX_PLAYER_NUMBER || slot < 0) return;
  // The slot is emptied before the callback runs, so the aura already counts as stopped by then.
  // It is set to null explicitly because a move alone does not promise an empty source.
  StopCallback stop = std::move(m_auraStops[participant][slot]);
  m_auraStops[participant][slot] = nullptr;
  if (stop) stop();
}

bool GamePlayEffectController::AuraRunning(int participant, Kind aura) const {
  const int slot = AuraSlot(aura);
  if (participant < 0 || participant >= GameState::k_MAX_PLAYER_NUMBER || slot < 0) return false;
  return static_cast<bool>(m_auraStops[participant][slot]);
}

}  // namespace gf
