// The gameplay companions: a prop riding its road block down, balloons tied to characters, and
// where the special-kill marker lands on the HUD.
#include <cmath>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "app/StateController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "match/effects/GamePlayBalloonController.h"
#include "match/effects/GamePlaySpecialBulletKillController.h"
#include "match/effects/GamePlayStageObjectController.h"
#include "match/scenery/BlockDestroyController.h"

namespace gf {
namespace {

// ---- Riding props ----------------------------------------------------------------------------------

class RidingPropTest : public test::EngineTest {};

TEST_F(RidingPropTest, FindsItsBlockAndRidesItDownUntilTheBlockGoes) {
  GameObject *block, *prop;
  {
    BuildScope scope;
    block = GameObject::Create("Block");
    block->AddComponent<BoxCollider>(glm::vec3(3.0f, 1.0f, 3.0f));
    block->AddComponent<BlockDestroyController>();
    prop = GameObject::Create("Prop");
    // Off the block's centre in x and z, so the later x check shows that the prop keeps its own
    // offset and does not snap to the block's origin.
    prop->GetTransform().SetPosition({0.5f, 0.5f, 0.25f});
    prop->AddComponent<BoxCollider>(glm::vec3(0.5f));
    prop->AddComponent<GamePlayStageObjectController>();
  }
  auto* ride = prop->GetComponent<GamePlayStageObjectController>();
  // Three frames are 50 ms, before the search for a block; the six further ones bring it to 150
  // ms, past the 100 ms mark.
  Frames(3);
  EXPECT_EQ(prop->Layer(), GamePlayStageObjectController::k_LAYER);
  EXPECT_FALSE(ride->foundParent);
  Frames(6);  // past 100 ms
  ASSERT_TRUE(ride->foundParent);
  EXPECT_EQ(ride->parent.Get(), block);
  // From here the prop is carried: a kinematic body does not fall by itself, and with its collider
  // off it cannot push against the block it stands on.
  EXPECT_TRUE(ride->rigidBody->IsKinematic());
  EXPECT_FALSE(prop->GetComponent<BoxCollider>()->Enabled());

  const glm::vec3 start = prop->GetTransform().Position();
  block->GetComponent<BlockDestroyController>()->DestroyBlock();
  Frames(60);
  // The block was created at the origin, so its height is its drop. The prop began higher, so its
  // own start is subtracted before the two are compared.
  const float drop = block->GetTransform().Position().y;
  EXPECT_LT(drop, -3.0f);
  EXPECT_NEAR(prop->GetTransform().Position().y - start.y, drop, 0.3f) << "rides the block";
  EXPECT_NEAR(prop->GetTransform().Position().x, start.x, 1e-4f);
  EXPECT_TRUE(prop->ActiveSelf());
  // 60 + 125 = 185 frames since DestroyBlock, about 3.08 s.
  Frames(125);  // the block is switched off after 3 s: the prop goes with it
  EXPECT_FALSE(block->ActiveSelf());
  EXPECT_FALSE(prop->ActiveSelf());
}

TEST_F(RidingPropTest, WithNothingBelowItStaysLooseAndGoesBelowMinus30) {
  GameObject* prop;
  {
    BuildScope scope;
    prop = GameObject::Create("Prop");
    prop->AddComponent<BoxCollider>(glm::vec3(0.5f));
    prop->AddComponent<GamePlayStageObjectController>();
  }
  auto* ride = prop->GetComponent<GamePlayStageObjectController>();
  // Ten frames are about 167 ms, past the point where the other prop had found its block.
  Frames(10);
  EXPECT_FALSE(ride->foundParent);
  // Falling freely it passes −20 m/s after about 2 s and tumbles; off by 3 s after that at most.
  for (int f = 0; f < 400 && prop->ActiveSelf(); ++f) Frames(1);
  EXPECT_TRUE(ride->Tipped());
  EXPECT_FALSE(prop->ActiveSelf());
}

// ---- Balloons ----------------------------------------------------------------------------------------

class BalloonMatchTest : public test::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    GameObject::Create("StateController")->AddComponent<StateController>();
    Frames(1);
    StateController::TransitionTo(State::GAMEPLAY);
    driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
    Frames(1);
    driver->StartGame();
  }
  // Builds a chain: the character carries a kinematic anchor, and the balloon hangs 2 above it on
  // a fixed joint. The controller goes on last, when the body and joint it works with are in
  // place.
  GamePlayBalloonController* TieTo(int index) {
    BuildScope scope;
    GameObject* character = driver->PlayerObjs()[index].Get();
    GameObject* anchor = GameObject::Create("Anchor", &character->GetTransform());
    anchor->AddComponent<RigidBody>()->SetKinematic(true);
    GameObject* balloon = GameObject::Create("Balloon", &anchor->GetTransform());
    balloon->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    balloon->AddComponent<BoxCollider>(glm::vec3(0.5f));
    balloon->AddComponent<RigidBody>();
    balloon->AddComponent<FixedJoint>()->SetConnectedBody(anchor->GetComponent<RigidBody>());
    return balloon->AddComponent<GamePlayBalloonController>();
  }
  GameFieldController* driver = nullptr;
};

