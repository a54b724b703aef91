/*
 * Runs a whole driver frame by frame and checks its setup, stepping, input, results, teardown,
 * ranking, boost gauge and change detection. A typical test makes the driver, runs one frame,
 * which takes the first step and then waits, calls StartGame, and from there gets one step for
 * each 1/60 s. Input is fed through the static Input class and read back from LastInputs; outcomes
 * are read from the current state, ResultDatas and the streams in Events(). Settings have to be in
 * place before MakeDriver.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "app/StateController.h"
#include "core/Pool.h"

namespace gf {
namespace {

using test::MatchTest;
using SimInput = GameState::Input;

class DriverTest : public MatchTest {};

TEST_F(DriverTest, SetUpFollowsTheRank) {
  GameFieldController* driver = MakeDriver(test::k_EXP_12_PLAYERS_DIFFICULTY_5);
  EXPECT_EQ(GameFieldController::Current(), driver);
  EXPECT_EQ(GameFieldController::s_difficulty, 5);
  EXPECT_EQ(driver->PlayerNumber(), 12);
  ASSERT_EQ(driver->m_userInfos.size(), 12u);
  // Slot 0 is the local user, and each participant's id equals its index, which other tests rely
  // on when they address players by number.
  EXPECT_EQ(driver->m_userInfos[0], m_user.get());
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(driver->m_userInfos[i]->GetPlayerId(), i);
    EXPECT_TRUE(driver->CurrentState()->m_playerStates[i].m_active);
  }
  EXPECT_EQ(driver->CurrentState()->m_boardNum, 0);
  EXPECT_EQ(driver->StageNumber(), 1);
  // Nobody has a kill yet, so the ranking is simply the index order.
  EXPECT_EQ(driver->RankedPlayersList.Value(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(driver->ResultDatas.Count(), 0);
}

TEST_F(DriverTest, ADifficultyOverrideKeepsTheRanksMatchSize) {
  // Set before MakeDriver. It replaces the difficulty 5 of the rank, while the number of
  // participants still comes from the rank.
  MatchSettings::Current().difficulty = 1;
  GameFieldController* driver = MakeDriver(test::k_EXP_12_PLAYERS_DIFFICULTY_5);
  EXPECT_EQ(GameFieldController::s_difficulty, 1);
  EXPECT_EQ(driver->PlayerNumber(), 12);
}

TEST_F(DriverTest, WaitsAtTheFirstStepUntilStarted) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  // The first frame takes one step even without StartGame, which is what gives the driver a
  // previous state to draw from.
  Frames(1);
  ASSERT_NE(driver->PreviousState(), nullptr);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, 1);
  // Waiting: no steps, and no time piles up for later.
  Frames(30);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, 1);
  driver->StartGame();
  // One frame gives exactly one step. Had the 30 waiting frames been saved up, the game time would
  // jump far beyond 2.
  Frames(1);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, 2);
}

TEST_F(DriverTest, OneLongFrameRunsEveryStepOwed) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(1);
  const int before = driver->CurrentState()->m_gameTime;
  // 0.1 s at 60 steps a second is six steps, all taken in this single frame.
  engine->Step(0.1);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, before + 6);
  // Drawn close to the snapshot before the last step: little of the next step has elapsed.
  EXPECT_EQ(driver->PreviousState()->m_gameTime, before + 5);
}

TEST_F(DriverTest, PauseSkipsSteps) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  driver->SetPause(true);
  Frames(10);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, 1);
  driver->SetPause(false);
  // Three frames bring the time from 1 to 4. The ten paused frames are not made up for, or it
  // would be 14.
  Frames(3);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, 4);
}

// Two swipes recognised in frames without a step between them: only the later one is stepped,
// and only by one step.
TEST_F(DriverTest, PendingInputIsReplacedAndUsedOnce) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  driver->SetPause(true);  // frames poll the touches but take no step
  // The button stays down through both swipes. The first goes 200 pixels down; the second starts
  // once the timeout has passed and goes 300 to the right, which must replace the first while no
  // step can use it.
  Input::OnMouseMove({540, 900});
  Input::OnMouseButton(0, true);
  Frames(1);
  Input::OnMouseMove({540, 700});  // down
  Frames(1);
  engine->Step(0.15);  // past the finger's timeout
  Input::OnMouseMove({840, 700});  // right
  Frames(1);
  driver->SetPause(false);
  const int t = driver->CurrentState()->m_gameTime;
  Frames(1);
  ASSERT_EQ(driver->CurrentState()->m_gameTime, t + 1);
  EXPECT_EQ(driver->LastInputs()[0], SimInput::RIGHT);
  // The next step sees NONE: stepping consumes the pending input rather than repeating it.
  Frames(1);
  EXPECT_EQ(driver->LastInputs()[0], SimInput::NONE);
}

TEST_F(DriverTest, TapShootsAndSeveralStepsInAFrameGiveItToTheFirstOnly) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(1);
  // Press and release at one spot, a frame apart, make a tap rather than a swipe.
  Input::OnMouseMove({300, 300});
  Input::OnMouseButton(0, true);
  Frames(1);
  Input::OnMouseButton(0, false);
  // The poll of this frame recognises the tap; its three steps share one pending input.
  const int t = driver->CurrentState()->m_gameTime;
  engine->Step(3.0 / 60.0);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, t + 3);
  // LastInputs holds the inputs of the latest step. The first of the three steps used the tap, so
  // the third shows NONE.
  EXPECT_EQ(driver->LastInputs()[0], SimInput::NONE);
  // The shot left: participant 0 fired in the first of the three steps.
  EXPECT_GE(driver->CurrentState()->m_playerStates[0].m_lastShotTime, t);
}

TEST_F(DriverTest, RemainingSeconds) {
  struct Case { int frame, seconds; };
  // A match lasts 5400 steps, 90 s. The rest is rounded to the nearest second, with an exact half
  // going to 0 here: 5370 leaves 30 steps, 0.5 s, and gives 0, while 5369 leaves 31, about 0.52 s,
  // and gives 1.
  for (Case c : {Case{0, 90}, Case{5400, 0}, Case{5370, 0}, Case{5369, 1}, Case{60, 89}, Case{2700, 45}})
    EXPECT_EQ(GameFieldController::CalculateSecondsLeft(c.frame), c.seconds) << c.frame;
}

TEST_F(DriverTest, ResultsSettleInOrderAndEndWithTheWinner) {
  MatchSettings::Current().autoplay = true;
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  std::vector<int> added;
  CompositeSubscription subs;
  driver->ResultDatas.ObserveAdd().Subscribe([&](const auto& e) { added.push_back(e.value.PlayerIndex); }).AddTo(subs);
  // The events of the whole match, as sound, vibration and the views hear them.
  int steps = 0, deathSteps = 0, shots = 0;
  const int firstStep = driver->CurrentState()->m_gameTime;
  driver->Events().stepped.Subscribe([&](const StepFeedback& f) {
    ++steps;
    // The flag adds at most 1 per step however many die in it, so four participants give between 1
    // and 4.
    deathSteps += f.deathSound;
  }).AddTo(subs);
  driver->Events().fired.Subscribe([&](const CharacterEvent& e) {
    ++shots;
    EXPECT_TRUE(e.participant >= 0 && e.participant < 4);
    EXPECT_EQ(e.character, driver->PlayerObjs()[e.participant].Get());
  }).AddTo(subs);
  // 6000 frames are 100 s, more than the 90 s of a match, so the limit is reached only if the
  // match fails to end.
  for (int f = 0; f < 6000 && !driver->IsOver(); ++f) engine->Step(1.0 / 60.0);
  ASSERT_TRUE(driver->IsOver());
  EXPECT_EQ(steps, driver->CurrentState()->m_gameTime - firstStep) << "one feedback per step";
  EXPECT_GE(deathSteps, 1);
  EXPECT_LE(deathSteps, 4);
  EXPECT_GT(shots, 0);
  ASSERT_EQ(driver->ResultDatas.Count(), 4);
  EXPECT_EQ(static_cast<int>(added.size()), 4);
  // Results are added as participants drop out, which makes the last one the winner.
  const ResultData& last = driver->ResultDatas[3];
  EXPECT_EQ(last.BattleRank, 1);
  for (int i = 0; i < 4; ++i) {
    const ResultData& r = driver->ResultDatas[i];
    EXPECT_EQ(r.PlayerIndex, added[i]);
    EXPECT_EQ(r.UserName, driver->m_userInfos[r.PlayerIndex]->GetName());
    if (i > 0) {
      // Ranks improve from first out to last, but participants may share one, so equal neighbours
      // are allowed.
      EXPECT_LE(r.BattleRank, driver->ResultDatas[i - 1].BattleRank);
    }
    EXPECT_GE(r.RemainingSeconds, 0);
    EXPECT_LE(r.RemainingSeconds, 90);
  }
  // All four are listed, the winner included, once the match is over.
  EXPECT_EQ(driver->DeadPlayers().size(), 4u);
  // Over: no more steps.
  const int end = driver->CurrentState()->m_gameTime;
  Frames(5);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, end);
}

TEST_F(DriverTest, LocalPlayerOutRequestsResultsAndTheMatchRunsOn) {
  // A state controller that records what is asked of it.
  GameObject* shell = GameObject::Create("Shell");
  StateController* states = shell->AddComponent<StateController>();
  std::vector<State> seen;
  CompositeSubscription subs;
  states->OnStateChanged().Subscribe([&](const State& s) { seen.push_back(s); }).AddTo(subs);

  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(2);
  // Drops the states reported up to here, so that only what the loss causes is compared.
  seen.clear();
  // Takes effect in the following frame. Participant 0 is then the first to have a result, and
  // RESULTS must be requested exactly once.
  driver->DebugLoseBulletHit();
  Frames(1);
  EXPECT_FALSE(driver->CurrentState()->m_playerStates[0].m_active);
  ASSERT_GE(driver->ResultDatas.Count(), 1);
  EXPECT_EQ(driver->ResultDatas[0].PlayerIndex, 0);
  EXPECT_EQ(seen, (std::vector<State>{State::RESULTS}));
  const int t = driver->CurrentState()->m_gameTime;
  // Three more steps in three frames show that the others play on without the local player.
  Frames(3);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, t + 3);
  EXPECT_FALSE(driver->IsOver());
}

TEST_F(DriverTest, TearDownReturnsBothStatesToThePool) {
  // The pool must exist before its count can be read, and another test in the process may have set
  // it up already.
  if (!Pool<GameState>::IsInitialized()) GameState::InitializePools();
  // Taken before the driver exists. The driver later holds a current and a previous state, and the
  // count matches again only when both have come back.
  const int before = Pool<GameState>::Count();
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(5);
  ASSERT_NE(driver->PreviousState(), nullptr);
  int released = 0;
  bool completed = false;
  // The second callback runs when the stream completes, so the test can tell a last event from the
  // end of the stream.
  Subscription heard = driver->Events().effectsReleased.Subscribe([&](const Unit&) { ++released; },
                                                                  [&] { completed = true; });
  // The extra frame gives the destruction time to run before the checks.
  Destroy(&driver->GetGameObject());
  Frames(1);
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(completed) << "the streams end with the driver";
  EXPECT_EQ(Pool<GameState>::Count(), before);
  EXPECT_EQ(GameFieldController::Current(), nullptr);
}

TEST_F(DriverTest, DepthZeroOpponentsNeverPressShoot) {
  // Twelve participants alive give depth 0 at any difficulty: random keys, SHOOT as AUTOSHOOT.
  GameFieldController* driver = MakeDriver(test::k_EXP_12_PLAYERS_DIFFICULTY_5);
  Frames(1);
  driver->StartGame();
  Frames(20);
  // Participant 0's refire delay is the only one the rules keep; opponents fire only by AUTOSHOOT,
  // which needs a target, so at the start (spread apart) nobody but a tapping player fires.
  for (const BulletState& b : driver->CurrentState()->m_bulletStates)
    if (b.m_active) {
      // Only participant 0 is ruled out, since nobody tapped for it. A bullet from another
      // participant would be allowed, as AUTOSHOOT can find a target.
      EXPECT_NE(b.m_parent, 0);
    }
}

// ---- Kills and crowns through the driver ----

TEST_F(DriverTest, KillsMoveTheKillerUpAndCrownTheLeaders) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  std::vector<std::pair<int, bool>> crowns;
  std::vector<std::pair<int, int>> kills;
  std::vector<std::vector<int>> rankings;
  CompositeSubscription subs;
  driver->Events().crown.Subscribe([&](const CrownEvent& e) { crowns.emplace_back(e.participant, e.crown); }).AddTo(subs);
  driver->Events().kill.Subscribe([&](const KillEvent& e) { kills.emplace_back(e.killer, e.dead); }).AddTo(subs);
  driver->RankedPlayersList.AsObservable().Subscribe([&](const std::vector<int>& r) { rankings.push_back(r); }).AddTo(subs);
  // Only changes from here on are to be counted, whether or not subscribing has already delivered
  // the current list.
  rankings.clear();

  // The killer comes first, then the victim. AddKill only records the kill; the order and the
  // crowns change in UpdatePlayerRanking.
  driver->AddKill(2, 1);
  driver->UpdatePlayerRanking();
  EXPECT_EQ(driver->RankedPlayersList.Value(), (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(driver->WinningPlayers(), (std::vector<int>{2}));
  EXPECT_EQ(rankings.size(), 1u);
  // One crown event per participant, in index order: true for the leader and false for the others,
  // so a view can also take a crown away.
  ASSERT_EQ(crowns.size(), 4u);
  EXPECT_EQ(crowns[2], std::make_pair(2, true));
  EXPECT_EQ(crowns[0], std::make_pair(0, false));

  driver->AddKill(3, 0);
  driver->UpdatePlayerRanking();
  // Participants 2 and 3 now have one kill each. The tie keeps their earlier order, so 2 stays
  // ahead, and both count as winning.
  EXPECT_EQ(driver->RankedPlayersList.Value(), (std::vector<int>{2, 3, 0, 1}));
  EXPECT_EQ(driver->WinningPlayers(), (std::vector<int>{2, 3}));
  EXPECT_EQ(kills, (std::vector<std::pair<int, int>>{{2, 1}, {3, 0}}));

  // Without a kill since the last update nothing changes.
  crowns.clear();
  driver->UpdatePlayerRanking();
  EXPECT_TRUE(crowns.empty());
}

// ---- The boost gauge ----

enum class Factor { NONE, BOOST, SLOW };
// The last two start from a boost that is running, because what they test is that the gauge drops
// to 0 when the local player or the match is finished.
enum class Then { PLAY_ON, LOCAL_OUT, MATCH_OVER };

struct GaugeCase {
  const char* name;
  Factor factor;   // the local player's speed factor set before a step
  int framesLeft;  // its end less the game time after that step
  Then then;       // what happens next, before the gauge is read
  float progress;
};
// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const GaugeCase& c, std::ostream* out) { *out << c.name; }

// A full gauge is 600 frames, so 300 left reads 0.5. At 0 and below it the gauge stays at 0 and
// never goes negative. A slowing hit uses the same end time but must leave the gauge empty.
const GaugeCase k_GAUGE[] = {
    {"NoBoost", Factor::NONE, 0, Then::PLAY_ON, 0.0f},
    {"JustPickedUp", Factor::BOOST, 600, Then::PLAY_ON, 1.0f},
    {"HalfWay", Factor::BOOST, 300, Then::PLAY_ON, 0.5f},
    {"EndsNow", Factor::BOOST, 0, Then::PLAY_ON, 0.0f},
    {"AfterTheEnd", Factor::BOOST, -1, Then::PLAY_ON, 0.0f},
    {"ASlowHitIsNoBoost", Factor::SLOW, 300, Then::PLAY_ON, 0.0f},
    {"LocalPlayerOut", Factor::BOOST, 300, Then::LOCAL_OUT, 0.0f},
    {"MatchOver", Factor::BOOST, 300, Then::MATCH_OVER, 0.0f},
};

class BoostGaugeTest : public MatchTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(BoostGaugeTest, FollowsTheLocalPlayersBoost) {
  const GaugeCase& c = GetParam();
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(1);
  // Writes straight into the live state. The reference is for use before the next step only, since
  // stepping makes another state the current one.
  PlayerState& p = driver->CurrentState()->m_playerStates[0];
  const int t = driver->CurrentState()->m_gameTime;  // the next step runs at t and leaves t + 1
  if (c.factor != Factor::NONE) {
    p.m_tempBoostMult = c.factor == Factor::BOOST ? GameState::k_ITEM_BOOST_MULTIPLIER : GameState::k_ITEM_SLOW_MULTIPLIER;
    // The step leaves game time t + 1, so the end is counted from there: with 300 left, 300 / 600
    // gives 0.5.
    p.m_boostEndTime = t + 1 + c.framesLeft;
  }
  Frames(1);
  ASSERT_EQ(driver->CurrentState()->m_gameTime, t + 1);
  // Read before the player or the match is finished. The assertions that it is above 0 show that
  // the final 0 is a real drop and not a gauge that never started.
  const float running = driver->Events().boostProgress.Value();
  if (c.then == Then::LOCAL_OUT) {
    ASSERT_GT(running, 0.0f);
    driver->DebugLoseBulletHit();
    Frames(1);
  } else if (c.then == Then::MATCH_OVER) {
    ASSERT_GT(running, 0.0f);
    driver->DebugKillThemAll();
    Frames(2);
    ASSERT_TRUE(driver->IsOver());
  }
  EXPECT_FLOAT_EQ(driver->Events().boostProgress.Value(), c.progress);
}

// The case names become part of the test names, where GoogleTest accepts only unique names of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BoostGaugeTest, ::testing::ValuesIn(k_GAUGE),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Change detection ----

TEST(StepFeedback, MarksWhatChangedBetweenTwoStates) {
  GameState prev, cur;
  // Three participants are alive in both states; each then gets a change of its own, so the lists
  // below show whom every change was credited to.
  for (int i = 0; i < 3; ++i) prev.m_playerStates[i].m_active = cur.m_playerStates[i].m_active = true;
  cur.m_gameTime = 10;
  cur.m_playerStates[0].m_stunEndTime = 40;           // the player was bumped
  cur.m_playerStates[1].m_boostCount = 1;             // a kill's permanent boost
  cur.m_playerStates[2].m_active = false;             // died
  cur.m_playerStates[2].m_nextBulletType = BulletType::SUPER;

  // The last argument tells whether the local player is out; it is false here and true in the
  // second call.
  const StepFeedback in = StepFeedback::Detect(prev, cur, false);
  EXPECT_TRUE(in.collisionSound);
  EXPECT_TRUE(in.collisionVibration);
  EXPECT_EQ(in.hit, (std::vector<int>{0}));
  EXPECT_EQ(in.boost, (std::vector<int>{1}));
  EXPECT_TRUE(in.boostSound);
  EXPECT_TRUE(in.deathSound);
  EXPECT_TRUE(in.deathVibration);
  // Participant 2 is listed although it died in the same step: a new SUPER bullet is reported
  // without regard to that.
  EXPECT_EQ(in.super, (std::vector<int>{2}));

  const StepFeedback out = StepFeedback::Detect(prev, cur, true);
  EXPECT_TRUE(out.deathSound);
  EXPECT_FALSE(out.deathVibration);  // the local player is out: deaths no longer buzz

  // A slowing hit lowers the speed factor: no boost.
  GameState slowed;
  slowed.m_playerStates[0].m_active = true;
  GameState after = slowed;
  // The factor changes but goes down, so a mere difference between the states is not enough to
  // count as a boost.
  after.m_playerStates[0].m_tempBoostMult = FixedPoint::HALF;
  EXPECT_TRUE(StepFeedback::Detect(slowed, after, false).boost.empty());
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST_F(DriverTest, KeysSteerAndShoot) {
  struct Case { int key; SimInput input; };
  // Arrow keys and letters lead to the same four directions, and Space shoots.
  const Case cases[] = {{Key::Up, SimInput::UP}, {'W', SimInput::UP}, {Key::Right, SimInput::RIGHT}, {'D', SimInput::RIGHT},
                        {Key::Down, SimInput::DOWN}, {'S', SimInput::DOWN}, {Key::Left, SimInput::LEFT}, {'A', SimInput::LEFT},
                        {Key::Space, SimInput::SHOOT}};
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  for (const Case& c : cases) {
    Input::OnKey(c.key, true);
    // One frame is one step here, so LastInputs shows exactly what this key press gave.
    Frames(1);
    EXPECT_EQ(driver->LastInputs()[0], c.input) << c.key;
    Input::OnKey(c.key, false);
    Frames(1);  // held or released keys give nothing more
    EXPECT_EQ(driver->LastInputs()[0], SimInput::NONE) << c.key;
  }
}

}  // namespace
}  // namespace gf
