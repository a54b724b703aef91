// The opponent search: decision points become a tree, the tree is valued and each participant
// takes the way whose worst outcome is best.
#include "sim/GameStateAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SimTestUtil.h"
#include "sim/GameStateJson.h"

namespace gf {
namespace {
using Input = GameState::Input;
using AINode = GameState::AINode;
using test::TestMatch;

// Participants 1 and 2 run right along rows 1 and 5 into T-junctions (up or down, the way ahead
// blocked) and reach them in the same frame; row 8 ends in a plain bend that offers one way.
const std::vector<std::string_view> k_TWIN_T = {
    "....o",  // y 0
    "ooooo",  // y 1
    "....o",  // y 2
    ".....",  // y 3
    "....o",  // y 4
    "ooooo",  // y 5
    "....o",  // y 6
    ".....",  // y 7
    "ooooo",  // y 8
    "....o",  // y 9
};

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shape = test::MakeShape(k_TWIN_T);
    test::Seed(5);
    match = std::make_unique<TestMatch>(*shape);
  }
  // Steps until the next frame would record a decision for someone; the state is left just before it.
  void RunToFirstDecision() {
    ClearableList<int32_t> list;
    for (int i = 0; i < 200; ++i) {
      GameState* probe = match->state.Clone();
      bool refresh = false;
      GameState* before = probe->ProcessFrame(AINode::k_AUTOSHOT_INPUTS, refresh, &list, false);
      Pool<GameState>::Free(before);
      Pool<GameState>::Free(probe);
      if (!list.Empty()) return;
      match->Step();
    }
    FAIL() << "no decision point reached";
  }
  std::unique_ptr<GameBoardShape> shape;
  std::unique_ptr<TestMatch> match;
};

TEST_F(SearchTest, NobodyAtAJunctionMeansAutomaticFireForEveryone) {
  match->Place(1, 1, 1, Direction::RIGHT);
  match->Place(2, 1, 5, Direction::RIGHT);
  std::array<Input, 14> out;
  out.fill(Input::LEFT);
  ClearableList<int32_t> choices;
  GameState::MiniMaxInputs(match->state, out, choices, 3);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], Input::AUTOSHOOT) << i;
  EXPECT_EQ(out[12], Input::LEFT);  // only the first twelve entries are written
}

TEST_F(SearchTest, TwoParticipantsWithTwoWaysGiveFourChildrenEachRunToItsNextDecision) {
  match->Place(1, 1, 1, Direction::RIGHT);
  match->Place(2, 1, 5, Direction::RIGHT);
  RunToFirstDecision();
  const int32_t startTime = match->state.m_gameTime;
  const int32_t poolBefore = Pool<GameState>::Count();

  ClearableList<int32_t> list;
  AINode* root = Pool<AINode>::Get();
  root->m_state = match->state.Clone();
  root->Process(list, 2);
  ASSERT_EQ(root->m_children.size(), 4);
  EXPECT_EQ(root->m_state->m_gameTime, startTime);  // the state just before the choosing frame

  // Participant 1's way is the low digit of the child number, participant 2's the next.
  const Input ways[4][2] = {{Input::UP, Input::UP}, {Input::DOWN, Input::UP}, {Input::UP, Input::DOWN}, {Input::DOWN, Input::DOWN}};
  for (int n = 0; n < 4; ++n) {
    const AINode* child = root->m_children[n];
    EXPECT_EQ(child->m_input[1], ways[n][0]) << n;
    EXPECT_EQ(child->m_input[2], ways[n][1]) << n;
    for (int k : {0, 3, 11}) EXPECT_EQ(child->m_input[k], Input::NONE);
    EXPECT_EQ(child->m_depth, 1);
    // Up and down are dead ends: each child runs into its end, back to the junction, and stops
    // just before the next real choice there.
    EXPECT_GT(child->m_state->m_gameTime, startTime + 10) << n;
    EXPECT_TRUE(child->m_children.empty());
  }

  root->PropagateUpwards();
  ASSERT_NE(root->m_bestChild, nullptr);
  root->Free();
  EXPECT_EQ(root->m_state, nullptr);
  EXPECT_EQ(root->m_val, nullptr);
  Pool<AINode>::Free(root);
  EXPECT_EQ(Pool<GameState>::Count(), poolBefore);  // every state went back
}

