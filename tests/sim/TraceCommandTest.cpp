// gridfire-sim trace and show, run as programs: the exact line format, repeatability, the
// golden hash of the in-process match, and the argument errors.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "SimTestUtil.h"
#include "ToolRun.h"

namespace gf {
namespace {

using test::Lines;
using test::RunResult;
using test::RunSim;
using test::Streams;

}  // namespace

// Two runs tell the causes of a failure apart: if a and b differ, the output is not repeatable; if
// they agree but the hash does not, the rules or the format have changed. The arguments must stay
// those the golden hash was computed with.
TEST(TraceCommand, FullMatchIsRepeatableAndMatchesTheGoldenHash) {
  const std::string args = "trace --seed " + std::to_string(test::k_GOLDEN_TRACE_SEED) +
                           " --board 3 --players 12 --difficulty 0";
  const RunResult a = RunSim(args);
  const RunResult b = RunSim(args);
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(test::Fnv1a(test::k_FNV_OFFSET, a.out), test::k_GOLDEN_TRACE_HASH);
  // The JSON is compact, without a single space, and the hash covers every byte, so added padding
  // would change it too.
  EXPECT_EQ(a.out.find(' '), std::string::npos);
  // Stops here on empty output, since back() on an empty string is undefined.
  ASSERT_FALSE(a.out.empty());
  EXPECT_EQ(a.out.back(), '\n');
  const auto lines = Lines(a.out);
  // rfind with position 0 is a starts-with test. The double bracket demands at least one entry in
  // the results of a finished match.
  EXPECT_EQ(lines.back().rfind("{\"result\":[[", 0), 0u);
}

TEST(TraceCommand, LineFormat) {
  const RunResult r = RunSim("trace --seed 3 --board 0 --players 4 --difficulty 0 --frames 40");
  ASSERT_EQ(r.status, 0);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 42u);  // the start, 40 steps, the results
  const std::string num = "-?[0-9]+";
  // One number and 22 more: 23 integers for a participant.
  const std::string p = "\\[" + num + "(," + num + "){22}\\]";
  const std::string list = "\\[(" + num + "(," + num + ")*)?\\]";
  // The "p" list has one entry plus 11, so twelve even though this match has only 4 players.
  // Entries of "b" and "i" hold 11 integers each, and both lists may be empty.
  const std::regex state("\\{\"t\":" + num + ",\"bs\":" + num + ",\"in\":" + list + ",\"p\":\\[" + p + "(," + p +
                         "){11}\\],\"b\":\\[(" + "\\[" + num + "(," + num + "){10}\\](,\\[" + num + "(," + num +
                         "){10}\\])*)?\\],\"i\":\\[(" + "\\[" + num + "(," + num + "){10}\\](,\\[" + num + "(," +
                         num + "){10}\\])*)?\\]\\}");
  // Stops before the last line, which holds the results and has its own pattern below.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], state)) << lines[i];
    // "t" equals the line index, starting from 0. The comma after the number keeps 1 from matching
    // 10.
    EXPECT_EQ(lines[i].rfind("{\"t\":" + std::to_string(i) + ",", 0), 0u);
  }
  // No inputs have been applied in the starting state, so its list is empty; from the first step
  // on there is one digit from 0 to 6 for each of the 4 players.
  EXPECT_NE(lines[0].find("\"in\":[],"), std::string::npos);
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(".*\"in\":\\[[0-6],[0-6],[0-6],[0-6]\\].*")));
  EXPECT_TRUE(std::regex_match(lines.back(), std::regex("\\{\"result\":\\[(\\[[0-9]+,[0-9]+,[0-9]+\\],?)*\\]\\}")));
}

TEST(TraceCommand, TimingGoesToStderrAfterTheResults) {
  // Captures the error stream alone. As regex_match must cover the whole text, a trace line or
  // warning landing there would fail the test.
  const RunResult r = RunSim("trace --seed 3 --board 1 --players 12 --difficulty 0 --frames 10 --timing", Streams::ERR);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex("steps 10 mean_us [0-9]+\\.[0-9] p99_us [0-9]+\\.[0-9] max_us [0-9]+\\.[0-9] total_ms [0-9]+\\.[0-9]\n")))
      << r.out;
}

