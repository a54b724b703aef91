// The balloon the chicken and the penguin carry, in a match: it follows its running character on
// its string, rises away when the participant is out, and is switched off outside a match.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "MatchTestUtil.h"
#include "app/StateController.h"
#include "assets/Characters.h"
#include "engine/physics/Joints.h"
#include "match/effects/GamePlayBalloonController.h"
#include "profile/SkinData.h"

namespace gf {
namespace {

// One-based number: MakeDriver takes the 9 as it is, while the skin table is read at k_CHICKEN -
// 1, index 8.
constexpr int k_CHICKEN = 9;

class BalloonRigTest : public test::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    RegisterCharacterAssets();
    GameObject::Create("StateController")->AddComponent<StateController>();
    Frames(1);
  }
  // A match whose local participant is a chicken; its balloon.
  GamePlayBalloonController* ChickenInAMatch() {
    // The state is GAMEPLAY a frame before the driver makes its characters, because the balloon is
    // switched off outside a match.
    StateController::TransitionTo(State::GAMEPLAY);
    Frames(1);
    driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0, k_CHICKEN);
    Frames(1);
    character = driver->PlayerObjs()[0].Get();
    // Passing true makes the search cover inactive children, which the last test depends on. A
    // null character becomes a null balloon, so the callers assert on the result before they go
    // on.
    return character ? character->GetComponentInChildren<GamePlayBalloonController>(true) : nullptr;
  }
  // Needs ChickenInAMatch to have succeeded, since neither the character nor the found child is
  // checked for null.
  glm::vec3 Tie() const { return character->GetTransform().Find("BalloonTie")->Position(); }

  GameFieldController* driver = nullptr;
  GameObject* character = nullptr;
};

TEST_F(BalloonRigTest, FollowsItsRunningCharacterOnItsString) {
  GamePlayBalloonController* balloon = ChickenInAMatch();
  ASSERT_NE(balloon, nullptr);
  driver->StartGame();
  const glm::vec3 start = character->GetTransform().Position();
  Frames(120);
  EXPECT_EQ(balloon->m_playerIndex, 0);
  ASSERT_GT(glm::length(character->GetTransform().Position() - start), 2.0f) << "the character ran";
  const glm::vec3 at = balloon->GetTransform().Position(), tie = Tie();
  EXPECT_EQ(balloon->GetTransform().Parent(), nullptr) << "it hangs from its string, not from the model";
  EXPECT_LT(glm::length(at - tie), 2.6f + 0.3f) << "held on its string";
  // Together with the bound above, this wants the balloon within 2.9 of the tie and more than 1
  // above it, so one dragged along at tie height fails.
  EXPECT_GT(at.y, tie.y + 1.0f) << "pulling upward";
}

TEST_F(BalloonRigTest, RisesAwayWhenItsParticipantIsOut) {
  GamePlayBalloonController* balloon = ChickenInAMatch();
  ASSERT_NE(balloon, nullptr);
  driver->StartGame();
  Frames(30);
  // The object is held as a Ref so that the assertion after the long wait can tell whether it
  // still exists before its position is read.
  Ref<GameObject> object = &balloon->GetGameObject();
  // Read before the loss, so the later height is compared with a fixed number and no longer needs
  // the character.
  const float tieHeight = Tie().y;
  driver->DebugLoseBulletHit();
  // Release may take a few frames after the hit. The loop stops at the first one that shows it and
  // gives up after ten.
  for (int i = 0; i < 10 && !balloon->Released(); ++i) Frames(1);
  ASSERT_TRUE(balloon->Released());
  Frames(120);
  ASSERT_TRUE(object);
  EXPECT_GT(object->GetTransform().Position().y, tieHeight + 5.0f);
  EXPECT_EQ(object->GetComponent<CharacterJoint>(), nullptr);
}

TEST_F(BalloonRigTest, OutsideAMatchTheBalloonIsOff) {
  GameObject* chicken = Instantiate(SkinData::Table()[k_CHICKEN - 1].LoadPrefab());
  ASSERT_NE(chicken, nullptr);
  Frames(1);
  const GamePlayBalloonController* balloon = chicken->GetComponentInChildren<GamePlayBalloonController>(true);
  ASSERT_NE(balloon, nullptr);
  EXPECT_FALSE(balloon->GetGameObject().ActiveInHierarchy());
  GameObject* dog = Instantiate(SkinData::Table()[0].LoadPrefab());
  EXPECT_EQ(dog->GetComponentInChildren<GamePlayBalloonController>(true), nullptr) << "only the two birds carry one";
}

// The rank list opens over a profile's first match and makes its reward models then: a chicken
// that is none of the match's characters keeps its balloon off, on the model.
TEST_F(BalloonRigTest, AScreensModelDuringAMatchHasNoBalloon) {
  ASSERT_NE(ChickenInAMatch(), nullptr);
  GameObject* shown = Instantiate(SkinData::Table()[k_CHICKEN - 1].LoadPrefab());
  ASSERT_NE(shown, nullptr);
  shown->GetTransform().SetLocalScale(glm::vec3(70.0f));
  Frames(30);
  const GamePlayBalloonController* balloon = shown->GetComponentInChildren<GamePlayBalloonController>(true);
  ASSERT_NE(balloon, nullptr) << "still on the model, not loose in the scene";
  EXPECT_FALSE(balloon->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace gf