TEST_F(SearchTest, AWayIsChosenOnlyForParticipantsWithARealChoice) {
  match->Place(1, 1, 1, Direction::RIGHT);
  match->Place(2, 1, 5, Direction::RIGHT);
  match->Place(3, 1, 8, Direction::RIGHT);  // reaches its bend in the same frame: one way offered
  RunToFirstDecision();

  LogCapture log;
  std::array<Input, 12> out{};
  ClearableList<int32_t> choices;
  GameState::MiniMaxInputs(match->state, out, choices, 2);
  for (int i : {1, 2}) EXPECT_TRUE(out[i] == Input::UP || out[i] == Input::DOWN) << i;
  EXPECT_EQ(out[3], Input::NONE);
  EXPECT_EQ(out[0], Input::NONE);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "Start GS count"));

  // What the frame offered: both ways of the T-junctions, the bend's single way, never the way back.
  GameState* probe = match->state.Clone();
  bool refresh = false;
  ClearableList<int32_t> list;
  Pool<GameState>::Free(probe->ProcessFrame(AINode::k_AUTOSHOT_INPUTS, refresh, &list, false));
  Pool<GameState>::Free(probe);
  std::multiset<int32_t> offered(list.begin(), list.end());
  auto entry = [](int who, Input way) { return who | (static_cast<int32_t>(way) << GameState::k_AI_MOVE_FP); };
  EXPECT_EQ(offered, (std::multiset<int32_t>{entry(1, Input::UP), entry(1, Input::DOWN), entry(2, Input::UP),
                                             entry(2, Input::DOWN), entry(3, Input::UP)}));
}

TEST_F(SearchTest, SearchLeavesTheStateAndThePoolsAsTheyWere) {
  match->Place(1, 1, 1, Direction::RIGHT);
  match->Place(2, 1, 5, Direction::RIGHT);
  RunToFirstDecision();
  GameState* copy = match->state.Clone();
  const int32_t states = Pool<GameState>::Count(), nodes = Pool<AINode>::Count();
  std::array<Input, 12> out{};
  ClearableList<int32_t> choices;
  GameState::MiniMaxInputs(match->state, out, choices, 4);
  std::string before, after;
  AppendStateLine(before, *copy, {});
  AppendStateLine(after, match->state, {});
  EXPECT_EQ(before, after);
  EXPECT_EQ(Pool<GameState>::Count(), states);
  EXPECT_EQ(Pool<AINode>::Count(), nodes);
  Pool<GameState>::Free(copy);
}

// ---- Choosing among children ----

// A root whose children offer participant 0 the given ways with the given values.
struct HandTree {
  AINode root;
  std::vector<AINode*> kids;
  HandTree(std::initializer_list<std::pair<Input, float>> ways) {
    for (auto [way, value] : ways) {
      AINode* kid = Pool<AINode>::Get();
      kid->m_input.fill(Input::NONE);
      kid->m_input[0] = way;
      kid->GetValue(false).fill(0.3f);
      kid->GetValue(false)[0] = value;
      root.AddChild(kid);
    }
  }
  ~HandTree() {
    root.Free();
    AINode::s_childList.clear();
  }
};

TEST(SearchChoice, NearTiesAreBrokenAtRandomClearWinnersAlwaysWin) {
  struct Case {
    float up, right;
    bool bothSeen;
  };
  // Ways are tried UP, RIGHT, DOWN, LEFT: a later way that is better wins outright; one up to
  // 0.015 worse (or equal) takes over by a coin toss.
  for (const Case c : {Case{0.510f, 0.500f, true}, Case{0.6f, 0.6f, true}, Case{0.520f, 0.500f, false},
                       Case{0.500f, 0.501f, false}}) {
    std::set<Input> seen;
    for (int seed = 0; seed < 64; ++seed) {
      test::Seed(seed);
      HandTree tree{{Input::UP, c.up}, {Input::RIGHT, c.right}};
      tree.root.PropagateUpwards();
      ASSERT_NE(tree.root.m_bestChild, nullptr);
      seen.insert(tree.root.m_bestChild->m_input[0]);
    }
    EXPECT_EQ(seen.size(), c.bothSeen ? 2u : 1u) << c.up << " vs " << c.right;
    if (!c.bothSeen) {
      EXPECT_EQ(*seen.begin(), c.up > c.right ? Input::UP : Input::RIGHT);
    }
  }
}

