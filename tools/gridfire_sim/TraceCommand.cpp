// gridfire-sim trace: one seeded match printed state by state as JSON lines.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "core/Log.h"
#include "sim/GameState.h"
#include "sim/GameStateJson.h"
#include "core/Pool.h"
#include "sim/Random.h"

namespace gf::sim_tool {

namespace {

using Input = GameState::Input;

struct TraceArgs {
  // The -1 can only mean that --frames was left out, since the parser accepts nothing below 0, and
  // the step loop reads it as no budget.
  int seed = 0, board = 0, players = 0, difficulty = 0, frames = -1;
  bool timing = false;
};


// On false the error has already been printed, so the caller only has to return its exit code.
// Presence is tracked apart from the values because 0 is both the default and a valid seed.
bool ParseTraceArgs(int argc, char** argv, TraceArgs& a) {
  bool seed = false, board = false, players = false, difficulty = false;
  const IntFlag ints[] = {
      {"--seed", &a.seed, INT_MIN, INT_MAX, &seed},
      {"--board", &a.board, -1, GameBoardShape::k_BOARD_COUNT - 1, &board},
      {"--players", &a.players, 1, GameState::k_MAX_PLAYER_NUMBER, &players},
      {"--difficulty", &a.difficulty, 0, 5, &difficulty},
      {"--frames", &a.frames, 0, INT_MAX},
  };
  const SwitchFlag switches[] = {{"--timing", &a.timing}};
  if (!ParseFlags(argc, argv, ints, switches, k_TRACE_USAGE)) return false;
  // The pairs copy the bools, so this list has to be built after ParseFlags has set them. The
  // first missing flag in this order is the one reported.
  for (const auto& [given, name] : {std::pair{seed, "--seed"}, {board, "--board"}, {players, "--players"},
                                    {difficulty, "--difficulty"}})
    if (!given) return ArgumentError("trace", std::string("missing ") + name, k_TRACE_USAGE), false;
  return true;
}

// Empties the buffer after writing, so the caller can append the next line to the same string
// straight away.
void PrintLine(std::string& line) {
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  line.clear();
}

}  // namespace

// Prints the starting state, one line per step and a result line, so --frames 0 still gives two
// lines. Returns 2 for bad arguments, otherwise 0.
int RunTrace(int argc, char** argv) {
  TraceArgs a;
  if (!ParseTraceArgs(argc, argv, a)) return 2;

  // 1-3. Seed first, then the match, then its first line.
  static_cast<StandaloneRandom&>(RandomUtils::Shared()).SetSeed(a.seed);
  SetMinLogLevel(LogLevel::Warning);  // stdout carries the data; "spawn:" lines would only be noise
  GameState::InitializePools();
  GameState* state = Pool<GameState>::Get();
  state->Initialize({}, a.players, a.difficulty, a.board);
  std::string line;
  line.reserve(4096);
  AppendStateLine(line, *state, {});
  PrintLine(line);

  // 4. Step until the match ends or the frame budget is spent.
  std::vector<Input> inputs(static_cast<size_t>(a.players), Input::NONE);
  std::vector<double> stepMicros;
  if (a.timing) stepMicros.reserve(GameState::k_TIME_LIMIT + 1);
  ClearableList<int32_t> choices;  // reused by every search of the match
  // Owns the state handed back by the latest ProcessFrame, which goes back to the pool only after
  // the next call has returned. With two steps giving A then B, A is freed during the second step
  // and B after the loop.
  GameState* kept = nullptr;
  for (int step = 0; a.frames < 0 || step < a.frames; ++step) {
    const auto start = std::chrono::steady_clock::now();
    // Worked out again on each step because it depends on how many players are still alive. Below
    // 1 there is no search and the inputs are random.
    const int depth = GameState::SearchDepth(state->CalculateLivePlayers(), a.difficulty);
    if (depth >= 1) {
      GameState::MiniMaxInputs(*state, inputs, choices, depth + 1);
    } else {
      GameState::PickAllAtRandom(*state, inputs);
    }
    bool needRefresh = false;
    GameState* prev = state->ProcessFrame(inputs, needRefresh, nullptr, true, a.difficulty);
    if (kept) Pool<GameState>::Free(kept);
    kept = prev;
    if (a.timing) {
      stepMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    AppendStateLine(line, *state, inputs);
    PrintLine(line);
    // A null result ends the match. The check comes after printing so that the last step still
    // gets its line, and kept is null by then, so the free below does nothing.
    if (!prev) break;
  }
  if (kept) Pool<GameState>::Free(kept);

  // 5.
  AppendResultLine(line, *state);
  PrintLine(line);
  Pool<GameState>::Free(state);
  std::fflush(stdout);

  if (a.timing) {
    double total = 0, maxUs = 0;
    for (double us : stepMicros) {
      total += us;
      maxUs = std::max(maxUs, us);
    }
    const size_t n = stepMicros.size();
    double p99 = 0;
    if (n > 0) {
      std::vector<double> sorted = stepMicros;
      std::sort(sorted.begin(), sorted.end());
      // Nearest rank: the smallest value with at least 99% of the steps at or below it.
      const size_t rank = (n * 99 + 99) / 100;
      // With 150 steps the rank is 14949 / 100 = 149, so index 148 is read. One step gives rank 1,
      // index 0.
      p99 = sorted[rank - 1];
    }
    // Goes to stderr so that stdout holds nothing but the JSON lines.
    std::fprintf(stderr, "steps %zu mean_us %.1f p99_us %.1f max_us %.1f total_ms %.1f\n", n,
                 n > 0 ? total / static_cast<double>(n) : 0.0, p99, maxUs, total / 1000.0);
  }
  return 0;
}

}  // namespace gf::sim_tool