TEST(TraceCommand, EveryDifficultyIsRepeatable) {
  for (int d = 0; d <= 5; ++d) {
    // The seed and board are the same for each difficulty, and the match must last at least 900
    // frames at all six of them, or the line count below falls short of 902.
    const std::string args = "trace --seed 11 --board -1 --players 5 --difficulty " + std::to_string(d) + " --frames 900";
    const RunResult a = RunSim(args);
    const RunResult b = RunSim(args);
    ASSERT_EQ(a.status, 0) << d;
    EXPECT_EQ(a.out, b.out) << d;
    EXPECT_EQ(Lines(a.out).size(), 902u) << d;  // the first state, 900 steps, the results
  }
}

// A seeded difficulty-3 match played to its end with the search deciding: any change in the
// rules or the search shows up here. Update the constant only in a commit that changes behaviour
// on purpose.
TEST(TraceCommand, SearchedMatchMatchesItsGoldenHash) {
  const RunResult r = RunSim("trace --seed 424242 --board 2 --players 6 --difficulty 3");
  ASSERT_EQ(r.status, 0);
  // On a mismatch only the results line is printed, as the full trace would swamp the log.
  EXPECT_EQ(test::Fnv1a(test::k_FNV_OFFSET, r.out), 0x15767d9aca95eb69ull) << r.out.substr(r.out.rfind("{\"result\""));
}

// Each case gives a fragment that must appear somewhere in the output, along with the usage text
// and status 2. Range cases sit just past a limit, such as 13 players where 12 is the most. Number
// parsing is strict: a leading blank or plus sign is refused. The least number of players differs
// by command, 1 for trace and 2 for show.
TEST(TraceCommand, BadArgumentsExitWithStatusTwoNamingTheArgument) {
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"trace", "gridfire-sim trace: missing --seed"},
      {"trace --seed 1 --board 0 --players 4", "gridfire-sim trace: missing --difficulty"},
      {"trace --seed x --board 0 --players 4 --difficulty 0",
       "--seed: expected a whole number from -2147483648 to 2147483647, got 'x'"},
      {"trace --seed 1 --board 6 --players 4 --difficulty 0", "--board: expected a whole number from -1 to 5, got '6'"},
      {"trace --seed 1 --board 0 --players 13 --difficulty 0", "--players: expected a whole number from 1 to 12, got '13'"},
      {"trace --seed 1 --board 0 --players 4 --difficulty 6", "--difficulty: expected a whole number from 0 to 5, got '6'"},
      {"trace --seed 1 --board 0 --players 4 --difficulty ' 1'", "--difficulty: expected a whole number from 0 to 5, got ' 1'"},
      {"trace --seed +1 --board 0 --players 4 --difficulty 1", "--seed: expected a whole number"},
      {"trace --seed 1 --board 0 --players 4 --difficulty 0 --frames", "--frames: missing its value"},
      {"trace --seed 1 --board 0 --players 4 --difficulty 0 --fast 1", "unknown argument '--fast'"},
      {"show --players 1", "gridfire-sim show: --players: expected a whole number from 2 to 12, got '1'"},
      {"board 6", "gridfire-sim board: expected a whole number from 0 to 5, got '6'"},
      {"simulate --boards 7", "gridfire-sim simulate: --boards: expected a board A or range A-B within 0 ... 5, got '7'"},
      {"frobnicate", "unknown command 'frobnicate'"},
  };
  for (const auto& c : cases) {
    // Both streams are captured together, so these checks do not pin which one carries the
    // message.
    const RunResult r = RunSim(c.args, Streams::OUT_AND_ERR);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find("usage"), std::string::npos) << c.args;
  }
  // Asking for help prints the same kind of usage text but counts as success, unlike the errors
  // above.
  for (const char* help : {"--help", "trace --help", "simulate --help"}) {
    const RunResult r = RunSim(help);
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_NE(r.out.find("usage"), std::string::npos) << help;
  }
}

TEST(ShowCommand, TellsTheMatchInWords) {
  const RunResult r = RunSim("show --seed 5 --board 2 --players 6");
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("board 2 with 6 participants (seed 5)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Final places:"), std::string::npos);
  EXPECT_NE(r.out.find("player 0 (you)"), std::string::npos);
  int places = 0;
  // Counts lines that are indented and start with an ordinal, such as "  1st ...". Six
  // participants must give six places, so nobody may be left out or listed twice.
  for (const auto& line : Lines(r.out)) places += std::regex_match(line, std::regex(" +[0-9]+(st|nd|rd|th) .*")) ? 1 : 0;
  EXPECT_EQ(places, 6);
  // The telling must be repeatable for a seed, just like the trace.
  EXPECT_EQ(RunSim("show --seed 5 --board 2 --players 6").out, r.out);
}

}  // namespace gf
