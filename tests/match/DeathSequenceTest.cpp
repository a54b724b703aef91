// The death sequences: the bullet hit's throw, each kind's component, smoke and explosion timing,
// and the time limit throwing every survivor up at once.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "engine/Time.h"
#include "engine/physics/RigidBody.h"
#include "match/death/DeadMoveController.h"

namespace gf {
namespace {

// Degrees per radian (180 / π): the angles from atan2, acos and asin are scaled by it before they
// are compared with limits in degrees.
constexpr float k_DEG = 57.2957795f;

struct ThrowCase {
  float facingYaw;  // degrees about +y from +z
  uint64_t seed;
};

class BulletThrowTest : public test::EngineTest, public testing::WithParamInterface<ThrowCase> {};

TEST_P(BulletThrowTest, ImpulseOf30At45DegreesWithin15OfTheFacing) {
  // The seed fixes the random turn of the throw, so a failing case fails the same way on every
  // run.
  SeededRandomSource random(GetParam().seed);
  EngineRandom::SetSource(&random);
  GameObject* character;
  {
    BuildScope scope;
    character = GameObject::Create("Character");
  }
  const float yaw = GetParam().facingYaw;
  character->GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  // Read before the throw, so the body's later motion cannot shift the reference direction. With
  // yaw 90 this is +x, with yaw -135 it lies between -x and -z.
  const glm::vec3 facing = character->GetTransform().Forward();
  DeadMoveController* move = AddDeadMove(*character, PlayerDeadReason::BULLET_HIT, nullptr);
  ASSERT_NE(dynamic_cast<BulletHitMoveController*>(move), nullptr);
  Frames(1);
  const glm::vec3 f = move->Force();
  EXPECT_NEAR(glm::length(f), 30.0f, 1e-3f);
  // The length of the flat part of the force. At 45 degrees it equals the height: 30 splits into
  // about 21.2 along the ground and 21.2 up.
  const float horizontal = std::sqrt(f.x * f.x + f.z * f.z);
  EXPECT_NEAR(std::atan2(f.y, horizontal) * k_DEG, 45.0f, 1e-2f);
  // The angle between the flat direction of the throw and the facing. Dividing by `horizontal`
  // makes the first vector unit length; the facing has yaw alone, so it is flat already. The clamp
  // keeps a rounded dot product such as 1.0000001 from turning acos into NaN.
  const float off = std::acos(std::clamp(glm::dot(glm::vec2(f.x, f.z) / horizontal, glm::vec2(facing.x, facing.z)), -1.0f, 1.0f)) * k_DEG;
  EXPECT_LE(off, 15.0f + 1e-3f);
  // The body took it: mass 1, so the velocity is the impulse (gravity has had one step at most).
  RigidBody* body = character->GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->IsKinematic());
  Frames(1);
  EXPECT_NEAR(body->Velocity().x, f.x, 0.5f);
  EXPECT_NEAR(body->Velocity().z, f.z, 0.5f);
  // The upward part starts near 21.2, so this bound leaves about 1.2 for gravity.
  EXPECT_GT(body->Velocity().y, 20.0f);
  // Detaches the local source, whose address would dangle once the test returns.
  EngineRandom::SetSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Facings, BulletThrowTest,
                         testing::Values(ThrowCase{0.0f, 1}, ThrowCase{0.0f, 2}, ThrowCase{0.0f, 3},
                                         ThrowCase{90.0f, 4}, ThrowCase{-135.0f, 5}, ThrowCase{30.0f, 6}));

// The downward part of the first facing is dropped, leaving +z, which is then raised to (0, 0.707,
// 0.707). In the second case the 15 degree turn goes toward +x and leaves the height unchanged.
TEST(ThrownDirection, FlattenedRaisedAndTurned) {
  const glm::vec3 d = DeadMoveController::ThrownDirection({0.0f, -0.5f, 1.0f}, 0.0f);
  EXPECT_NEAR(d.x, 0.0f, 1e-5f);
  EXPECT_NEAR(d.y, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(d.z, std::sqrt(0.5f), 1e-5f);
  const glm::vec3 e = DeadMoveController::ThrownDirection({0.0f, 0.0f, 1.0f}, 15.0f);
  EXPECT_NEAR(std::atan2(e.x, e.z) * k_DEG, 15.0f, 1e-3f);
  EXPECT_NEAR(e.y, std::sqrt(0.5f), 1e-5f);
}

TEST(ThrownDirection, RaisedByItsAngleWhateverTheFacingAndYaw) {
  // The list includes facings straight up and down, which have no flat part to normalise, and one
  // with almost none. A division by zero there would show as a failed length check.
  const glm::vec3 facings[] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0}, {-1, 0, -1}, {0.3f, 0.9f, -0.2f},
                               {0, -1, 0}, {0, 1, 0},  {0.0001f, -1, 0}};
  for (const glm::vec3& facing : facings) {
    for (const float yaw : {-DeadMoveController::k_shootErrorAngleX, 0.0f, 7.0f, DeadMoveController::k_shootErrorAngleX}) {
      const glm::vec3 d = DeadMoveController::ThrownDirection(facing, yaw);
      EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
      // asin of y is the elevation because the line before has checked that the direction has unit
      // length.
      EXPECT_NEAR(std::asin(d.y) * k_DEG, DeadMoveController::k_shootAngleY, 1e-2f)
          << "facing " << facing.x << "," << facing.y << "," << facing.z << " yaw " << yaw;
    }
  }
}

