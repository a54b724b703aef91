// The pooled match effects: the pool's queues, the controller's poses and releases, the auras, and
// a warm match that makes no effect objects beyond the preload.
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "core/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "match/effects/GamePlayEffectController.h"
#include "match/effects/GamePlayEffectsPool.h"

namespace gf {
namespace {

using Kind = GameplayParticleEffects;

// Half a second is 30 frames. Tests that wait for a one-shot to come back run 30 + 2 frames.
constexpr float k_ONE_SHOT_SECONDS = 0.5f;

// Stand-in templates: one particle system each, the auras looping.
TemplateRef EffectTemplate(Kind kind) {
  // The kind is captured by value because the template can build copies long after this call has
  // returned.
  return MakeTemplate("Effect", [kind](GameObject& root) {
    ParticleSettings s;
    // Preloaded copies wait in the pool, so a system must not start by itself when it is created.
    s.playOnAwake = false;
    s.duration = k_ONE_SHOT_SECONDS;
    // The two looping kinds run until they are stopped; the others end after their duration, which
    // is what lets the tests see them return by themselves.
    s.loop = kind == Kind::SHOCK_WAVE || kind == Kind::INVINCIBLE;
    s.burstCount = 4;
    // The system sits on a child, so code that looked for it on the root alone would find nothing.
    GameObject::Create("Particles", &root.GetTransform())->AddComponent<ParticleSystem>(s);
  });
}

// Shared set-up for the effect tests. `MakeEffects` puts a pool and a controller on one node and
// points `pool` and `effects` at them. A second call overwrites both pointers, so a test that
// builds two matches must save or destroy the old node first.
class EffectsTest : public test::MatchTest {
 protected:
  // A pool (with `preload` of every kind) and its controller, with the poses set apart.
  void MakeEffects(int preload, std::vector<int> counts = {}) {
    BuildScope scope;
    GameObject* node = GameObject::Create("GamePlayEffects");
    pool = node->AddComponent<GamePlayEffectsPool>();
    // Templates are looked up by the kind's integer value, so they are added in ascending order
    // with no gaps.
    for (int k = 0; k < k_EFFECT_KIND_COUNT; ++k) pool->m_effectPrefabs.push_back(EffectTemplate(static_cast<Kind>(k)));
    // A non-empty `counts` replaces `preload` entirely. It may be shorter than the number of
    // kinds: {1} makes one object of the first kind ahead and leaves the rest to be made on
    // demand.
    pool->m_preloadEffectCounts = counts.empty() ? std::vector<int>(k_EFFECT_KIND_COUNT, preload) : counts;
    effects = node->AddComponent<GamePlayEffectController>();
    // The poses differ from one another so that a mixed-up one shows. Left and right differ in the
    // sign of x, and muzzle plus front offset gives (0, 1, 2), apart from the collision point (0,
    // 1, 1).
    effects->m_defaultMuzzlePosition = {0, 2, 2};
    effects->m_relativeDeflectionFront = {0, -1, 0};
    effects->m_characterLeftCentre = {-1, 1, 0};
    effects->m_characterRightCentre = {1, 1, 0};
    effects->m_characterFrontCollisionPoint = {0, 1, 1};
  }
  GameObject* Character(const char* name = "Character") { return GameObject::Create(name); }
  // Sums the objects created over all kinds, whether queued or playing. Two equal readings mean
  // the pool has not grown between them.
  int Made() const {
    int n = 0;
    for (int k = 0; k < k_EFFECT_KIND_COUNT; ++k) n += pool->MadeCount(static_cast<Kind>(k));
    return n;
  }

