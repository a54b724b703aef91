// The skin model (dimming, particles, pose switch) and the loose parts with their proxy, on a
// small rig: one character node, a proxy body following it and one jointed part.
#include <vector>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "app/StateController.h"
#include "core/EngineRandom.h"
#include "core/Log.h"
#include "engine/Animator.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "match/RagdollController.h"
#include "match/SkinController.h"

namespace gf {
namespace {

using test::MatchTest;

// These are plain pointers into the tree that BuildRig makes, and they own nothing. They do not
// turn null when the engine destroys an object, so a test that watches for destruction keeps a Ref
// instead, as TheNextMatchOrMenuDestroysPartsAndProxy does.
struct Rig {
  GameObject* character = nullptr;
  SkinController* skin = nullptr;
  ParticleSystem* particles = nullptr;
  RagdollController* ragdoll = nullptr;
  GamePlayRagdollDummyController* proxy = nullptr;
  GameObject* part = nullptr;
  RigidBody* partBody = nullptr;
  FixedJoint* fixed = nullptr;
  CharacterJoint* joint = nullptr;
};

// The layout of a character template in miniature.
Rig BuildRig(GameObject* character, bool holdParent = false) {
  Rig rig;
  // The scope stays open until the function returns, so children, joints and the fields filled in
  // after AddComponent (parent, m_drag, m_animator) are all set while it is live. A frame must not
  // run before the return.
  BuildScope scope;
  rig.character = character;
  Transform& root = character->GetTransform();
  // One mesh and one material serve all three renderers of the rig: Body, Hidden and Ear.
  auto mesh = std::make_shared<Mesh>(Mesh::Box());
  auto material = std::make_shared<Material>();
  GameObject* body = GameObject::Create("Body", &root);
  body->AddComponent<MeshRenderer>(mesh, material);
  GameObject* off = GameObject::Create("Hidden", &root);  // switched off: still dimmed with the rest
  off->AddComponent<MeshRenderer>(mesh, material);
  off->SetActive(false);
  GameObject* dust = GameObject::Create("Dust", &root);
  ParticleSettings settings;
  // With playOnAwake off the system does not start by itself, so IsPlaying in the particle tests
  // shows what the skin did.
  settings.playOnAwake = false;
  rig.particles = dust->AddComponent<ParticleSystem>(settings);
  GameObject* muzzle = GameObject::Create("MuzzlePoint", &root);
  // Differs from the default (0, 2, 2) on purpose of the muzzle test, which has to tell a set
  // point from a fallen-back one.
  muzzle->GetTransform().SetLocalPosition({0, 1.5f, 0.8f});

  GameObject* dummy = GameObject::Create("RagdollDummy", &root);
  dummy->AddComponent<BoxCollider>(glm::vec3(0.3f));
  RigidBody* anchor = dummy->AddComponent<RigidBody>();
  // A kinematic body is not pushed by forces or joints, so the part hangs from the proxy and
  // cannot drag it away.
  anchor->SetKinematic(true);
  rig.proxy = dummy->AddComponent<GamePlayRagdollDummyController>();
  // The followed character is held in a field of its own, apart from the transform parent, because
  // the proxy leaves the hierarchy during a match and still has to know whom to follow.
  rig.proxy->parent = character;

  GameObject* ragdoll = GameObject::Create("Ragdoll", &root);
  rig.ragdoll = ragdoll->AddComponent<RagdollController>();
  // The drag for a match; the menu test expects k_MENU_DRAG in its place, while the match test
  // reads 1.5 back.
  rig.ragdoll->m_drag = 1.5f;
  rig.ragdoll->SetHoldParent(holdParent);
  rig.part = GameObject::Create("Ear", &ragdoll->GetTransform());
  rig.part->GetTransform().SetLocalPosition({0.3f, 2.0f, 0.0f});
  rig.part->AddComponent<MeshRenderer>(mesh, material);
  rig.part->AddComponent<BoxCollider>(glm::vec3(0.2f, 0.4f, 0.1f));
  rig.partBody = rig.part->AddComponent<RigidBody>();
  rig.fixed = rig.part->AddComponent<FixedJoint>();
  // Both joints hold the part to the same proxy body. The fixed one pins it in life; once death
  // destroys that, the character joint is what still ties the part, within its swing and twist
  // limits.
  rig.fixed->SetConnectedBody(anchor);
  rig.joint = rig.part->AddComponent<CharacterJoint>();
  rig.joint->SetConnectedBody(anchor);

  Animator* animator = character->AddComponent<Animator>();
  // The track ties the k_BATTLE_MODE flag to Body: one pose is left at its default and the other
  // tilts it by 0.3 radians, about 17 degrees, around x.
  animator->m_tracks.push_back({SkinController::k_BATTLE_MODE, body, {}, {glm::vec3(0.0f), glm::angleAxis(0.3f, glm::vec3(1, 0, 0))}});
  rig.skin = character->AddComponent<SkinController>();
  rig.skin->m_animator = animator;
  rig.skin->m_muzzlePoint = muzzle;
  return rig;
}

// Looks only at the object itself, not its children, and checks nothing, so the object must carry
// a renderer with a material.
Color MainColor(GameObject* object) { return object->GetComponent<MeshRenderer>()->GetMaterial()->color(); }

class CharacterPartsTest : public MatchTest {
 protected:
  // Callers run a frame after this before they change state or build a rig.
  StateController* States() {
    GameObject* object = GameObject::Create("StateController");
    return object->AddComponent<StateController>();
  }
  // Reads the animator's flag and not Body's rotation, so the answer does not depend on how far a
  // pose change has got.
  bool InBattlePose(const Rig& rig) { return rig.character->GetComponent<Animator>()->GetBool(SkinController::k_BATTLE_MODE); }
};

// ---- Skin model ------------------------------------------------------------------------------

TEST_F(CharacterPartsTest, DimmingTwiceThenUndimmingOnceLeavesTheModelUndimmed) {
  // Two disables against one enable show that dimming is a plain on/off state: a nesting counter
  // would still stand at 1 after the single enable and leave the model dark.
  Rig rig = BuildRig(GameObject::Create("Character"));
  GameObject* hidden = &rig.character->GetTransform().Find("Hidden")->GetGameObject();
  rig.skin->ChangeColorDisable();
  rig.skin->ChangeColorDisable();
  EXPECT_TRUE(rig.skin->IsDimmed());
  EXPECT_EQ(MainColor(rig.part), SkinController::s_disableColor);
  EXPECT_EQ(MainColor(hidden), SkinController::s_disableColor) << "switched-off renderers are dimmed too";
  rig.skin->ChangeColorEnable();
  EXPECT_FALSE(rig.skin->IsDimmed());
  for (GameObject* o : {rig.part, hidden}) EXPECT_EQ(MainColor(o), SkinController::s_enableColor);
}

TEST_F(CharacterPartsTest, HideAndShowSwitchEveryRenderer) {
  Rig rig = BuildRig(GameObject::Create("Character"));
  std::vector<MeshRenderer*> renderers;
  // The true argument takes in inactive objects. Body, Hidden and Ear make the 3 asserted next;
  // without the switched-off Hidden there would be 2.
  rig.character->GetComponentsInChildren(renderers, true);
  ASSERT_EQ(renderers.size(), 3u);
  rig.skin->Hide();
  for (MeshRenderer* r : renderers) EXPECT_FALSE(r->Enabled());
  rig.skin->Show();
  for (MeshRenderer* r : renderers) EXPECT_TRUE(r->Enabled());
}

TEST_F(CharacterPartsTest, MuzzlePointOrItsDefault) {
  Rig rig = BuildRig(GameObject::Create("Character"));
  EXPECT_EQ(rig.skin->MuzzlePointLocalPosition(), glm::vec3(0, 1.5f, 0.8f));
  // Opened after the rigged query and before the bare one, so the single error counted belongs to
  // the controller without a muzzle point.
  LogCapture capture;
  SkinController* bare = GameObject::Create("Bare")->AddComponent<SkinController>();
  EXPECT_EQ(bare->MuzzlePointLocalPosition(), glm::vec3(0, 2, 2));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Character] m_muzzlePoint == null? Is it set in the Editor?"));
}

struct ParticleCase {
  State state;
  bool disabled;
  bool playing;
  bool battle;
};
// The base fixture is already a testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class SkinParticleTest : public CharacterPartsTest, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(SkinParticleTest, ParticlesAndPoseFollowTheState) {
  const ParticleCase& c = GetParam();
  StateController* states = States();
  Frames(1);
  // The menu row makes no transition here, so it checks the state the controller starts in.
  if (c.state != State::MAIN_MENU) StateController::TransitionTo(c.state);
  // Built after the state is set: the skin has to pick up a state already in force. The transition
  // further down covers the other path, a change while the skin is alive.
  Rig rig = BuildRig(GameObject::Create("Character"));
  if (c.disabled) rig.skin->DisableParticle();
  Frames(2);
  EXPECT_EQ(rig.particles->IsPlaying(), c.playing);
  EXPECT_EQ(InBattlePose(rig), c.battle);
  // Back to the menu: particles stop and the pose leaves battle mode.
  StateController::TransitionTo(State::MAIN_MENU);
  Frames(1);
  EXPECT_FALSE(rig.particles->IsPlaying());
  EXPECT_FALSE(InBattlePose(rig));
  (void)states;
}

