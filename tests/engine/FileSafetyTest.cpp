// What the file seam never does to a name someone else put in the data folder: open it as the temp
// file of a save, or write through it as the analytics queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/PlatformTestUtil.h"
#include "engine/platform/FileSystem.h"

namespace gf {
namespace {

using test::ScopedTempPlatform;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Gives an empty string when the file can't be opened, so a missing file and an empty one look the
// same here. It follows symlinks.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Something planted at a name, and a look afterwards that it is as it was.
struct Plant {
  // Labels failures and also selects: the analytics test runs only the plants whose text contains
  // "symlink".
  const char* what;
  std::function<void(const std::string& at, const std::string& victim)> make;
  std::function<bool(const std::string& at)> intact;
};

// lstat looks at the name itself and opens nothing; opening a FIFO to read it would block until a
// writer came.
bool IsFifo(const std::string& at) {
  struct stat info {};
  return ::lstat(at.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// For the two symlinks, intact checks only that the link is still a link. What it points at is
// covered by ExpectVictimUntouched.
const Plant k_PLANTS[] = {
    {"someone's file", [](const std::string& at, const std::string&) { std::ofstream(at) << "theirs"; },
     [](const std::string& at) { return Content(at) == "theirs"; }},
    {"a symlink to someone's file",
     [](const std::string& at, const std::string& victim) { ASSERT_EQ(::symlink(victim.c_str(), at.c_str()), 0); },
     [](const std::string& at) { return std::filesystem::is_symlink(at); }},
    {"a dangling symlink",
     [](const std::string& at, const std::string& victim) {
       // The target doesn't exist, so an open that creates through the link would make the "-new"
       // file, which ExpectVictimUntouched looks for.
       ASSERT_EQ(::symlink((victim + "-new").c_str(), at.c_str()), 0);
     },
     [](const std::string& at) { return std::filesystem::is_symlink(at); }},
    {"a folder", [](const std::string& at, const std::string&) { std::filesystem::create_directory(at); },
     [](const std::string& at) { return std::filesystem::is_directory(at); }},
    {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
     [](const std::string& at) { return IsFifo(at); }},
};

class FileSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing a victim.
    m_victim = (std::filesystem::temp_directory_path() / ("gridfire_victim_" + std::to_string(::getpid()))).string();
    std::ofstream(m_victim) << "someone else's file";
  }
  void TearDown() override {
    std::remove(m_victim.c_str());
    // Exists only after a failed test; removing a missing file just returns an error, which is
    // ignored.
    std::remove((m_victim + "-new").c_str());
  }
  // The victim as it was, and nothing created where the dangling symlink points.
  void ExpectVictimUntouched(const char* what) {
    EXPECT_EQ(Content(m_victim), "someone else's file") << what;
    EXPECT_FALSE(std::filesystem::exists(m_victim + "-new")) << what;
  }

  ScopedTempPlatform m_platform;
  std::string m_victim;
};

TEST_F(FileSafetyTest, TheTempFileOfASaveIsCreatedOnlyWhereNothingIs) {
  const std::string folder = m_platform.Get().DataFolder();
  const std::string path = folder + "/SavedData.dat";
  // Makes the temp name predictable, so that the plants can be put exactly where the save will
  // want to create its file.
  const ScopedTemporarySuffix fixed("fixed");
  const std::string temporary = folder + "/.SavedData.dat.tmp-fixed";

  // Nothing there: the save goes through its temp file and leaves none.
  ASSERT_TRUE(m_platform.Get().WriteFileAtomically(path, Bytes("first")));
  EXPECT_EQ(Content(path), "first");
  // symlink_status doesn't follow links, so even a dangling link left at the name would count as
  // existing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));

  for (const Plant& plant : k_PLANTS) {
    plant.make(temporary, m_victim);
    const FileResult written = m_platform.Get().WriteFileAtomically(path, Bytes("second"));
    EXPECT_FALSE(written.ok) << plant.what;
    EXPECT_NE(written.error.find("every name tried exists"), std::string::npos) << plant.what << ": " << written.error;
    EXPECT_TRUE(plant.intact(temporary)) << plant.what;
    // A refused save must leave the earlier one in place: "first" is still there after each
    // attempt to write "second".
    EXPECT_EQ(Content(path), "first") << plant.what;
    ExpectVictimUntouched(plant.what);
    // Frees the name for the next plant. remove_all also takes the folder, and removes a symlink
    // itself, not its target.
    std::filesystem::remove_all(temporary);
  }
}

TEST_F(FileSafetyTest, TheAnalyticsQueueIsNeverWrittenThroughASymlink) {
  const std::string queue = m_platform.Get().DataFolder() + Platform::k_analyticsQueueName;
  for (const Plant& plant : k_PLANTS) {
    if (std::string(plant.what).find("symlink") == std::string::npos) continue;
    plant.make(queue, m_victim);
    // The event may be kept or dropped; the test looks only at the victim.
    m_platform.Get().TrackAnalyticsEvent("abc123");
    ExpectVictimUntouched(plant.what);
    std::filesystem::remove(queue);
  }
}

}  // namespace
}  // namespace gf
