// Named scenes of the opponent search: one MiniMaxInputs call at depths 2 to 5 on recorded
// mid-match states with 2, 4 and 8 participants alive; the worst single step over whole traced
// matches at difficulty 5; and a whole traced match at difficulty 5 end to end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "core/Log.h"
#include "sim/GameStateAI.h"
#include "core/Pool.h"
#include "sim/Random.h"

namespace gf {
namespace {

using Input = GameState::Input;

void Seed(int32_t s) { static_cast<StandaloneRandom&>(RandomUtils::Shared()).SetSeed(s); }

// One step as the match driver and gridfire-sim trace take it: the search at the depth the live
// count allows, random inputs at depth 0. Returns the frame's snapshot (null at the end).
GameState* Step(GameState& state, int32_t difficulty, std::span<Input> inputs, ClearableList<int32_t>& choices) {
  const int32_t depth = GameState::SearchDepth(state.CalculateLivePlayers(), difficulty);
  if (depth >= 1) {
    GameState::MiniMaxInputs(state, inputs, choices, depth + 1);
  } else {
    GameState::PickAllAtRandom(state, inputs);
  }
  bool refresh = false;
  return state.ProcessFrame(inputs, refresh, nullptr, true, difficulty);
}

// A twelve-participant match at difficulty 5 played until at most `alive` are left, then on to
// the next step at which somebody stands at a real choice, so that the search has a tree to build.
GameState RecordedState(int32_t alive, int32_t seed) {
  GameState::InitializePools();
  SetMinLogLevel(LogLevel::Warning);
  Seed(seed);
  GameState s;
  s.Initialize({}, 12, 5, seed % 6);
  std::array<Input, 12> in{};
  ClearableList<int32_t> choices(64);
  for (;;) {
    if (s.CalculateLivePlayers() <= alive) {
      GameState* probe = s.Clone();
      bool refresh = false;
      Pool<GameState>::Free(probe->ProcessFrame(GameState::AINode::k_AUTOSHOT_INPUTS, refresh, &choices, false));
      Pool<GameState>::Free(probe);
      if (GameState::AINode::RealChoiceAvailable(choices)) break;
    }
    GameState* prev = Step(s, 5, in, choices);
    if (!prev) break;
    Pool<GameState>::Free(prev);
  }
  return s;
}

// range(0): participants alive (2, 4, 8), range(1): decision levels passed to MiniMaxInputs.
void BM_MiniMaxInputs(benchmark::State& st) {
  const int32_t players = static_cast<int32_t>(st.range(0)), depth = static_cast<int32_t>(st.range(1));
  const GameState recorded = RecordedState(players, 31 + players);
  std::array<Input, 12> out{};
  ClearableList<int32_t> choices(64);
  for (auto _ : st) {
    GameState::MiniMaxInputs(recorded, out, choices, depth);
    benchmark::DoNotOptimize(out);
  }
  st.SetLabel("live " + std::to_string(recorded.CalculateLivePlayers()) + ", frame " + std::to_string(recorded.m_gameTime));
}
BENCHMARK(BM_MiniMaxInputs)->ArgsProduct({{2, 4, 8}, {2, 3, 4, 5}})->Unit(benchmark::kMicrosecond);

// Whole matches traced at difficulty 5; counters give the worst, 99th percentile and mean step
// as timed in passing, and the most look-ahead frames one step simulated (the same on any
// machine). A shared machine stalls now and then, and one stall in thousands of steps makes the
// worst step in passing; so the heaviest steps (by time in passing and by frames) are replayed
// from their recorded states and timed again, and worst_step_us is the largest of their best
// replays: what the step costs, not what the neighbours did meanwhile. The replays draw other
// tie-breaks but build the same trees.
void TraceMatches(benchmark::State& st, int32_t players, std::initializer_list<int32_t> seeds) {
  struct Recorded {
    double us;
    int64_t frames;
    GameState before;
  };
  std::vector<double> steps;
  // The k_KEEP slowest steps in passing and the k_KEEP with the most frames.
  constexpr size_t k_KEEP = 12;
  std::vector<Recorded> slowest, busiest;
  auto offer = [](std::vector<Recorded>& top, const Recorded& r, auto keyOf) {
    if (top.size() < k_KEEP) {
      top.push_back(r);
      return;
    }
    auto least = std::min_element(top.begin(), top.end(),
                                  [&](const Recorded& a, const Recorded& b) { return keyOf(a) < keyOf(b); });
    if (keyOf(r) > keyOf(*least)) *least = r;
  };
  int64_t mostFrames = 0;
  for (auto _ : st) {
    steps.clear();
    slowest.clear();
    busiest.clear();
    for (int32_t seed : seeds) {
      GameState::InitializePools();
      SetMinLogLevel(LogLevel::Warning);
      Seed(seed);
      GameState* s = Pool<GameState>::Get();
      s->Initialize({}, players, 5, -1);
      std::vector<Input> in(players);
      ClearableList<int32_t> choices(64);
      for (;;) {
        const GameState before = *s;
        const int64_t framesBefore = GameState::s_lookAheadFrames;
        const auto t0 = std::chrono::steady_clock::now();
        GameState* prev = Step(*s, 5, in, choices);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        const int64_t frames = GameState::s_lookAheadFrames - framesBefore;
        steps.push_back(us);
        mostFrames = std::max(mostFrames, frames);
        const Recorded r{us, frames, before};
        offer(slowest, r, [](const Recorded& x) { return x.us; });
        offer(busiest, r, [](const Recorded& x) { return x.frames; });
        if (!prev) break;
        Pool<GameState>::Free(prev);
      }
      Pool<GameState>::Free(s);
    }
  }
  double worst = 0;
  std::vector<Input> in(players);
  ClearableList<int32_t> choices(64);
  std::vector<Recorded> heavy = slowest;
  heavy.insert(heavy.end(), busiest.begin(), busiest.end());
  for (const Recorded& r : heavy) {
    double best = r.us;
    for (int rep = 0; rep < 15; ++rep) {
      GameState* s = r.before.Clone();
      const auto t0 = std::chrono::steady_clock::now();
      GameState* prev = Step(*s, 5, in, choices);
      best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      if (prev) Pool<GameState>::Free(prev);
      Pool<GameState>::Free(s);
    }
    worst = std::max(worst, best);
  }
  std::sort(steps.begin(), steps.end());
  double sum = 0;
  for (double v : steps) sum += v;
  st.counters["worst_step_us"] = worst;
  st.counters["worst_in_passing_us"] = steps.back();
  st.counters["p99_step_us"] = steps[(steps.size() * 99) / 100];
  st.counters["mean_step_us"] = sum / static_cast<double>(steps.size());
  st.counters["steps"] = static_cast<double>(steps.size());
  st.counters["most_frames"] = static_cast<double>(mostFrames);
}

void BM_TracedMatch_Difficulty5(benchmark::State& st) {
  TraceMatches(st, static_cast<int32_t>(st.range(0)), {1});
}
BENCHMARK(BM_TracedMatch_Difficulty5)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WorstStep_Difficulty5(benchmark::State& st) {
  TraceMatches(st, static_cast<int32_t>(st.range(0)), {1, 2, 3, 4, 5});
}
BENCHMARK(BM_WorstStep_Difficulty5)->DenseRange(2, 4)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace gf