// The third row is the second with particles disabled: playing turns false while battle stays
// true, so the two effects of the state are independent.
INSTANTIATE_TEST_SUITE_P(States, SkinParticleTest,
                         ::testing::Values(ParticleCase{State::MAIN_MENU, false, false, false},
                                           ParticleCase{State::GAMEPLAY, false, true, true},
                                           ParticleCase{State::GAMEPLAY, true, false, true}));

// ---- Loose parts -----------------------------------------------------------------------------

TEST_F(CharacterPartsTest, InTheMenuPartsStayOnTheModelHeavilyDamped) {
  States();
  Frames(1);
  Rig rig = BuildRig(GameObject::Create("Character"));
  // Read before the first frame, while the tensor is still unscaled; it is the base for the scale
  // check below.
  const glm::vec3 inertia = rig.partBody->InertiaTensor();
  // 60 frames are one second, twice the half second after which parts leave their character in a
  // match.
  Frames(60);
  EXPECT_EQ(rig.part->GetTransform().Parent()->Parent(), &rig.character->GetTransform()) << "never detached in the menu";
  EXPECT_FLOAT_EQ(rig.partBody->Drag(), RagdollController::k_MENU_DRAG);
  EXPECT_FALSE(rig.partBody->UseGravity());
  EXPECT_NEAR(rig.partBody->InertiaTensor().x, inertia.x * RagdollController::k_MENU_INERTIA_SCALE, 1e-5f);
  ASSERT_EQ(rig.ragdoll->Children().size(), 1u);
  EXPECT_EQ(rig.ragdoll->Children()[0].fixedJoint.Get(), rig.fixed);
  // A character that belongs to no match has no participant index, and -1 stands for that.
  EXPECT_EQ(rig.ragdoll->PlayerIndex(), -1);
  // The model still carries its parts as it moves.
  for (int i = 1; i <= 50; ++i) {
    rig.character->GetTransform().SetPosition({0.1f * i, 0, 0});
    Frames(1);
  }
  // The character ends at 0.1 × 50 = 5.0 and the part sits 0.3 to its side, hence 5.3. One step is
  // 0.1, so the tolerance of 0.15 lets the part lag by a single frame.
  EXPECT_NEAR(rig.part->GetTransform().Position().x, 5.3f, 0.15f) << "within a step of motion";
}

