// The game's command line and its one-game-per-data-folder rule, through the built program.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "ToolRun.h"

namespace gf {
namespace {

using test::ShellQuote;

struct BadLine {
  const char* args;
  const char* message;
};

void PrintTo(const BadLine& line, std::ostream* out) { *out << "gridfire " << line.args; }

class GameCommandLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(GameCommandLineTest, IsRefusedNamingTheArgumentAndWhy) {
  const test::RunResult run = test::RunTool("gridfire", GetParam().args, test::Streams::ERR);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, std::string("gridfire: ") + GetParam().message + " (gridfire --help lists the flags)\n");
}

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
    {"--no-console --console-open", "--console-open: cannot be combined with --no-console"},
};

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
                           "--stats", "--seed S", "--autoplay", "--data-dir DIR", "--no-console", "--console-open",
                           "Escape", "Space", "F1"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
}

TEST(GameLockTest, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
  const char* bin = std::getenv("GRIDFIRE_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const std::string folder = std::filesystem::temp_directory_path() / ("gridfire_lock_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const std::string program = std::string(bin) + "/gridfire";

  // The first game: headless and paced, until stopped.
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    std::freopen("/dev/null", "w", stderr);
    ::execl(program.c_str(), program.c_str(), "--headless", "--data-dir", folder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // It holds the lock once its profile is written.
  for (int i = 0; i < 200 && !std::filesystem::exists(folder + "/SavedData.dat"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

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

}  // namespace
}  // namespace gf
