#pragma once
// Subcommands of gridfire-sim. Each takes the arguments after the program name (argv[0] is the
// subcommand's own name) and returns the exit status: 0 on success, 2 for bad arguments after
// printing its usage to stderr.
namespace gf::sim_tool {

// gridfire-sim board B: the four shapes of board B as JSON lines.
int RunBoard(int argc, char** argv);
inline constexpr const char* k_BOARD_USAGE = "gridfire-sim board B          (B = 0 ... 5)";

// Strict decimal integer: the whole text, optional leading '-', within int range.
bool ParseInt(const char* text, int& out);

}  // namespace gf::sim_tool