TEST_F(CharacterPartsTest, TheProxyTurnsAQuarterOfTheRestOfTheWayToItsCharacterEachStep) {
  States();
  Frames(1);
  Rig rig = BuildRig(GameObject::Create("Character"));
  Frames(2);
  RigidBody* proxy = rig.proxy->Body();
  ASSERT_NE(proxy, nullptr);
  rig.character->GetTransform().SetRotation(glm::angleAxis(glm::radians(80.0f), glm::vec3(0, 1, 0)));
  float left = 80.0f;
  for (int step = 1; step <= 4; ++step) {
    engine->Step(Engine::k_FIXED_DELTA_TIME);  // one physics step
    left *= 0.75f;
    const float angle = glm::degrees(glm::angle(glm::inverse(proxy->Rotation()) * rig.character->GetTransform().Rotation()));
    EXPECT_NEAR(angle, left, 0.5f) << "after step " << step;
  }
}

class LoosePartsMatchTest : public CharacterPartsTest {
 protected:
  // The order matters: the state controller gets a frame before the transition, and the state is
  // already GAMEPLAY when the driver is made, started and given its rigs.
  void SetUp() override {
    CharacterPartsTest::SetUp();
    States();
    Frames(1);
    StateController::TransitionTo(State::GAMEPLAY);
    driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
    Frames(1);
    driver->StartGame();
  }
  // The rig on participant `index`'s character, shown once the match has drawn it.
  Rig RigOn(int index, bool holdParent = false) {
    // The index is not checked here, so it must be one of the match's participants; the tests use
    // 0 to 3.
    Rig rig = BuildRig(driver->PlayerObjs()[index].Get(), holdParent);
    // These two frames count towards the half second before detachment, so the tests add them to
    // their own waits.
    Frames(2);
    return rig;
  }
  GameFieldController* driver = nullptr;
};

