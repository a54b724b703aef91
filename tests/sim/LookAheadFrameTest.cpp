// The search's frame must step a state exactly as ProcessFrame does, without the snapshot: the
// whole search rests on it, and the traces pin only the searches they happen to run.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SimTestUtil.h"
#include "sim/GameStateAI.h"

namespace gf {
namespace {

using Input = GameState::Input;
using AINode = GameState::AINode;
using End = GameState::LookAheadEnd;

bool SameBytes(const GameState& a, const GameState& b) { return std::memcmp(&a, &b, sizeof(GameState)) == 0; }

// The look-ahead leaves the turn and the bullet kind of those already out as they were (nothing
// reads them again); ProcessFrame still finishes them. Everything else must be equal.
bool SameButTheOut(const GameState& reference, GameState lookAhead) {
  for (int32_t i = 0; i < GameState::k_MAX_PLAYER_NUMBER; ++i) {
    const PlayerState& r = reference.m_playerStates[i];
    if (r.m_active) continue;
    PlayerState& l = lookAhead.m_playerStates[i];
    l.m_direction = r.m_direction;
    l.m_rotating = r.m_rotating;
    l.m_nextBulletType = r.m_nextBulletType;
  }
  return SameBytes(reference, lookAhead);
}

std::vector<int32_t> Entries(const ClearableList<int32_t>& list) { return {list.begin(), list.end()}; }

// Runs `from` on with automatic fire both ways, frame by frame, until the end of the match or
// `limit` frames, the first frame with `first` as inputs (as a child's frame is). At a real
// choice the run goes on as the search's first child would: from the state put back, with the
// first offered way of everyone offered one, and the carry the parent had. Returns the frames
// compared.
int CompareRun(const GameState& from, std::span<const Input> first, int limit) {
  GameState reference = from, lookAhead = from;
  GameState::FrameCarry carry;
  ClearableList<int32_t> refChoices, laChoices;
  AINode::Inputs chosen = AINode::k_AUTOSHOT_INPUTS;
  std::span<const Input> inputs = first;
  for (int f = 0; f < limit; ++f) {
    bool refresh = false;
    GameState* snapshot = reference.ProcessFrame(inputs, refresh, &refChoices, false);
    const End end = lookAhead.LookAheadFrame(inputs, &laChoices, carry);
    inputs = AINode::k_AUTOSHOT_INPUTS;
    const int frame = from.m_gameTime + f;
    if (!snapshot) {
      EXPECT_EQ(end, End::OVER) << "frame " << frame;
      EXPECT_TRUE(SameButTheOut(reference, lookAhead)) << "frame " << frame;
      return f + 1;
    }
    if (end == End::OVER) {
      // Allowed only with nobody left, where ProcessFrame would run on to the time limit.
      EXPECT_EQ(reference.CalculateLivePlayers(), 0) << "frame " << frame;
      Pool<GameState>::Free(snapshot);
      return f + 1;
    }
    EXPECT_EQ(Entries(laChoices), Entries(refChoices)) << "frame " << frame;
    if (AINode::RealChoiceAvailable(refChoices)) {
      EXPECT_EQ(end, End::CHOICE) << "frame " << frame;
      EXPECT_TRUE(SameButTheOut(*snapshot, lookAhead)) << "frame " << frame << ": not put back to the snapshot";
      reference = *snapshot;
      Pool<GameState>::Free(snapshot);
      if (::testing::Test::HasFailure()) return f + 1;
      chosen = AINode::k_AUTOSHOT_INPUTS;
      for (int32_t e : refChoices) {
        Input& in = chosen[e & GameState::k_AI_MOVE_MASK];
        if (in == Input::AUTOSHOOT) in = static_cast<Input>(e >> GameState::k_AI_MOVE_FP);
      }
      inputs = chosen;
      continue;
    }
    Pool<GameState>::Free(snapshot);
    EXPECT_EQ(end, End::STEPPED) << "frame " << frame;
    if (!SameButTheOut(reference, lookAhead)) {
      ADD_FAILURE() << "states differ after frame " << frame;
      return f + 1;
    }
  }
  return limit;
}

// Real matches (random inputs, items spawning, bullets, bumps, falling floor) sampled every
// eight frames; from each sample a run with a random first frame and one with automatic fire only.
TEST(LookAheadFrame, StepsLikeProcessFrameWithoutTheSnapshot) {
  GameState::InitializePools();
  LogCapture quiet;
  int compared = 0, samples = 0;
  for (const auto& [players, board, seed] : std::vector<std::tuple<int, int, int>>{
           {12, 0, 1}, {12, 3, 2}, {6, 1, 3}, {4, 5, 4}, {3, 2, 5}, {2, 4, 6}}) {
    test::Seed(seed);
    GameState state;
    state.Initialize({}, players, 5, board);
    std::array<Input, 12> inputs{};
    for (int step = 0;; ++step) {
      GameState::PickAllAtRandom(state, inputs);
      if (step % 8 == 0) {
        compared += CompareRun(state, inputs, 300);
        compared += CompareRun(state, AINode::k_AUTOSHOT_INPUTS, 300);
        samples += 2;
        if (::testing::Test::HasFailure()) return;
      }
      bool refresh = false;
      GameState* prev = state.ProcessFrame(inputs, refresh, nullptr, true);
      if (!prev) break;
      Pool<GameState>::Free(prev);
    }
  }
  // A sanity floor on the coverage, far below what the samples give.
  EXPECT_GT(samples, 1000);
  EXPECT_GT(compared, 200000);
}

// Half a tile is still within reach: a participant standing exactly on the border of the cell
// beyond an item's own picks it up, in both directions of travel.
TEST(LookAheadFrame, PicksUpFromTheEdgeOfTheReach) {
  const auto shape = test::MakeShape({"", "oooooooooo"});
  test::Seed(3);
  for (const Direction dir : {Direction::LEFT, Direction::RIGHT}) {
    SCOPED_TRACE(dir == Direction::LEFT ? "left" : "right");
    test::TestMatch match(*shape);
    const int32_t step = GameState::k_BASE_X_SPEED.GetRaw();
    // Participant 0 ends its move at x = 4.0 (left) or 3.0 (right); the item lies at 3.5.
    match.Place(0, 4, 1, dir).m_x = FixedPoint(dir == Direction::LEFT ? 1024 + step : 768 - step);
    match.Place(1, 9, 1, Direction::LEFT);
    match.state.m_itemStates[0].Initialize(ItemType::SLOW_BULLET, test::Fp(3.5), test::Fp(1.5), 0, 0, 0,
                                           test::Fp(3.5), test::Fp(1.5), 0);
    GameState reference = match.state, lookAhead = match.state;
    bool refresh = false;
    Pool<GameState>::Free(reference.ProcessFrame(AINode::k_AUTOSHOT_INPUTS, refresh, nullptr, false));
    GameState::FrameCarry carry;
    EXPECT_EQ(lookAhead.LookAheadFrame(AINode::k_AUTOSHOT_INPUTS, nullptr, carry), End::STEPPED);
    EXPECT_TRUE(reference.m_itemStates[0].m_hitting);
    EXPECT_EQ(reference.m_playerStates[0].m_nextBulletType, BulletType::SLOW);
    EXPECT_TRUE(SameBytes(reference, lookAhead));
  }
}

TEST(LookAheadFrame, NobodyLeftEndsTheRun) {
  GameState::InitializePools();
  LogCapture quiet;
  test::Seed(9);
  GameState state;
  state.Initialize({}, 2, 5, 0);
  for (PlayerState& p : state.m_playerStates) p.m_active = false;
  GameState::FrameCarry carry;
  ClearableList<int32_t> choices;
  const GameState before = state;
  EXPECT_EQ(state.LookAheadFrame(AINode::k_AUTOSHOT_INPUTS, &choices, carry), End::OVER);
  EXPECT_TRUE(SameBytes(state, before));
  // The match itself goes on: nobody is left to be the one survivor.
  bool refresh = false;
  GameState* prev = state.ProcessFrame(AINode::k_AUTOSHOT_INPUTS, refresh, &choices, false);
  ASSERT_NE(prev, nullptr);
  Pool<GameState>::Free(prev);
}

}  // namespace
}  // namespace gf
