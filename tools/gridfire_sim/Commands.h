#pragma once
// Subcommands of gridfire-sim. Each takes the arguments after the program name (argv[0] is the
// subcommand's own name) and returns the exit status: 0 on success, 2 for bad arguments after
// printing its usage to stderr.
#include <span>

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


// Strict decimal integer: the whole text, optional leading '-', within int range.
bool ParseInt(const char* text, int& out);

}  // namespace gf::sim_tool
