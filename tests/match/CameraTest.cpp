#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "engine/render/Camera.h"
#include "match/CameraController.h"
#include "match/GameFieldUIController.h"
#include "match/GamePlayCameraController.h"

namespace gf {
namespace {

using Seq = GamePlayCameraController::Sequence;
using R = PlayerDeadReason;

// A state with the given participants active, participant 0 first.
GameState WithActive(std::initializer_list<int> active) {
  GameState s;
  for (int i : active) s.m_playerStates[i].m_active = true;
  return s;
}

struct DeathCase {
  const char* name;
  int index;
  R reason;
  std::initializer_list<int> activeAfter;
  float localX;
  float shake;
  Seq sequence;
  bool fallSide, win, suddenDeath;
  int enemy;
  int focus = 0;  // the participant followed (a replay may follow another)
};
void PrintTo(const DeathCase& c, std::ostream* out) { *out << c.name; }

const DeathCase k_DEATHS[] = {
    {"LocalShot", 0, R::BULLET_HIT, {3, 5}, 10, 0.5f, Seq::HIT, false, false, false, -1},
    {"LocalSuperAttacked", 0, R::SPECIAL_HIT, {3, 5, 6}, 10, 0.5f, Seq::HIT, false, false, false, -1},
    {"LocalFallsRightHalf", 0, R::STAGE_FALL, {3, 5}, 40, 0, Seq::FALL, true, false, false, -1},
    {"LocalFallsLeftHalf", 0, R::STAGE_FALL, {3, 5}, 20, 0, Seq::FALL, false, false, false, -1},
    {"LocalOutOfTime", 0, R::TIME_LIMIT, {}, 20, 0, Seq::TIME_LIMIT, false, false, false, -1},
    {"OpponentShotLeavesADuel", 4, R::BULLET_HIT, {0, 2}, 20, 0.5f, Seq::NONE, false, false, true, 2},
    {"OpponentFallsLeavesADuelWithTheHighest", 1, R::STAGE_FALL, {0, 9}, 20, 0, Seq::NONE, false, false, true, 9},
    {"LastOpponentDown", 9, R::BULLET_HIT, {0}, 20, 0.5f, Seq::NONE, false, true, false, -1},
    {"OpponentOutWithThreeLeft", 2, R::BULLET_HIT, {0, 5, 7}, 20, 0.5f, Seq::NONE, false, false, false, -1},
    {"TwoOpponentsLeftWithoutTheLocal", 2, R::BULLET_HIT, {5, 7}, 20, 0.5f, Seq::NONE, false, false, false, -1},
    // A replay following participant 5: its death is the one that moves the camera.
    {"FollowedShot", 5, R::BULLET_HIT, {0, 3}, 10, 0.5f, Seq::HIT, false, false, false, -1, 5},
    {"FollowedFallsRightHalf", 5, R::STAGE_FALL, {0, 3}, 40, 0, Seq::FALL, true, false, false, -1, 5},
    {"LocalShotWhileAnotherIsFollowed", 0, R::BULLET_HIT, {3, 5, 7}, 10, 0.5f, Seq::NONE, false, false, false, -1, 5},
    {"FollowedLeftInADuelWithALowerOne", 7, R::BULLET_HIT, {2, 5}, 20, 0.5f, Seq::NONE, false, false, true, 2, 5},
    {"FollowedWinsTheLastDuel", 0, R::BULLET_HIT, {5}, 20, 0.5f, Seq::NONE, false, true, false, -1, 5},
};

class DeathReactionTest : public ::testing::TestWithParam<DeathCase> {};

TEST_P(DeathReactionTest, ChoosesTheSequence) {
  const DeathCase& c = GetParam();
  const auto r = GamePlayCameraController::ReactToDeath(c.index, c.reason, WithActive(c.activeAfter), c.localX, c.focus);
  EXPECT_EQ(r.shake, c.shake);
  EXPECT_EQ(r.sequence, c.sequence);
  EXPECT_EQ(r.fallSide, c.fallSide);
  EXPECT_EQ(r.win, c.win);
  EXPECT_EQ(r.suddenDeath, c.suddenDeath);
  if (c.suddenDeath) {
    EXPECT_EQ(r.suddenDeathEnemyIndex, c.enemy);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeathReactionTest, ::testing::ValuesIn(k_DEATHS),
                         [](const auto& info) { return std::string(info.param.name); });

// The follow look point: w × the local player + (1 − w) × the mean of the other live participants.
TEST(FollowLookPoint, WeighsThePlayerAgainstTheMeanOfTheLiveOpponents) {
  const std::array<glm::vec3, 4> at = {glm::vec3(0), glm::vec3(10, 0, 0), glm::vec3(0, 0, 20), glm::vec3(90, 90, 90)};
  const glm::vec3 player(2, 4, 6);
  GameState state = WithActive({0, 1, 2});  // participant 3 is out and must not pull the camera
  struct Case {
    float weight;
    glm::vec3 expected;
  };
  for (const Case& c : {Case{1.0f, player}, Case{0.0f, glm::vec3(5, 0, 10)}, Case{0.5f, glm::vec3(3.5f, 2, 8)}}) {
    const glm::vec3 look = GamePlayCameraController::FollowLookPoint(player, at, state, c.weight);
    EXPECT_NEAR(glm::length(look - c.expected), 0.0f, 1e-4f) << "weight " << c.weight;
  }
  // Following participant 2 (a replay): the others are 0 and 1.
  const glm::vec3 followed = GamePlayCameraController::FollowLookPoint(player, at, state, 0.5f, 2);
  EXPECT_NEAR(glm::length(followed - (player * 0.5f + (at[0] + at[1]) * 0.25f)), 0.0f, 1e-4f);
  // Alone on the board: the player's share only.
  state = WithActive({0});
  EXPECT_NEAR(glm::length(GamePlayCameraController::FollowLookPoint(player, at, state, 0.25f) - player * 0.25f), 0.0f,
              1e-5f);
}

class GameplayCameraTest : public test::MatchTest {};

TEST_F(GameplayCameraTest, DefaultFramingSitsAHundredUnitsBehindAndAbove) {
  GameObject* object = GameObject::Create("Main Camera");
  auto* camera = object->AddComponent<GamePlayCameraController>();
  EXPECT_NEAR(camera->FoV(), 27.0f, 1e-5f);
  EXPECT_NEAR(camera->FoVAdjustedDistance(), 99.97f, 0.01f);
  const glm::vec3 offset = camera->Offset();
  EXPECT_NEAR(glm::length(offset), 99.97f, 0.01f);
  EXPECT_NEAR(std::asin(offset.y / glm::length(offset)) * 57.29578f, 50.0f, 1e-3f);
  EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
  EXPECT_LT(offset.z, 0.0f);
  camera->DollyLevel().SetValue(1.0f);
  EXPECT_NEAR(camera->FoV(), 120.0f, 1e-4f);
}

// Camera fly-in → HUD start sequence → the match starts 2 s later; the camera then follows.
TEST_F(GameplayCameraTest, FlyInStartsTheReadySequenceWhichStartsTheMatch) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  GameObject* hudObject = GameObject::Create("HUD");
  GameObject* ready = GameObject::Create("Ready", &hudObject->GetTransform());
  GameObject* go = GameObject::Create("Start", &hudObject->GetTransform());
  {
    BuildScope scope;
    auto* hud = hudObject->AddComponent<GameFieldUIController>();
    hud->m_readyText = ready;
    hud->m_startText = go;
  }
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Camera>();
  auto* camera = cameraObject->AddComponent<GamePlayCameraController>();

  Frames(2);
  EXPECT_TRUE(camera->FlyInStarted());
  EXPECT_TRUE(ready->ActiveSelf());
  EXPECT_FALSE(driver->PlayStarted());
  Frames(100);  // 1.7 s
  EXPECT_FALSE(driver->PlayStarted());
  Frames(30);  // past 2.0 s after the fly-in began
  EXPECT_TRUE(driver->PlayStarted());
  EXPECT_FALSE(ready->ActiveSelf());
  EXPECT_TRUE(go->ActiveSelf());
  Frames(60);
  EXPECT_FALSE(go->ActiveSelf());
  // Following: the camera looks down at the local player from above and behind.
  const glm::vec3 player = driver->PlayerObjs()[0]->GetTransform().Position();
  const glm::vec3 pos = cameraObject->GetTransform().Position();
  EXPECT_GT(pos.y, player.y + 40.0f);
  EXPECT_LT(pos.z, player.z);
}

TEST(CameraControllerPose, FollowsTheFormulaAndClampsThePitch) {
  glm::vec3 position;
  float pitch;
  CameraController::ComputePose(1.15f, 61.0f, 20.0f, 8.0f, position, pitch);
  EXPECT_EQ(pitch, 61.0f);
  EXPECT_FLOAT_EQ(position.x, 20.0f);
  EXPECT_GT(position.y, 0.0f);
  EXPECT_NEAR(position.z, (90.0f - 61.0f) * -0.02f * position.y + 24.0f, 1e-4f);
  // Zooming in lowers the camera; the pitch is kept within 25 … 90.
  glm::vec3 closer;
  CameraController::ComputePose(2.0f, 61.0f, 20.0f, 8.0f, closer, pitch);
  EXPECT_LT(closer.y, position.y);
  CameraController::ComputePose(1.0f, 10.0f, 0, 0, closer, pitch);
  EXPECT_EQ(pitch, 25.0f);
  CameraController::ComputePose(1.0f, 120.0f, 0, 0, closer, pitch);
  EXPECT_EQ(pitch, 90.0f);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// The second follow behaviour keeps the board's extent in view whatever pose it was given.
class FollowCameraClampTest : public test::MatchTest {
 protected:
  // Where a viewport corner's ray meets the ground plane.
  static glm::vec3 Ground(const Camera& camera, glm::vec2 viewport) {
    const Ray ray = camera.ViewportPointToRay(viewport);
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
  }
};

TEST_F(FollowCameraClampTest, PullsANarrowViewBackOverTheBoardAndCentresOneWiderThanIt) {
  GameObject* object = GameObject::Create("Main Camera");
  object->SetTag("MainCamera");
  Camera* camera = object->AddComponent<Camera>();
  auto* follow = object->AddComponent<CameraController>();
  using C = CameraController;

  // Zoomed in far past the left edge: the view's left edge comes back to the board's.
  follow->SetPositionAndZoom(4.0f, 61.0f, -80.0f, 10.0f);
  ASSERT_LT(Ground(*camera, {0, 0}).x, C::k_MIN_X);
  follow->Clamp();
  EXPECT_NEAR(Ground(*camera, {0, 0}).x, C::k_MIN_X, 0.01f);

  // Far past the right edge: the mirrored right edge comes back to the board's.
  follow->SetPositionAndZoom(4.0f, 61.0f, 150.0f, 10.0f);
  follow->Clamp();
  const float left = Ground(*camera, {0, 0}).x;
  const float right = left + 2.0f * (object->GetTransform().Position().x - left);
  EXPECT_NEAR(right, C::k_MAX_X, 0.01f);

  // Zoomed out beyond the board's width: centred on it, wherever it was.
  follow->SetPositionAndZoom(0.2f, 61.0f, -80.0f, 10.0f);
  follow->Clamp();
  EXPECT_NEAR(object->GetTransform().Position().x, C::k_HALF_X, 0.01f);
}

}  // namespace
}  // namespace gf
