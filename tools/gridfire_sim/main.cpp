// gridfire-sim: the headless harness of the match simulation. Each subcommand lives in a file of
// its own and is listed in k_COMMANDS.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "Commands.h"

namespace gf::sim_tool {
namespace {

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* usage;
};

constexpr std::array k_COMMANDS = {
    Command{"board", RunBoard, k_BOARD_USAGE},
    Command{"trace", RunTrace, k_TRACE_USAGE},
    Command{"show", RunShow, k_SHOW_USAGE},
    Command{"simulate", RunSimulate, k_SIMULATE_USAGE},
};

int Usage() {
  std::fputs("usage:\n", stderr);
  for (const Command& c : k_COMMANDS) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}

}  // namespace

bool ParseInt(const char* text, int& out) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end && ptr != text;
}

}  // namespace gf::sim_tool

int main(int argc, char** argv) {
  using namespace gf::sim_tool;
  if (argc < 2) return Usage();
  for (const Command& c : k_COMMANDS) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "gridfire-sim: unknown command '%s'\n", argv[1]);
  return Usage();
}