TEST(SearchChoice, ValueIsTheWorstOutcomePerWayAndBlendsForThoseWithoutAChoice) {
  test::Seed(1);
  GameState::InitializePools();
  // Two children per way for participant 0; participant 1 has no choice.
  HandTree tree{{Input::UP, 0.9f}, {Input::UP, 0.2f}, {Input::DOWN, 0.5f}, {Input::DOWN, 0.4f}};
  for (int i = 0; i < tree.root.m_children.size(); ++i) tree.kids.push_back(tree.root.m_children[i]);
  tree.kids[0]->GetValue(false)[1] = 0.7f;
  tree.kids[1]->GetValue(false)[1] = 0.6f;
  tree.kids[2]->GetValue(false)[1] = 0.8f;
  tree.kids[3]->GetValue(false)[1] = 0.1f;
  tree.root.PropagateUpwards();
  // UP's worst is 0.2, DOWN's 0.4: DOWN wins; the first child with exactly the chosen inputs is best.
  ASSERT_EQ(tree.root.m_bestChild, tree.kids[2]);
  const auto& v = tree.root.GetValue();
  EXPECT_FLOAT_EQ(v[0], 0.5f);
  EXPECT_FLOAT_EQ(v[1], 0.050000012f * 0.8f + 0.95f * 0.1f);
}

// ---- Evaluation ----

TEST(EstimateImmediateValue, DeadScoreZeroAndThreatsAndGroundCount) {
  GameState::InitializePools();
  GameState state;
  state.Initialize({}, 4, 3, 0);
  std::array<float, 12> out{};
  // Everyone away from everyone: the value is 1 plus the ground term, normalised by the others.
  for (auto& p : state.m_playerStates) p.m_active = false;
  auto place = [&](int i, int x, int y, Direction d) {
    state.m_playerStates[i].Initialize(FixedPoint::Create(x) + FixedPoint::HALF, FixedPoint::Create(y) + FixedPoint::HALF, 0, d, i != 0);
  };
  place(0, 0, 3, Direction::UP);     // column 0, period 8? whatever the board says
  place(1, 62, 13, Direction::DOWN);
  state.m_gameTime = 1000;
  state.EstimateImmediateValue(out, 0.02f, 0.35f, 0.5f);
  auto ground = [&](int i) {
    const PlayerState& p = state.m_playerStates[i];
    const int tile = p.CellY() * 63 + p.CellX();
    const int period = state.m_shape->m_blockPeriod[tile];
    if (period == 0 || period > 3) return 0.4f;
    const float l = (static_cast<float>(GameState::k_BLOCK_TIMES_FRAMES[period - 1]) -
                     (1000.0f + static_cast<float>(state.m_shape->m_distToSafety[tile]) * 17.0f)) * (1.0f / 1200.0f);
    return l >= 1 ? 0.4f : l < 0 ? 0.0f : l * 0.4f;
  };
  const float raw0 = 1.0f + ground(0), raw1 = 1.0f + ground(1);
  const float sum = raw0 + raw1;
  EXPECT_FLOAT_EQ(out[0], raw0 / (1.0f + (sum - raw0) * 0.045045044f));
  EXPECT_FLOAT_EQ(out[1], raw1 / (1.0f + (sum - raw1) * 0.045045044f));
  for (int i = 2; i < 12; ++i) EXPECT_EQ(out[i], 0.0f);

  // Boosts held raise the value; a SUPER bullet counts only with boosts.
  state.m_playerStates[0].m_boostCount = 2;
  state.m_playerStates[0].m_nextBulletType = BulletType::SUPER;
  state.EstimateImmediateValue(out, 0.02f, 0.35f, 0.5f);
  const float boosted = raw0 + (0.35f + 2.0f * 0.02f);
  EXPECT_FLOAT_EQ(out[0], boosted / (1.0f + raw1 * 0.045045044f));
}

TEST(EstimateImmediateValue, AShooterBehindTakesTheValueToNothing) {
  GameState::InitializePools();
  GameState state;
  state.Initialize({}, 2, 3, 0);
  // Row 0 of board 0 is one long corridor: 1 follows 0 to the right, both facing right.
  auto place = [&](int i, int x) {
    state.m_playerStates[i].Initialize(FixedPoint::Create(x) + FixedPoint::HALF, FixedPoint::HALF, 0, Direction::RIGHT, i != 0);
  };
  place(0, 30);
  place(1, 24);
  ASSERT_EQ(state.CanKill(1, 0), GameState::CanKillResult::YES);
  std::array<float, 12> out{};
  state.EstimateImmediateValue(out, 0.02f, 0.35f, 0.5f);
  EXPECT_LT(out[0], 0.45f);  // only the ground term is left
  EXPECT_GT(out[1], 1.0f);
}

