// gridfire-sim: the headless harness of the match simulation. Each subcommand lives in a file of
// its own and is listed in k_COMMANDS.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"

namespace gf::sim_tool {
namespace {

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* usage;
};

// main dispatches from this table and PrintUsage lists it in the same order, so a new entry here
// reaches both.
constexpr std::array k_COMMANDS = {
    Command{"board", RunBoard, k_BOARD_USAGE},
    Command{"trace", RunTrace, k_TRACE_USAGE},
    Command{"show", RunShow, k_SHOW_USAGE},
    Command{"simulate", RunSimulate, k_SIMULATE_USAGE},
    Command{"replay", RunReplay, k_REPLAY_USAGE},
};

void PrintUsage(FILE* to) {
  std::fputs("usage:\n", to);
  for (const Command& c : k_COMMANDS) std::fprintf(to, "  %s\n", c.usage);
  std::fputs("  gridfire-sim --help | gridfire-sim COMMAND --help\n", to);
}

int Usage() {
  PrintUsage(stderr);
  return 2;
}

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

}  // namespace

// from_chars skips no spaces and takes no '+'. "12x" stops at the x and fails the end test, yet
// leaves 12 in `out`, so `out` counts only when the result is true.
bool ParseInt(const char* text, int& out) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end && ptr != text;
}

int ArgumentError(const char* command, const std::string& why, const char* usage) {
  std::fprintf(stderr, "gridfire-sim %s: %s\nusage: %s\n", command, why.c_str(), usage);
  return 2;
}

// Targets are written as their flags are met: a flag left out keeps the caller's default, a
// repeated one takes the last value, and a failure leaves the earlier ones set.
bool ParseFlags(int argc, char** argv, std::span<const IntFlag> ints, std::span<const SwitchFlag> switches,
                const char* usage) {
  for (int i = 1; i < argc; ++i) {
    const char* opt = argv[i];
    const SwitchFlag* sw = nullptr;
    for (const SwitchFlag& f : switches)
      if (std::strcmp(opt, f.name) == 0) sw = &f;
    if (sw) {
      *sw->target = true;
      continue;
    }
    const IntFlag* flag = nullptr;
    for (const IntFlag& f : ints)
      if (std::strcmp(opt, f.name) == 0) flag = &f;
    // The comma drops ArgumentError's status 2 and returns false, so the caller has to return the
    // exit status itself.
    if (!flag) return ArgumentError(argv[0], std::string("unknown argument '") + opt + "'", usage), false;
    if (i + 1 >= argc) return ArgumentError(argv[0], std::string(opt) + ": missing its value", usage), false;
    // The next argument is taken as the value whatever it looks like, which lets -1 through; in
    // "--seed --board" the second word is then refused as a number.
    const char* val = argv[++i];
    int value = 0;
    if (!ParseInt(val, value) || value < flag->min || value > flag->max) {
      return ArgumentError(argv[0],
                           std::string(opt) + ": expected a whole number from " + std::to_string(flag->min) + " to " +
                               std::to_string(flag->max) + ", got '" + val + "'",
                           usage),
             false;
    }
    *flag->target = value;
    // Set only after the value has passed, and never cleared here, so the caller starts it at
    // false.
    if (flag->given) *flag->given = true;
  }
  return true;
}

}  // namespace gf::sim_tool

int main(int argc, char** argv) {
  using namespace gf::sim_tool;
  if (argc < 2) return Usage();
  if (IsHelp(argv[1])) {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& c : k_COMMANDS) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    // Help is looked for in every position before the command runs, so "replay FILE --help" opens
    // no file.
    for (int i = 2; i < argc; ++i)
      if (IsHelp(argv[i])) {
        std::printf("usage: %s\n", c.usage);
        return 0;
      }
    // Dropping the program name makes the subcommand argv[0]: "gridfire-sim replay FILE" has argc
    // 3 here and 2 in RunReplay.
    return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "gridfire-sim: unknown command '%s'\n", argv[1]);
  return Usage();
}