TEST_F(LoosePartsMatchTest, PartsDetachAfterHalfASecondAndFollowThroughTheirJoints) {
  Rig rig = RigOn(0);
  EXPECT_EQ(rig.ragdoll->PlayerIndex(), 0);
  EXPECT_EQ(rig.partBody->GetInterpolation(), RigidBody::Interpolation::Interpolate) << "the local player's parts";
  EXPECT_FLOAT_EQ(rig.partBody->Drag(), 1.5f);
  Frames(24);  // 26 frames after the start: not yet
  EXPECT_NE(rig.ragdoll->GetTransform().Parent(), nullptr);
  // 2 + 24 + 8 = 34 frames, just past the 30 that make half a second.
  Frames(8);
  EXPECT_EQ(rig.ragdoll->GetTransform().Parent(), nullptr);
  EXPECT_EQ(rig.proxy->GetTransform().Parent(), nullptr) << "the proxy left the character when it started";
  // Off its parent, the part still follows the character through the proxy.
  const glm::vec3 offset = rig.part->GetTransform().Position() - rig.character->GetTransform().Position();
  Frames(60);
  const glm::vec3 now = rig.part->GetTransform().Position() - rig.character->GetTransform().Position();
  // Offsets from the character are compared, not world positions, since the character may move
  // during that second. The 0.6 allows for the part swinging and trailing on its joints.
  EXPECT_NEAR(glm::length(now - offset), 0.0f, 0.6f);
  EXPECT_TRUE(rig.fixed->Active());
}