TEST(EstimateImmediateValue, ASureKillIsNotSoftenedByALaterShooterWhoWouldNeedATurn) {
  GameState::InitializePools();
  GameState state;
  state.Initialize({}, 3, 3, 0);
  auto place = [&](int i, int x, Direction d) {
    state.m_playerStates[i].Initialize(FixedPoint::Create(x) + FixedPoint::HALF, FixedPoint::HALF, 0, d, i != 0);
  };
  place(0, 30, Direction::RIGHT);
  place(1, 36, Direction::LEFT);  // ahead of 0, coming towards it with a SUPER bullet: a sure kill
  state.m_playerStates[1].m_nextBulletType = BulletType::SUPER;
  // The first spot behind 0 where 2 (checked after 1) could kill only if 0 does not turn in time.
  int found = -1;
  for (int x = 29; x >= 0 && found < 0; --x) {
    place(2, x, Direction::RIGHT);
    if (state.CanKill(2, 0) == GameState::CanKillResult::NO_IF_ROTATION_HAPPENS) found = x;
  }
  ASSERT_GE(found, 0) << "no spot on row 0 where a shooter depends on the target's turn";
  ASSERT_EQ(state.CanKill(1, 0), GameState::CanKillResult::YES);
  std::array<float, 12> surely{};
  state.EstimateImmediateValue(surely, 0.02f, 0.35f, 0.5f);
  // The same scene without the sure killer: the shooter behind alone leaves the danger at 0.5.
  state.m_playerStates[1].m_active = false;
  std::array<float, 12> turning{};
  state.EstimateImmediateValue(turning, 0.02f, 0.35f, 0.5f);
  state.m_playerStates[1].m_active = true;
  // Participant 0's raw value is its ground term alone (danger 0), half a point below the other case.
  EXPECT_LT(surely[0], turning[0] - 0.3f);
  EXPECT_LT(surely[0], 0.45f);
}

TEST(SearchDepth, CapShrinksWithMoreParticipantsAlive) {
  struct Case {
    int live, difficulty, depth;
  };
  for (const Case c : {Case{12, 5, 0}, Case{10, 5, 0}, Case{9, 5, 1}, Case{7, 5, 1}, Case{6, 5, 2}, Case{5, 1, 1},
                       Case{4, 5, 3}, Case{3, 2, 2}, Case{2, 5, 4}, Case{2, 3, 3}, Case{1, 5, 4}, Case{2, 0, 0}}) {
    EXPECT_EQ(GameState::SearchDepth(c.live, c.difficulty), c.depth) << c.live << " alive, difficulty " << c.difficulty;
  }
}

TEST(PickAtRandom, CoversSixInputsAndNeverPlainShoot) {
  test::Seed(9);
  GameState state;
  std::set<Input> seen;
  for (int i = 0; i < 600; ++i) seen.insert(GameState::PickAtRandom(state, 1));
  EXPECT_EQ(seen, (std::set<Input>{Input::NONE, Input::UP, Input::RIGHT, Input::DOWN, Input::LEFT, Input::AUTOSHOOT}));
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// The harness seats actors by arrangement: in arrangement 1 the first two actors swap seats,
// everyone else keeps their own. Actors that never press anything keep the match cheap.
TEST(SimulateGame, SeatsActorsByArrangementAndScoresPlaces) {
  GameState::InitializePools();
  test::Seed(3);
  LogCapture quiet;
  std::array<std::set<int32_t>, 12> seatsOf;
  std::array<GameState::ActorFunc, 12> actors;
  for (int i = 0; i < 12; ++i) {
    actors[i] = [&seatsOf, i](GameState&, int32_t seat) {
      seatsOf[i].insert(seat);
      return GameState::Input::NONE;
    };
  }
  GameState::SimulationRange range;
  range.firstBoard = 0;
  range.lastBoard = 1;
  range.firstArrangement = 1;
  range.lastArrangement = 2;
  int reported = 0;
  range.onMatchDone = [&](int32_t board, int32_t arrangement, int32_t done) {
    EXPECT_EQ(board, 0);
    EXPECT_EQ(arrangement, 1);
    reported = done;
  };
  std::array<float, 12> scores{};
  GameState::SimulateGame(actors, scores, range);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(seatsOf[0], std::set<int32_t>{1});
  EXPECT_EQ(seatsOf[1], std::set<int32_t>{0});
  for (int i = 2; i < 12; ++i) EXPECT_EQ(seatsOf[i], std::set<int32_t>{i});
  // Each score is 1.6666666 - 0.6666667 x place for the one match: place 1 gives 1, place 12 about -6.33.
  for (float s : scores) {
    const float place = (1.6666666f - s) / 0.6666667f;
    EXPECT_NEAR(place, std::round(place), 1e-4f);
    EXPECT_GE(place, 0.999f);
    EXPECT_LE(place, 12.001f);
  }
}

}  // namespace
}  // namespace gf
