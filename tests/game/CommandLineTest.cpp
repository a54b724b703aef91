// The game's command line and its one-game-per-data-folder rule, through the built program.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "ToolRun.h"

namespace gf {
namespace {

using test::ShellQuote;

// The arguments go through a shell, so quotes in them group or make empty words: ' 5' arrives as
// one argument with its space. The message is the middle of the expected line; the test adds the
// program's name before it and the help hint after it.
struct BadLine {
  const char* args;
  const char* message;
};

// GoogleTest finds this by the parameter's type and prints the command line for a failed case
// instead of the struct's raw bytes.
void PrintTo(const BadLine& line, std::ostream* out) { *out << "gridfire " << line.args; }

class GameCommandLineTest : public ::testing::TestWithParam<BadLine> {};

// A refused command line exits with 2, apart from the 1 of a data folder that cannot be used. The
// whole error output is compared, so an extra line there fails the case too.
TEST_P(GameCommandLineTest, IsRefusedNamingTheArgumentAndWhy) {
  const test::RunResult run = test::RunTool("gridfire", GetParam().args, test::Streams::ERR);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, std::string("gridfire: ") + GetParam().message + " (gridfire --help lists the flags)\n");
}

// Limits are tried one step outside: 1073741825 where 1073741824 is the greatest, 2147483648 for a
// seed of at most 2147483647. Numbers are read strictly, without a leading space or plus sign, and
// frame lists must rise, so 5,5 is refused like 5,3.
const BadLine k_badLines[] = {
    {"--frames abc", "--frames: expected a whole number from 0 to 1073741824, got 'abc'"},
    {"--frames ' 5'", "--frames: expected a whole number from 0 to 1073741824, got ' 5'"},
    {"--frames +5", "--frames: expected a whole number from 0 to 1073741824, got '+5'"},
    {"--frames -1", "--frames: expected a whole number from 0 to 1073741824, got '-1'"},
    {"--frames=1073741825", "--frames: expected a whole number from 0 to 1073741824, got '1073741825'"},
    {"--frames", "--frames: missing its value N"},
    {"--seed 2147483648", "--seed: expected a whole number from -2147483648 to 2147483647, got '2147483648'"},
    {"--size 100x", "--size: expected WIDTHxHEIGHT, each a whole number from 16 to 8192, got '100x'"},
    {"--size 8x8", "--size: expected WIDTHxHEIGHT, each a whole number from 16 to 8192, got '8x8'"},
    {"--screenshot a.png --screenshot-at 5,3",
     "--screenshot-at: expected ascending frame numbers from 1 to 1073741824, separated by commas, got '5,3'"},
    {"--screenshot a.png --screenshot-at 5,5",
     "--screenshot-at: expected ascending frame numbers from 1 to 1073741824, separated by commas, got '5,5'"},
    {"--screenshot-at 5", "--screenshot-at: needs --screenshot FILE"},
    {"--screenshot a.png --screenshot-at 5 --results-shots 10",
     "--results-shots: needs --screenshot FILE, --screenshot-at and --autoplay"},
    {"--data-dir ''", "--data-dir: expected a folder (an empty one would mean the real profile), got ''"},
    {"--data-dir=", "--data-dir: expected a folder (an empty one would mean the real profile), got ''"},
    {"--autoplay=yes", "--autoplay: takes no value, got 'yes'"},
    {"--headless --stats", "--headless: cannot be combined with --screenshot or --stats (they need a window)"},
    {"--fast", "unknown argument '--fast'"},
    {"--icon round", "--icon: expected any or maskable, got 'round'"},
    {"--no-console --console-open", "--console-open: cannot be combined with --no-console"},
    {"--matches 2", "--matches: needs --autoplay"},
    {"--autoplay --matches 0", "--matches: expected a whole number from 1 to 1000000, got '0'"},
    {"--screenshot a.png --screenshot-at 5 --results-shots 9", "--results-shots: needs --screenshot FILE, --screenshot-at and --autoplay"},
    {"--replay ''", "--replay: expected a replay file, got ''"},
    {"--replay a.gfr --autoplay", "--replay: cannot be combined with --autoplay, --lineup, --icon or --menu-screen"},
};

// Test names have to be unique and keep to letters, digits and underscores. Dropping the other
// characters turns both "--frames ' 5'" and "--frames +5" into "frames5"; the index keeps them
// apart as frames5_1 and frames5_2.
INSTANTIATE_TEST_SUITE_P(Lines, GameCommandLineTest, ::testing::ValuesIn(k_badLines), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.args))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name + "_" + std::to_string(info.index);
});

