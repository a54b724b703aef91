#pragma once
// Subcommands of gridfire-sim. Each takes the arguments after the program name (argv[0] is the
// subcommand's own name) and returns the exit status: 0 on success, 2 for bad arguments after
// printing its usage to stderr.
#include <span>
#include <string>

#include "sim/GameState.h"

namespace gf::sim_tool {

// gridfire-sim board B: the four shapes of board B as JSON lines.
int RunBoard(int argc, char** argv);
inline constexpr const char* k_BOARD_USAGE = "gridfire-sim board B          (B = 0 ... 5)";

// gridfire-sim trace: one seeded match as JSON lines, state by state, then its results.
int RunTrace(int argc, char** argv);
inline constexpr const char* k_TRACE_USAGE =
    "gridfire-sim trace --seed S --board B --players N --difficulty D [--frames F] [--timing]";

// gridfire-sim show: one headless match at difficulty 0 in plain words.
int RunShow(int argc, char** argv);
inline constexpr const char* k_SHOW_USAGE = "gridfire-sim show [--seed S] [--board B] [--players N]";

// gridfire-sim simulate: depth 3 against depth 5 over boards x seat arrangements.
int RunSimulate(int argc, char** argv);
inline constexpr const char* k_SIMULATE_USAGE =
    "gridfire-sim simulate [--boards A[-B]] [--arrangements A[-B]] [--seed S]   (boards 0 ... 5, arrangements 0 ... 23)";

// gridfire-sim replay FILE: the replay played again headless; exit 1 when it goes apart, 3 when
// the file cannot be read or is not a playable replay.
int RunReplay(int argc, char** argv);
inline constexpr const char* k_REPLAY_USAGE = "gridfire-sim replay FILE";

// Strict decimal integer: the whole text, optional leading '-', within int range.
bool ParseInt(const char* text, int& out);

// One "--name VALUE" integer flag of a subcommand: where the value goes and its range.
struct IntFlag {
  const char* name;
  int* target;
  int min, max;
  bool* given = nullptr;  // set when the flag appears
};
// One "--name" switch.
struct SwitchFlag {
  const char* name;
  bool* target;
};
// Parses argv[1 ...] against the flags. On a bad argument prints "gridfire-sim CMD: --board: expected a
// whole number from -1 to 5, got 'x'" and the usage to stderr and returns false.
bool ParseFlags(int argc, char** argv, std::span<const IntFlag> ints, std::span<const SwitchFlag> switches,
                const char* usage);
// Prints "gridfire-sim CMD: WHY" and the usage to stderr; returns 2, the status of bad arguments.
int ArgumentError(const char* command, const std::string& why, const char* usage);

}  // namespace gf::sim_tool