struct KindCase {
  PlayerDeadReason reason;
  // Seconds from the end of the first frame until the character is inactive.
  double delay;
  // Expected length of the force; 0 means the kind does not throw at all.
  float impulse;
  bool up;
};

class DeadMoveKindTest : public test::EngineTest, public testing::WithParamInterface<KindCase> {};

TEST_P(DeadMoveKindTest, ThrowsThenSwitchesOffAfterItsDelay) {
  const KindCase& c = GetParam();
  GameObject* character;
  {
    BuildScope scope;
    character = GameObject::Create("Character");
  }
  DeadMoveController* move = AddDeadMove(*character, c.reason, nullptr);
  ASSERT_NE(move, nullptr);
  Frames(1);
  const double start = Time::Now();
  EXPECT_NEAR(glm::length(move->Force()), c.impulse, 1e-3f);
  if (c.up) {
    // The length already equals the impulse, so a y of the same size leaves nothing for x and z.
    EXPECT_NEAR(move->Force().y, c.impulse, 1e-3f);
  }
  while (character->ActiveSelf() && Time::Now() - start < 3.0) Frames(1);
  // The tolerance is one and a half frames, 0.025 s. The loop above gives up after 3 s, so a
  // character that stays active fails here instead of hanging the test.
  EXPECT_NEAR(Time::Now() - start, c.delay, 1.5 / 60.0);
  EXPECT_TRUE(move->Exploded());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeadMoveKindTest,
                         testing::Values(KindCase{PlayerDeadReason::BULLET_HIT, 1.0, 30.0f, false},
                                         KindCase{PlayerDeadReason::SPECIAL_HIT, 1.5, 80.0f, false},
                                         KindCase{PlayerDeadReason::STAGE_FALL, 1.5, 0.0f, false},
                                         KindCase{PlayerDeadReason::TIME_LIMIT, 1.0, 30.0f, true}));

// This is a plain TEST_F on the parameterised fixture, so it has no parameter and must not call
// GetParam.
TEST_F(DeadMoveKindTest, NoneAddsNothing) {
  GameObject* character;
  {
    BuildScope scope;
    character = GameObject::Create("Character");
  }
  EXPECT_EQ(AddDeadMove(*character, PlayerDeadReason::NONE, nullptr), nullptr);
}

// ---- A whole match ---------------------------------------------------------------------------------

class TimeLimitMatchTest : public test::MatchTest {};

TEST_F(TimeLimitMatchTest, EverySurvivorIsThrownUpAtOnceAndAllExplodeASecondLater) {
  MatchSettings::Current().autoplay = true;
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(5);
  // Straight to the last seconds, everyone still standing.
  driver->CurrentState()->m_gameTime = GameState::k_TIME_LIMIT - 5;
  while (!driver->IsOver() && driver->CurrentState()->m_gameTime < GameState::k_TIME_LIMIT + 10) Frames(1);
  // The loop also stops 10 ticks past the limit, so this tells a finished match from one that ran
  // on.
  ASSERT_TRUE(driver->IsOver());
  std::vector<TimeLimitMoveController*> thrown;
  for (const auto& c : driver->PlayerObjs())
    if (auto* move = c->GetComponent<TimeLimitMoveController>()) thrown.push_back(move);
  // Survivors are counted from the recorded death reasons, independently of the components
  // collected above, so a survivor left without a throw makes the two numbers differ.
  int survivors = 0;
  for (int i = 0; i < driver->PlayerNumber(); ++i)
    survivors += driver->CurrentState()->m_playerStates[i].m_deadReason == PlayerDeadReason::TIME_LIMIT;
  ASSERT_GE(survivors, 2);
  EXPECT_EQ(static_cast<int>(thrown.size()), survivors);
  Frames(1);  // they start together
  for (auto* move : thrown) {
    EXPECT_FLOAT_EQ(move->Force().y, TimeLimitMoveController::k_shootForce);
    EXPECT_TRUE(move->GetGameObject().ActiveSelf());
  }
  // With the frame above this makes 59 frames, just short of one second; the two after it reach
  // 61, just past it.
  Frames(58);
  for (auto* move : thrown) EXPECT_TRUE(move->GetGameObject().ActiveSelf());
  Frames(2);
  for (auto* move : thrown) {
    EXPECT_TRUE(move->Exploded());
    EXPECT_FALSE(move->GetGameObject().ActiveSelf());
  }
}

}  // namespace
}  // namespace gf
