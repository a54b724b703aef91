// Named scenes of the match step: one frame in the middle of a full match, the search's frames
// along a run, a clone, and a whole headless match at difficulty 0 (random inputs, as the
// opponents play at the lowest depth).
#include <benchmark/benchmark.h>

#include <array>

#include "core/Log.h"
#include "sim/GameState.h"
#include "sim/GameStateAI.h"
#include "core/Pool.h"
#include "sim/Random.h"

namespace gf {
namespace {

using Input = GameState::Input;

void Seed(int32_t s) { static_cast<StandaloneRandom&>(RandomUtils::Shared()).SetSeed(s); }

// A 12-participant match on board b stepped with random inputs to frame 600 (everyone still in
// it on the seeds used, bullets and items about).
GameState MidGame(int board) {
  GameState::InitializePools();
  SetMinLogLevel(LogLevel::Warning);
  Seed(1000 + board);
  GameState s;
  s.Initialize({}, 12, 0, board);
  std::array<Input, 12> in{};
  for (int f = 0; f < 600; ++f) {
    GameState::PickAllAtRandom(s, in);
    bool refresh;
    GameState* prev = s.ProcessFrame(in, refresh);
    if (!prev) break;
    Pool<GameState>::Free(prev);
  }
  return s;
}

// ProcessFrame with the search's arguments: everybody on automatic fire, no item draw, the
// decision list given. The state is restored from the mid-game copy before each frame.
void BM_ProcessFrame_MidGame12(benchmark::State& st) {
  const GameState mid = MidGame(static_cast<int>(st.range(0)));
  GameState work = mid;
  std::array<Input, 12> autoshoot;
  autoshoot.fill(Input::AUTOSHOOT);
  ClearableList<int32_t> choices(64);
  for (auto _ : st) {
    work = mid;
    bool refresh;
    GameState* prev = work.ProcessFrame(autoshoot, refresh, &choices, false);
    benchmark::DoNotOptimize(prev);
    if (prev) Pool<GameState>::Free(prev);
  }
  st.SetLabel("live " + std::to_string(mid.CalculateLivePlayers()));
}
BENCHMARK(BM_ProcessFrame_MidGame12)->DenseRange(0, 5);

// The search's own frame along a run, as a node steps its state: from the mid-game copy, with
// the carry handed on, until somebody stands at a real choice or 300 frames; items/s are frames.
void BM_LookAheadRun_MidGame12(benchmark::State& st) {
  const GameState mid = MidGame(static_cast<int>(st.range(0)));
  GameState work = mid;
  ClearableList<int32_t> choices(64);
  int64_t frames = 0;
  for (auto _ : st) {
    work = mid;
    GameState::FrameCarry carry;
    for (int f = 0; f < 300; ++f) {
      ++frames;
      const auto end = work.LookAheadFrame(GameState::AINode::k_AUTOSHOT_INPUTS, &choices, carry);
      if (end != GameState::LookAheadEnd::STEPPED) break;
    }
  }
  st.SetItemsProcessed(frames);
  st.SetLabel("live " + std::to_string(mid.CalculateLivePlayers()));
}
BENCHMARK(BM_LookAheadRun_MidGame12)->DenseRange(0, 5);

// One real frame: random inputs, item draw on (the inputs are drawn outside the timing).
void BM_ProcessFrame_MidGame12_RealFrame(benchmark::State& st) {
  const GameState mid = MidGame(0);
  GameState work = mid;
  std::array<Input, 12> in{};
  for (auto _ : st) {
    st.PauseTiming();
    work = mid;
    GameState::PickAllAtRandom(work, in);
    st.ResumeTiming();
    bool refresh;
    GameState* prev = work.ProcessFrame(in, refresh);
    benchmark::DoNotOptimize(prev);
    if (prev) Pool<GameState>::Free(prev);
  }
}
BENCHMARK(BM_ProcessFrame_MidGame12_RealFrame);

// What the loops above pay for restoring the state each time, and what the search pays per node.
void BM_Clone(benchmark::State& st) {
  const GameState mid = MidGame(0);
  for (auto _ : st) {
    GameState* c = mid.Clone();
    benchmark::DoNotOptimize(c);
    Pool<GameState>::Free(c);
  }
}
BENCHMARK(BM_Clone);

// A whole 12-participant headless match at difficulty 0, board by board.
void BM_HeadlessMatch_Difficulty0(benchmark::State& st) {
  GameState::InitializePools();
  SetMinLogLevel(LogLevel::Warning);
  int seed = 0;
  int64_t frames = 0;
  GameState s;
  std::array<Input, 12> in{};
  for (auto _ : st) {
    Seed(++seed);
    s.Initialize({}, 12, 0, static_cast<int>(st.range(0)));
    for (;;) {
      GameState::PickAllAtRandom(s, in);
      bool refresh;
      GameState* prev = s.ProcessFrame(in, refresh);
      if (!prev) break;
      Pool<GameState>::Free(prev);
    }
    frames += s.m_gameTime;
  }
  st.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessMatch_Difficulty0)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gf