TEST(GameHelpTest, DescribesEveryFlagAndTheKeys) {
  const test::RunResult run = test::RunTool("gridfire", "--help");
  EXPECT_EQ(run.status, 0);
  for (const char* part : {"--help", "--headless", "--frames N", "--size WxH", "--screenshot FILE", "--screenshot-at",
                           "--stats", "--seed S", "--autoplay", "--matches N", "--replay FILE", "--data-dir DIR", "--no-console", "--console-open",
                           "Escape", "Space", "F1"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
}

// A soak in one process: the results screen presses RETRY by itself, each new match gets its
// effects from its first step, and the run ends after the last match's results.
TEST(GameMatchesTest, AutoplayPlaysTheMatchesInARowAndEndsByItself) {
  // The process id keeps test runs at the same time apart, and clearing the folder first means
  // that no profile left from before can affect the seeded run.
  const std::string folder = std::filesystem::temp_directory_path() / ("gridfire_matches_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const test::RunResult run = test::RunTool(
      "gridfire", "--headless --autoplay --matches 3 --seed 7 --data-dir " + ShellQuote(folder), test::Streams::OUT_AND_ERR);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(run.status, 0);
  int results = 0, retries = 0;
  for (const std::string& line : test::Lines(run.out)) {
    // Each comparison adds 0 or 1, so these sums count log lines. Three matches give three results
    // but two forced restarts, since the first match is not a retry.
    results += line.find("state RESULTS") != std::string::npos;
    retries += line.find("state GAMEPLAY (forced)") != std::string::npos;
    EXPECT_EQ(line.find("m_effects_pool == null?"), std::string::npos) << line;
    EXPECT_EQ(line.find("[warning] [Singleton]"), std::string::npos) << line;
  }
  EXPECT_EQ(results, 3);
  EXPECT_EQ(retries, 2);
  EXPECT_NE(run.out.find("ran "), std::string::npos) << "it ended by itself";
}

TEST(GameLockTest, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
  // The first game has to keep running beside the test, while RunTool hands back a finished run's
  // result, so it is started by hand and needs the program's path.
  const char* bin = std::getenv("GRIDFIRE_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const std::string folder = std::filesystem::temp_directory_path() / ("gridfire_lock_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const std::string program = std::string(bin) + "/gridfire";

  // The first game: headless and paced, until stopped.
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  // The child must not return into the test: either exec replaces it with the game, or _exit ends
  // it at once without running the test program's own exit handlers.
  if (first == 0) {
    std::freopen("/dev/null", "w", stderr);
    ::execl(program.c_str(), program.c_str(), "--headless", "--data-dir", folder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // It holds the lock once its profile is written.
  for (int i = 0; i < 200 && !std::filesystem::exists(folder + "/SavedData.dat"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  // The wait above gives up after 200 rounds of 20 ms, about 4 seconds. Two frames bound this run,
  // so it ends even if the lock is not held. The first game is stopped and reaped before the
  // checks, so a failed one cannot leave it running.
  const test::RunResult second =
      test::RunTool("gridfire", "--headless --frames 2 --data-dir " + ShellQuote(folder), test::Streams::ERR);
  ::kill(first, SIGTERM);
  ::waitpid(first, nullptr, 0);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.out, "gridfire: another process is using the data folder " + folder +
                            "; is another game running? Close it, or use --data-dir.\n");

  // With the first gone, the folder is free again.
  EXPECT_EQ(test::RunTool("gridfire", "--headless --frames 2 --data-dir " + ShellQuote(folder)).status, 0);
  std::filesystem::remove_all(folder);
}

// A data folder the game cannot lock stops it with the real reason; only a second game gets the
// "another game running?" hint. With no home at all it writes nothing anywhere, the current
// directory included.
TEST(GameLockTest, AFolderThatCannotBeLockedStopsTheGameWithTheRealReason) {
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("gridfire_nolock_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::ofstream((work / "file").string()) << "x";
  const std::filesystem::path before = std::filesystem::current_path();
  // The game inherits the current directory, so anything it wrote under a relative path would show
  // up in this folder, which is listed at the end.
  std::filesystem::current_path(work);
  // The values are copied into strings because a pointer from getenv may no longer hold the old
  // value once the variable is changed.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string xdgValue = xdg ? xdg : "";
  const struct {
    const char* name;
    std::string args;
    bool noHome;
    std::string message;
  } cases[] = {
      {"NoHome", "", true,
       "gridfire: no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path; use --data-dir DIR to "
       "keep the profile elsewhere.\n"},
      {"AFile", "--data-dir " + ShellQuote((work / "file").string()), false,
       "gridfire: cannot open the folder " + (work / "file").string() + ": Not a directory; use --data-dir DIR to keep "
       "the profile elsewhere.\n"},
      {"NameTooLong", "--data-dir " + ShellQuote((work / std::string(300, 'n')).string()), false,
       ": File name too long; use --data-dir DIR to keep the profile elsewhere.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The game inherits the environment too, so the variables are removed in the test's own
    // process and put back right after the run, before the checks and the next case.
    if (c.noHome) {
      ::unsetenv("HOME");
      ::unsetenv("XDG_DATA_HOME");
    }
    const test::RunResult run = test::RunTool("gridfire", "--headless --frames 2 " + c.args, test::Streams::ERR);
    ::setenv("HOME", home.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", xdgValue.c_str(), 1);
    EXPECT_EQ(run.status, 1);
    // Compared at the end of the output because the last case leaves out the path, whose final
    // name of 300 characters is longer than common file systems allow.
    EXPECT_TRUE(run.out.ends_with(c.message)) << run.out;
    EXPECT_EQ(run.out.find("another game running"), std::string::npos) << run.out;
  }
  // Leaves the folder before it is removed, so that the test program's current directory does not
  // vanish under it.
  std::filesystem::current_path(before);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(work)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"file"});  // nothing written where the game was started
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace gf