TEST_F(BalloonMatchTest, TiedInAColourThenFloatsAwayFourSecondsAfterItsParticipantDies) {
  GamePlayBalloonController* balloon = TieTo(0);
  Frames(2);
  EXPECT_EQ(balloon->m_playerIndex, 0);
  // The colour is not fixed by the test, so only the range 0 to 7 is checked.
  EXPECT_GE(balloon->m_colorIndex, 0);
  EXPECT_LT(balloon->m_colorIndex, 8);
  EXPECT_EQ(balloon->m_rigidbody->GetInterpolation(), RigidBody::Interpolation::Interpolate);
  Frames(8);
  EXPECT_EQ(balloon->GetTransform().Parent(), nullptr) << "detached after 100 ms";
  // Taken while the balloon lives. Once it is destroyed the balloon pointer is stale, and only
  // this Ref can tell.
  Ref<GameObject> object = &balloon->GetGameObject();
  driver->DebugLoseBulletHit();
  for (int i = 0; i < 10 && !balloon->Released(); ++i) Frames(1);
  ASSERT_TRUE(balloon->Released());
  // The joint is looked for one frame after the release, which gives its destruction time to take
  // effect.
  Frames(1);
  EXPECT_EQ(object->GetComponent<FixedJoint>(), nullptr);
  EXPECT_TRUE(balloon->m_rigidbody->GetConstraints() & RigidBody::FreezeRotation);
  const float y = object->GetTransform().Position().y;
  Frames(200);
  ASSERT_TRUE(object);
  EXPECT_GE(object->GetTransform().Position().y, y - 0.5f) << "the lift holds it up";
  // At least 246 frames since the hit, about 4.1 s. The check before it came at 211 frames at
  // most, about 3.5 s, so the two lie on either side of the 4 s.
  Frames(45);
  EXPECT_FALSE(object) << "gone 4 s after the death";
}

class BalloonMenuTest : public test::EngineTest {};

TEST_F(BalloonMenuTest, OutsideAMatchItSwitchesItselfOff) {
  GameObject* balloon;
  {
    BuildScope scope;
    balloon = GameObject::Create("Balloon");
    balloon->AddComponent<GamePlayBalloonController>();
  }
  // No frame runs between closing the scope and this check, so the balloon must already be off by
  // then.
  EXPECT_FALSE(balloon->ActiveSelf());
}

// ---- The special-kill marker -----------------------------------------------------------------------

struct PlaceCase {
  // Becomes part of the generated test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  glm::vec2 pivot, s;
  glm::vec2 position;
  float angle;
};

class SpecialKillPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(SpecialKillPlaceTest, OnTheBorderWhereItLeftPointingItsWay) {
  const PlaceCase& c = GetParam();
  // A 640 × 960 target on the 320 × 480 HUD: half scale.
  const PlayerOutOfScreenEvent e = GamePlaySpecialBulletKillController::Place(c.pivot, c.s, {640, 960}, {320, 480});
  EXPECT_NEAR(e.position.x, c.position.x, 1e-3f);
  EXPECT_NEAR(e.position.y, c.position.y, 1e-3f);
  EXPECT_NEAR(e.angle, c.angle, 1e-3f);
}

// Worked at half scale: RightLowerHalf leaves at (700, 300), is held to the border at x = 640 and
// lands on (320, 150). LeftUpperHalfRaised would land at 700 / 2 = 350 but is expected at 380, 30
// higher, unlike the exit in the lower half. Angles run clockwise from up: 0 top, 90 right, 180
// bottom, -90 left.
INSTANTIATE_TEST_SUITE_P(
    Exits, SpecialKillPlaceTest,
    testing::Values(PlaceCase{"Top", {320, 480}, {320, 1000}, {160, 480}, 0.0f},
                    PlaceCase{"RightLowerHalf", {320, 300}, {700, 300}, {320, 150}, 90.0f},
                    PlaceCase{"LeftUpperHalfRaised", {320, 700}, {-20, 700}, {0, 380}, -90.0f},
                    PlaceCase{"Bottom", {320, 480}, {320, -10}, {160, 0}, 180.0f}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gf
