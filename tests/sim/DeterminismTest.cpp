/*
 * Checks that a seeded match plays out the same each time, that a clone steps like its source, and
 * that stepping borrows just one pooled state. States are written out as text lines, which are
 * either hashed or compared. The random stream is shared by the whole program, so each test seeds
 * it before a match is set up. Stepping returns the earlier state, or null at the end, and the
 * caller has to give it back to the pool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SimTestUtil.h"
#include "sim/GameStateJson.h"
#include "sim/SimulationVersion.h"

namespace gf {

using Input = GameState::Input;

namespace {

// The hash of every line gridfire-sim trace prints for these arguments at difficulty 0.
uint64_t TraceHash(int seed, int board, int players, int* frames) {
  test::Seed(seed);
  GameState::InitializePools();
  GameState state;
  state.Initialize({}, players, 0, board);
  std::string line;
  AppendStateLine(line, state, {});
  // Feeding the hash line by line, line breaks included, gives the same value as hashing the whole
  // text at once, without keeping it.
  uint64_t h = test::Fnv1a(test::k_FNV_OFFSET, line + "\n");
  std::vector<Input> inputs(players);
  LogCapture quiet;
  for (;;) {
    GameState::PickAllAtRandom(state, inputs);
    bool refresh = false;
    GameState* prev = state.ProcessFrame(inputs, refresh, nullptr, true, 0);
    line.clear();
    AppendStateLine(line, state, inputs);
    h = test::Fnv1a(h, line + "\n");
    // The last frame is hashed before leaving, so a match that ends differently changes the
    // result.
    if (!prev) break;
    Pool<GameState>::Free(prev);
  }
  line.clear();
  AppendResultLine(line, state);
  *frames = state.m_gameTime;
  return test::Fnv1a(h, line + "\n");
}

}  // namespace

// Replays refuse another simulation version, so the version must move whenever seeded matches
// play differently: a new golden trace hash comes with a new row here.
TEST(Determinism, TheSimulationVersionGoesWithTheGoldenTrace) {
  struct Row { uint32_t version; uint64_t traceHash; };
  constexpr Row k_HISTORY[] = {{1, 0xb341bf95c8d91087ull}};
  // Only the last row has to match the current version and hash; earlier rows remain as history.
  EXPECT_EQ(k_HISTORY[std::size(k_HISTORY) - 1].version, k_SIMULATION_VERSION);
  EXPECT_EQ(k_HISTORY[std::size(k_HISTORY) - 1].traceHash, test::k_GOLDEN_TRACE_HASH);
}

TEST(Determinism, GoldenTraceHash) {
  int frames = 0;
  const uint64_t h = TraceHash(test::k_GOLDEN_TRACE_SEED, 3, 12, &frames);
  EXPECT_EQ(h, test::k_GOLDEN_TRACE_HASH) << std::hex << "0x" << h << std::dec << " after " << frames << " frames";
  int framesAgain = 0;
  // The second run starts with pools and statics already used by the first, so anything left over
  // that affects play shows up.
  EXPECT_EQ(TraceHash(test::k_GOLDEN_TRACE_SEED, 3, 12, &framesAgain), h);
  EXPECT_EQ(framesAgain, frames);
}

TEST(Determinism, CloneStepsLikeTheOriginal) {
  GameState::InitializePools();
  test::Seed(77);
  GameState original;
  original.Initialize({}, 12, 2, 5);
  std::array<Input, 12> inputs{};
  LogCapture quiet;
  bool refresh;
  for (int f = 0; f < 700; ++f) {
    GameState::PickAllAtRandom(original, inputs);
    GameState* prev = original.ProcessFrame(inputs, refresh);
    // The match must still be running after 700 frames, so the clone is taken in the middle of
    // play.
    ASSERT_NE(prev, nullptr);
    Pool<GameState>::Free(prev);
  }
  GameState* copy = original.Clone();
  ASSERT_EQ(copy->m_shape, original.m_shape);
  std::string a, b;
  for (int f = 0; f < 900; ++f) {
    GameState::PickAllAtRandom(original, inputs);
    // Both steps draw the same numbers from the shared stream.
    const StandaloneRandom saved = static_cast<StandaloneRandom&>(RandomUtils::Shared());
    GameState* pa = original.ProcessFrame(inputs, refresh);
    // Rewinds the stream to where the original's step began. Without this the copy would draw the
    // following numbers and drift apart.
    static_cast<StandaloneRandom&>(RandomUtils::Shared()) = saved;
    GameState* pb = copy->ProcessFrame(inputs, refresh);
    a.clear();
    b.clear();
    AppendStateLine(a, original, inputs);
    AppendStateLine(b, *copy, inputs);
    ASSERT_EQ(a, b) << "frame " << original.m_gameTime;
    // Both must end on the same frame, which also means that no snapshot is left unreturned at the
    // break.
    ASSERT_EQ(pa == nullptr, pb == nullptr);
    if (!pa) break;
    a.clear();
    b.clear();
    // The returned snapshots must agree too, not only the stepped states.
    AppendStateLine(a, *pa, inputs);
    AppendStateLine(b, *pb, inputs);
    ASSERT_EQ(a, b);
    Pool<GameState>::Free(pa);
    Pool<GameState>::Free(pb);
  }
  Pool<GameState>::Free(copy);
}

TEST(Determinism, NothingIsTakenFromThePoolButTheSnapshot) {
  GameState::InitializePools();
  test::Seed(4);
  GameState s;
  s.Initialize({}, 12, 0, 2);
  std::array<Input, 12> inputs{};
  ClearableList<int32_t> choices(64);
  LogCapture quiet;
  const int pooled = Pool<GameState>::Count();
  for (int f = 0; f < 2000; ++f) {
    GameState::PickAllAtRandom(s, inputs);
    bool refresh;
    // The two remainders bring up all four combinations of choices list and flag within six
    // frames.
    GameState* prev = s.ProcessFrame(inputs, refresh, f % 2 ? &choices : nullptr, f % 3 != 0);
    if (!prev) break;
    EXPECT_EQ(Pool<GameState>::Count(), pooled - 1);
    Pool<GameState>::Free(prev);
  }
  // The final step returns null, so nothing may still be out after the loop.
  EXPECT_EQ(Pool<GameState>::Count(), pooled);
  EXPECT_EQ(quiet.Count(LogLevel::Warning), 0);
}

}  // namespace gf
