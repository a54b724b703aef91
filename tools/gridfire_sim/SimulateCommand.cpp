// gridfire-sim simulate: the headless harness comparing search depths 3 and 5.
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"
#include "core/Log.h"
#include "sim/GameState.h"
#include "sim/Random.h"

namespace gf::sim_tool {

namespace {
// "A" or "A-B" (inclusive) within [0, limit).
bool ParseRange(const char* text, int limit, int& first, int& last) {
  // Splits at the first dash; without one both ends are the same text. A leading minus also counts
  // as the dash and leaves the first half empty.
  const char* dash = std::strchr(text, '-');
  std::string a = dash ? std::string(text, dash) : std::string(text);
  std::string b = dash ? std::string(dash + 1) : a;
  if (!ParseInt(a.c_str(), first) || !ParseInt(b.c_str(), last)) return false;
  // The caller's range excludes its end, so "1-3" becomes 1 and 4, and "2" becomes 2 and 3. A
  // reversed "3-1" becomes 3 and 2 and fails the test below, while "0-5" with limit 6 just passes.
  ++last;
  return first >= 0 && first < last && last <= limit;
}
}  // namespace

// Options come in pairs of name and value, and a later repeat overwrites an earlier one. Whatever
// is left out keeps the default of SimulationRange.
int RunSimulate(int argc, char** argv) {
  GameState::SimulationRange range;
  int seed = 0;
  bool seeded = false;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 >= argc) return ArgumentError("simulate", std::string(argv[i]) + ": missing its value", k_SIMULATE_USAGE);
    const char* opt = argv[i];
    const char* val = argv[++i];
    bool ok = false;
    // Also marks whether the option was recognised: it stays empty when no branch matched, which
    // is tested before `ok` so that an unknown name gets its own message.
    std::string expected;
    if (std::strcmp(opt, "--boards") == 0) {
      expected = "a board A or range A-B within 0 ... 5";
      ok = ParseRange(val, GameBoardShape::k_BOARD_COUNT, range.firstBoard, range.lastBoard);
    } else if (std::strcmp(opt, "--arrangements") == 0) {
      expected = "an arrangement A or range A-B within 0 ... 23";
      ok = ParseRange(val, 24, range.firstArrangement, range.lastArrangement);
    } else if (std::strcmp(opt, "--seed") == 0) {
      expected = "a whole number";
      ok = ParseInt(val, seed);
      seeded = true;
    }
    if (expected.empty()) return ArgumentError("simulate", std::string("unknown argument '") + opt + "'", k_SIMULATE_USAGE);
    if (!ok)
      return ArgumentError("simulate", std::string(opt) + ": expected " + expected + ", got '" + val + "'",
                           k_SIMULATE_USAGE);
  }
  // Without --seed the shared generator is left as it stands.
  if (seeded) static_cast<StandaloneRandom&>(RandomUtils::Shared()).SetSeed(seed);

  const int total = range.BoardCount() * range.ArrangementCount();
  // Progress goes to stderr so that stdout holds just the result lines, which are printed once
  // DoSimulation has returned. The total is captured by value.
  range.onMatchDone = [total](int32_t board, int32_t arrangement, int32_t done) {
    std::fprintf(stderr, "match %d/%d done (board %d, arrangement %d)\n", done, total, board, arrangement);
  };
  SetMinLogLevel(LogLevel::Warning);  // item "spawn:" lines would drown the progress
  GameState::InitializePools();
  const auto lines = GameState::DoSimulation(range);
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace gf::sim_tool