// A character that stands still for seconds (a first match waits under the rank list) lets its
// loose parts come to rest; they must still go with it when it runs.
TEST_F(LoosePartsMatchTest, PartsThatCameToRestGoWithTheCharacterWhenItMoves) {
  Rig rig = RigOn(0);
  Frames(300);
  ASSERT_TRUE(rig.partBody->IsSleeping()) << "the fixture needs resting parts";
  // Moved ahead of each step (the match puts it back on its own square after the step).
  Transform& character = rig.character->GetTransform();
  const glm::vec3 start = character.Position();
  const glm::vec3 offset = rig.part->GetTransform().Position() - start;
  glm::vec3 at = start;
  for (int i = 1; i <= 60; ++i) {
    at = start + glm::vec3(0.1f * i, 0.0f, 0.0f);
    character.SetPosition(at);
    Frames(1);
  }
  const glm::vec3 now = rig.part->GetTransform().Position() - at;
  EXPECT_NEAR(glm::length(now - offset), 0.0f, 0.6f) << "the part stayed where the character rested";
}

TEST_F(LoosePartsMatchTest, HoldParentKeepsThePartsOn) {
  Rig rig = RigOn(1, true);
  EXPECT_EQ(rig.ragdoll->PlayerIndex(), 1);
  EXPECT_EQ(rig.partBody->GetInterpolation(), RigidBody::Interpolation::None);
  // 62 frames with RigOn's two, more than double the detach delay, so a part still attached is
  // being held and not merely early.
  Frames(60);
  EXPECT_NE(rig.ragdoll->GetTransform().Parent(), nullptr);
}

TEST_F(LoosePartsMatchTest, DeathThrowsThePartsAndSwitchesThemOffAfterFourSeconds) {
  Rig rig = RigOn(0);
  Frames(40);
  ASSERT_EQ(rig.ragdoll->GetTransform().Parent(), nullptr);
  // The hit falls on participant 0, which is why this rig sits on index 0.
  driver->DebugLoseBulletHit();
  // The death becomes visible within a few frames; the part is thrown upward and loosened.
  for (int i = 0; i < 10 && rig.fixed; ++i) Frames(1);
  EXPECT_EQ(rig.part->GetComponent<FixedJoint>(), nullptr) << "fixed joint destroyed";
  EXPECT_TRUE(rig.partBody->UseGravity());
  // The match drag of 1.5 is taken off, so it does not brake the throw.
  EXPECT_FLOAT_EQ(rig.partBody->Drag(), 0.0f);
  EXPECT_FLOAT_EQ(rig.joint->Swing1Limit().limit, RagdollController::k_DEATH_LIMIT_DEGREES);
  EXPECT_FLOAT_EQ(rig.joint->LowTwistLimit().limit, RagdollController::k_DEATH_LIMIT_DEGREES);
  EXPECT_FLOAT_EQ(rig.joint->HighTwistLimit().limit, RagdollController::k_DEATH_LIMIT_DEGREES);
  // The impulse (r1 - 0.5, r2, r3 - 0.5) × 40 on 1 kg: upward, at most 40 units per second.
  const glm::vec3 v = rig.partBody->Velocity();
  EXPECT_GT(v.y, 0.0f);
  // A random r between 0 and 1 gives (r - 0.5) × 40, which lies between -20 and 20; the extra half
  // unit is slack for the steps already simulated. Upward there is no 0.5 taken off, so y cannot
  // start negative.
  EXPECT_LE(std::abs(v.x), 20.5f);
  EXPECT_LE(std::abs(v.z), 20.5f);
  EXPECT_GT(glm::length(v), 1.0f);
  Frames(230);  // under 4 s
  EXPECT_TRUE(rig.ragdoll->GetGameObject().ActiveSelf());
  // 250 frames since the velocity was read, about 4.17 s, so the limit has passed wherever in the
  // earlier wait the death became visible.
  Frames(20);
  EXPECT_FALSE(rig.ragdoll->GetGameObject().ActiveSelf());
}

// Every draw the engine's random source gives is `value` (Range: its lower end).
class ConstantRandom final : public IRandomSource {
 public:
  explicit ConstantRandom(float value) : m_value(value) {}
  int Range(int minInclusive, int) override { return minInclusive; }
  float Value() override { return m_value; }

 private:
  float m_value;
};