  GamePlayEffectsPool* pool = nullptr;
  GamePlayEffectController* effects = nullptr;
};

// ---- Deflection side ---------------------------------------------------------------------------

struct DeflectionCase {
  // `bullet` is the way the bullet travels, not where it comes from. For a player facing UP, a
  // bullet going DOWN hits the front, one going RIGHT arrives from the left, and one going UP
  // comes from behind.
  Direction player, bullet;
  // Expected position in the character's local space.
  glm::vec3 position;
  glm::vec3 facing;  // where the effect's forward (+z) points on the character
};

class DeflectionTest : public EffectsTest, public ::testing::WithParamInterface<DeflectionCase> {};

TEST_P(DeflectionTest, SparkSitsOnTheSideTheBulletCameFrom) {
  const DeflectionCase& c = GetParam();
  MakeEffects(1);
  GameObject* character = Character();
  GameObject* bullet = Character("Bullet");
  effects->PingArmour(bullet, character, c.player, c.bullet);
  const auto active = effects->ActiveEffects(Kind::HIT_REFLECTION);
  ASSERT_EQ(active.size(), 1u);
  const Transform& t = active[0].m_gameObject->GetTransform();
  // The parent is checked first because the local position and facing below mean what the table
  // says only under the character.
  EXPECT_EQ(t.Parent(), &character->GetTransform());
  // The rotation is compared through the direction it gives +z, since a quaternion and its
  // negation are the same rotation but differ as numbers.
  const glm::vec3 p = t.LocalPosition(), f = t.LocalRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::distance(p, c.position), 0.0f, 1e-4f) << p.x << "," << p.y << "," << p.z;
  EXPECT_NEAR(glm::distance(f, c.facing), 0.0f, 1e-4f) << f.x << "," << f.y << "," << f.z;
}

// Left centre (-1, 1, 0) turned 270 faces -x; right centre turned 90 faces +x; the front is the
// muzzle (0, 2, 2) plus the front offset (0, -1, 0), unturned.
INSTANTIATE_TEST_SUITE_P(
    Table, DeflectionTest,
    ::testing::Values(DeflectionCase{Direction::UP, Direction::RIGHT, {-1, 1, 0}, {-1, 0, 0}},
                      DeflectionCase{Direction::UP, Direction::DOWN, {0, 1, 2}, {0, 0, 1}},
                      DeflectionCase{Direction::UP, Direction::LEFT, {1, 1, 0}, {1, 0, 0}},
                      DeflectionCase{Direction::DOWN, Direction::RIGHT, {1, 1, 0}, {1, 0, 0}},
                      DeflectionCase{Direction::DOWN, Direction::LEFT, {-1, 1, 0}, {-1, 0, 0}},
                      DeflectionCase{Direction::RIGHT, Direction::UP, {1, 1, 0}, {1, 0, 0}},
                      DeflectionCase{Direction::RIGHT, Direction::DOWN, {-1, 1, 0}, {-1, 0, 0}},
                      DeflectionCase{Direction::LEFT, Direction::UP, {-1, 1, 0}, {-1, 0, 0}},
                      DeflectionCase{Direction::LEFT, Direction::RIGHT, {0, 1, 2}, {0, 0, 1}}));

TEST_F(EffectsTest, AHitFromBehindPlaysNoSparkAndMissingObjectsAreSkipped) {
  MakeEffects(1);
  GameObject* character = Character();
  {
    // The capture ends with this block, so the calls with null objects further down are not
    // required to be silent.
    LogCapture log;
    effects->PingArmour(Character("Bullet"), character, Direction::UP, Direction::UP);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a hit from behind that does not kill is no fault";
  }
  effects->PingArmour(nullptr, character, Direction::UP, Direction::DOWN);
  effects->PingArmour(Character("Bullet"), nullptr, Direction::UP, Direction::DOWN);
  effects->FireBullet(nullptr);
  effects->ExplodeDynamite(nullptr);
  EXPECT_EQ(effects->ActiveCount(Kind::HIT_REFLECTION), 0);
  EXPECT_EQ(effects->ActiveCount(Kind::MUZZLEFLASH), 0);
  // One spark was preloaded and it is still queued, so none of the skipped calls took an object
  // and lost it.
  EXPECT_EQ(pool->QueuedCount(Kind::HIT_REFLECTION), 1) << "nothing was taken";
}

// ---- Poses of the other calls ------------------------------------------------------------------

TEST_F(EffectsTest, ExplosionsStayUnderTheParentWhereTheObjectWas) {
  MakeEffects(1);
  GameObject* field = GameObject::Create("Field");
  GameObject* character = GameObject::Create("Character", &field->GetTransform());
  // A position away from the origin, so an explosion left at the field's own origin would be
  // noticed.
  character->GetTransform().SetLocalPosition({3, 0, 7});
  effects->PlayerExplosion(character);
  effects->HitOtherPlayer(character);
  const auto boom = effects->ActiveEffects(Kind::PLAYER_EXPLOSION);
  ASSERT_EQ(boom.size(), 1u);
  // The explosion is a sibling of the character, not its child, so it does not depend on the
  // character staying active.
  EXPECT_EQ(boom[0].m_gameObject->GetTransform().Parent(), &field->GetTransform());
  EXPECT_EQ(boom[0].m_gameObject->GetTransform().LocalPosition(), glm::vec3(3, 0, 7));
  const auto stun = effects->ActiveEffects(Kind::STUN_HIT);
  ASSERT_EQ(stun.size(), 1u);
  EXPECT_EQ(stun[0].m_gameObject->GetTransform().LocalPosition(), glm::vec3(0, 1, 1)) << "the front collision point";
}

// ---- Queues and releases -----------------------------------------------------------------------

TEST_F(EffectsTest, ADryQueueGrowsByOneAndOneShotsComeBackAfterTheirDuration) {
  MakeEffects(1);
  GameObject* character = Character();
  // The first shot takes the preloaded flash; the next two find the queue empty and make one each,
  // which gives 3 made and 3 playing.
  for (int i = 0; i < 3; ++i) effects->FireBullet(character);
  EXPECT_EQ(pool->MadeCount(Kind::MUZZLEFLASH), 3);
  EXPECT_EQ(effects->ActiveCount(Kind::MUZZLEFLASH), 3);
  EXPECT_EQ(pool->QueuedCount(Kind::MUZZLEFLASH), 0);
  // 0.5 × 60 + 2 = 32 frames: the 30 of the effect and two to spare for its release.
  Frames(static_cast<int>(k_ONE_SHOT_SECONDS * 60) + 2);
  EXPECT_EQ(effects->ActiveCount(Kind::MUZZLEFLASH), 0);
  EXPECT_EQ(pool->QueuedCount(Kind::MUZZLEFLASH), 3);
  for (int i = 0; i < 3; ++i) effects->FireBullet(character);
  EXPECT_EQ(pool->MadeCount(Kind::MUZZLEFLASH), 3) << "recycled, not made again";
}

TEST_F(EffectsTest, AOneShotReleasedByReleaseAllIsNotGivenBackAgain) {
  MakeEffects(1);
  GameObject* character = Character();
  effects->FireBullet(character);
  // The callback ends this one aura. It is kept so that it can be called late, after the aura has
  // already been released by other means.
  GamePlayEffectController::StopCallback stop = effects->GetItem(character, Kind::INVINCIBLE);
  ASSERT_TRUE(stop);
  Frames(2);
  // Sends back both kinds at once, the one-shot before its timer has run out and the loop before
  // its stop is called.
  effects->ReleaseAllEffects();
  EXPECT_EQ(pool->QueuedCount(Kind::MUZZLEFLASH), 1);
  EXPECT_EQ(pool->QueuedCount(Kind::INVINCIBLE), 1);
  // The flash's timer runs out and the aura's late stop comes: neither queues a second copy.
  Frames(static_cast<int>(k_ONE_SHOT_SECONDS * 60) + 2);
  stop();
  EXPECT_EQ(pool->QueuedCount(Kind::MUZZLEFLASH), 1);
  EXPECT_EQ(pool->QueuedCount(Kind::INVINCIBLE), 1);
  // Taking twice gives two different objects.
  effects->FireBullet(character);
  effects->FireBullet(character);
  const auto active = effects->ActiveEffects(Kind::MUZZLEFLASH);
  ASSERT_EQ(active.size(), 2u);
  // Had the flash been queued twice, both shots would have been handed the same object. With one
  // queued copy, the second shot has to make a new one.
  EXPECT_NE(active[0].m_gameObject.Get(), active[1].m_gameObject.Get());
}

TEST_F(EffectsTest, AKindWithoutTemplateOrPoolPlaysNothing) {
  MakeEffects(0, {1});  // only the muzzle flash made ahead
  GameObject* character = Character();
  // No copy of this kind was made ahead, so taking one needs the template, and clearing it leaves
  // the pool with nothing to give.
  pool->m_effectPrefabs[static_cast<int>(Kind::GET_ITEM)] = nullptr;
  effects->GetItemSpeedUp(character);
  EXPECT_EQ(effects->ActiveCount(Kind::GET_ITEM), 0);
  effects->HitOtherPlayer(character);
  EXPECT_EQ(pool->MadeCount(Kind::STUN_HIT), 1) << "kinds past the preload list are made on demand";
}

// ---- Auras -------------------------------------------------------------------------------------

TEST_F(EffectsTest, OneAuraOfEachKindPerParticipant) {
  // Two of each kind are made ahead, one for each participant, so the count at the end shows
  // whether restarting an aura made a third.
  MakeEffects(2);
  GameObject* a = Character("A");
  GameObject* b = Character("B");
  effects->StartAura(1, a, Kind::SHOCK_WAVE);
  // The repeated start for the same participant and kind must not add a second aura; otherwise one
  // stop would leave the other playing.
  effects->StartAura(1, a, Kind::SHOCK_WAVE);
  EXPECT_EQ(effects->ActiveCount(Kind::SHOCK_WAVE), 1);
  effects->StartAura(1, a, Kind::INVINCIBLE);
  effects->StartAura(2, b, Kind::SHOCK_WAVE);
  EXPECT_EQ(effects->ActiveCount(Kind::SHOCK_WAVE), 2);
  EXPECT_EQ(effects->ActiveCount(Kind::INVINCIBLE), 1);
  // 120 frames are 2 s, four times the duration at which a one-shot would have ended.
  Frames(120);
  EXPECT_EQ(effects->ActiveCount(Kind::SHOCK_WAVE), 2) << "loops play until stopped";
  effects->StopAura(1, Kind::SHOCK_WAVE);
  // The second stop finds nothing running. Participant 2's aura of the same kind must survive it.
  effects->StopAura(1, Kind::SHOCK_WAVE);
  EXPECT_EQ(effects->ActiveCount(Kind::SHOCK_WAVE), 1);
  // Auras are told apart by participant and kind together, so stopping this one leaves the same
  // participant's other aura running.
  EXPECT_FALSE(effects->AuraRunning(1, Kind::SHOCK_WAVE));
  EXPECT_TRUE(effects->AuraRunning(1, Kind::INVINCIBLE));
  effects->StartAura(1, a, Kind::SHOCK_WAVE);
  EXPECT_EQ(effects->ActiveCount(Kind::SHOCK_WAVE), 2) << "a stopped aura may start again";
  EXPECT_EQ(pool->MadeCount(Kind::SHOCK_WAVE), 2);
}

// ---- A warm match ------------------------------------------------------------------------------

TEST_F(EffectsTest, AWarmTwelveParticipantMatchMakesNoEffectBeyondThePreload) {
  const auto& counts = GamePlayEffectsPool::k_MATCH_PRELOAD_COUNTS;
  // The preload argument of 0 is ignored here because the counts list is not empty.
  MakeEffects(0, std::vector<int>(counts.begin(), counts.end()));
  MatchSettings::Current().autoplay = true;
  GameFieldController* driver = MakeDriver(test::k_EXP_12_PLAYERS_DIFFICULTY_4);
  Frames(1);
  ASSERT_EQ(driver->PlayerNumber(), 12);
  // The baseline is taken after the preload and before the match starts, so whatever is made
  // during play shows as a difference.
  const int preload = Made();
  driver->StartGame();
  int played = 0;
  // At most 1500 frames, about 25 s, so a match that does not finish still ends the test.
  for (int f = 0; f < 1500 && !driver->IsOver(); ++f) {
    Frames(1);
    // Adds one for each kind that is playing in each frame, not one for each effect. The sum
    // serves just to show that something played.
    for (int k = 0; k < k_EFFECT_KIND_COUNT; ++k) played += effects->ActiveCount(static_cast<Kind>(k)) > 0;
  }
  // Guards the final check: a match that ended early could stay within the preload without having
  // put any load on the pool.
  EXPECT_GT(driver->CurrentState()->m_gameTime, 600) << "a match long enough to be warm";
  EXPECT_GT(played, 0) << "the match played effects";
  // Equality means no queue ran dry during play, as a dry queue would have made another object.
  EXPECT_EQ(Made(), preload);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST_F(EffectsTest, ARetryBuiltBeforeTheOldMatchIsFreedFindsTheNewPool) {
  MakeEffects(1);
  // Saved before the second `MakeEffects` overwrites `pool`.
  GameObject* oldNode = &pool->GetGameObject();
  // The new match's pool and controller arrive while the old pool is still published.
  Destroy(oldNode);
  MakeEffects(1);
  GamePlayEffectsPool* fresh = pool;
  Frames(2);
  GameObject* character = Character();
  effects->FireBullet(character);
  EXPECT_EQ(effects->ActiveCount(Kind::MUZZLEFLASH), 1);
  // The new pool began with one flash, so an empty queue shows that the shot took it from there
  // and not from the old pool.
  EXPECT_EQ(fresh->QueuedCount(Kind::MUZZLEFLASH), 0) << "taken from the new pool";
}

// As the game builds a match: the controller is given its own pool. A retry's first step, in the
// very frame the new match is built, already plays its effects, and the hand-over warns of nothing.
TEST_F(EffectsTest, ARetryPlaysEffectsFromItsFirstStepWithoutWarnings) {
  // The controller can find its pool in two ways, through its own field or through the published
  // one, and the hand-over has to work for both.
  for (bool ownPool : {true, false}) {
    SCOPED_TRACE(ownPool ? "pool handed to the controller" : "the published pool");
    MakeEffects(1);
    if (ownPool) effects->m_effectsPool = pool;
    Frames(1);
    // Capture starts once the first match stands, so the log holds what the hand-over from old to
    // new writes.
    LogCapture log;
    // The old node is still present while the new match is built, because no frame has run since
    // this call; two pools therefore exist at once.
    Destroy(&pool->GetGameObject());
    MakeEffects(1);
    if (ownPool) effects->m_effectsPool = pool;
    GamePlayEffectsPool* fresh = pool;
    // Fired without running a frame after the build, so the new controller must be able to play at
    // once.
    effects->FireBullet(Character());
    EXPECT_EQ(effects->ActiveCount(Kind::MUZZLEFLASH), 1);
    EXPECT_EQ(fresh->QueuedCount(Kind::MUZZLEFLASH), 0) << "taken from the new pool";
    EXPECT_EQ(GamePlayEffectsPool::Current(), fresh);
    Frames(2);  // the old match is freed
    EXPECT_EQ(GamePlayEffectsPool::Current(), fresh) << "the old pool's end leaves the new one";
    // Checked after the old match is freed, so warnings from the overlap of the two pools and from
    // the old pool's end would both be caught.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "[Singleton]"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "m_effects_pool == null?"));
    // Takes this round's node down before the next round builds its own, so the second way of
    // finding the pool is tested from a fresh start.
    Destroy(&pool->GetGameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace gf