// A part without joints takes the throw's velocity, (r1 − 0.5, r2, r3 − 0.5) × 40 on 1 kg: with every
// draw a quarter it goes up at 10 although its sideways parts are negative.
TEST_F(LoosePartsMatchTest, TheDeathThrowOfAPartPointsUp) {
  Rig rig = RigOn(0);
  Destroy(rig.fixed);
  Destroy(rig.joint);
  Frames(40);
  ConstantRandom draws(0.25f);
  ScopedRandomSource scoped(draws);
  driver->DebugLoseBulletHit();
  for (int i = 0; i < 10 && !rig.partBody->UseGravity(); ++i) Frames(1);
  ASSERT_TRUE(rig.partBody->UseGravity()) << "not thrown";
  const glm::vec3 v = rig.partBody->Velocity();
  EXPECT_NEAR(v.y, 10.0f, 0.5f);
  EXPECT_LT(v.x, 0.0f);  // sideways the character's own fall may add or take a little
  EXPECT_LT(v.z, 0.0f);
  EXPECT_LE(glm::length(glm::vec2(v.x, v.z)), 10.0f * std::sqrt(2.0f) + 0.5f);
}

TEST_F(LoosePartsMatchTest, OthersDeathsLeaveThePartsAlone) {
  Rig rig = RigOn(2);
  Frames(40);
  driver->DebugLoseBulletHit();  // participant 0
  // As long as the previous test waits for the death to show, so an untouched joint here means the
  // death was ignored and not that it is still to come.
  Frames(10);
  EXPECT_NE(rig.part->GetComponent<FixedJoint>(), nullptr);
  EXPECT_FALSE(rig.partBody->UseGravity());
}

TEST_F(LoosePartsMatchTest, TheNextMatchOrMenuDestroysPartsAndProxy) {
  Rig rig = RigOn(1);
  Frames(40);
  // A Ref reads as false once its object is destroyed, which the last two checks rely on.
  Ref<GameObject> ragdoll = &rig.ragdoll->GetGameObject();
  Ref<GameObject> proxy = &rig.proxy->GetGameObject();
  StateController::TransitionTo(State::RESULTS);
  Frames(1);
  EXPECT_TRUE(ragdoll && proxy) << "the results keep the match";
  StateController::TransitionTo(State::MAIN_MENU);
  Frames(1);
  EXPECT_FALSE(ragdoll);
  EXPECT_FALSE(proxy);
}

// The rank list opens over a profile's first match and makes its reward models then: a model that
// is none of the match's characters keeps its parts on it, as in the menus, and keeps them when
// the match ends.
TEST_F(LoosePartsMatchTest, AScreensModelDuringAMatchKeepsItsPartsOn) {
  GameObject* reward = GameObject::Create("RewardModel");
  reward->GetTransform().SetLocalScale(glm::vec3(70.0f));
  Rig rig = BuildRig(reward, false);
  Frames(60);
  EXPECT_EQ(rig.ragdoll->PlayerIndex(), -1);
  EXPECT_EQ(rig.ragdoll->GetTransform().Parent(), &reward->GetTransform()) << "not set loose in the match's world";
  EXPECT_FLOAT_EQ(rig.partBody->Drag(), RagdollController::k_MENU_DRAG);
  Ref<GameObject> ragdoll = &rig.ragdoll->GetGameObject();
  StateController::TransitionTo(State::MAIN_MENU);
  Frames(1);
  EXPECT_TRUE(ragdoll) << "it goes with its model, not with the match";
}

TEST_F(LoosePartsMatchTest, PartsSwitchOffWhenTheirCharacterIsGone) {
  Rig rig = RigOn(3);
  Frames(40);
  // By now the parts and the proxy have left the character's hierarchy, so destroying it does not
  // take them along. They have to notice the loss themselves, and they switch off instead of being
  // destroyed.
  Destroy(rig.character);
  Frames(2);
  EXPECT_FALSE(rig.ragdoll->GetGameObject().ActiveSelf());
  EXPECT_FALSE(rig.proxy->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace gf
