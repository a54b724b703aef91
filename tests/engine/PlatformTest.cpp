// The platform layer's files, through its file seam, and its device services on the headless platform.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Log.h"
#include "engine/PlatformTestUtil.h"

namespace gf {
namespace {

using test::RecordingFileSystem;
using test::ScopedTempPlatform;

// Copies the characters as they are, with no terminating zero.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Reads through the standard library and not the platform, so that checks of a write don't depend
// on the code under test. A file that can't be opened gives an empty string.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlatformFilesTest, AtomicWriteRunsItsStepsInTheOrderThatSurvivesACrash) {
  RecordingFileSystem files;
  ScopedTempPlatform platform(files);
  const std::string path = platform.Get().DataFolder() + "/SavedData.dat";
  ASSERT_TRUE(platform.Get().WriteFileAtomically(path, Bytes("first")));
  // The flush has to come before the rename, or after a crash the final name could point to data
  // that never reached the disk. Syncing the folder last makes the rename itself durable.
  EXPECT_EQ(files.steps, (std::vector<std::string>{"create", "write", "flush", "close", "rename", "sync"}));
  EXPECT_EQ(Content(path), "first");
  // The temporary file became the saved one, so no second name is left.
  EXPECT_EQ(platform.Entries(), std::vector<std::string>{"SavedData.dat"});
}

// Each step failing leaves the old file whole, removes the temporary file and names the step.
class AtomicWriteFailureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AtomicWriteFailureTest, LeavesTheOldFileAndNoTemporaryFile) {
  RecordingFileSystem files;
  ScopedTempPlatform platform(files);
  const std::string path = platform.Get().DataFolder() + "/SavedData.dat";
  // No step is set to fail yet, so this write puts the old file in place that the failing one must
  // spare.
  ASSERT_TRUE(platform.Get().WriteFileAtomically(path, Bytes("old")));
  files.failStep = GetParam();
  const FileResult result = platform.Get().WriteFileAtomically(path, Bytes("new"));
  EXPECT_FALSE(result);
  // Searches for a part of the text only, so the platform may add words of its own around the
  // reason that the file layer gives.
  EXPECT_NE(result.error.find(std::string("cannot ") + GetParam() + ": No space left"), std::string::npos)
      << result.error;
  EXPECT_EQ(Content(path), "old");
  EXPECT_EQ(platform.Entries(), std::vector<std::string>{"SavedData.dat"});
}

// "sync" is left out because by then the rename has already replaced the old file. The lambda uses
// the step as the test's name, which must consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachStep, AtomicWriteFailureTest, ::testing::Values("create", "write", "flush", "close", "rename"),
                         [](const auto& info) { return std::string(info.param); });

TEST(PlatformFilesTest, APlantedSymlinkAtTheOldTemporaryNameIsNeverFollowed) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  // Lies beside the temp folder and not in it, so the fixture won't delete it and the test does so
  // at its end. The process id keeps parallel runs apart.
  const std::string victim = platform.Folder() + "/../gridfire_victim_" + std::to_string(::getpid());
  std::ofstream(victim) << "someone else's file";
  // Opening this fixed name for writing would go through the link and overwrite the victim.
  ASSERT_EQ(::symlink(victim.c_str(), (folder + "/SavedData.dat.tmp").c_str()), 0);
  ASSERT_TRUE(platform.Get().WriteFileAtomically(folder + "/SavedData.dat", Bytes("save")));
  EXPECT_EQ(Content(victim), "someone else's file");
  struct stat info {};
  ASSERT_EQ(::stat((folder + "/SavedData.dat").c_str(), &info), 0);
  // The mask strips the file type bits from st_mode. File and folder must be open to their owner
  // only, whatever the default permissions are.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::remove(victim.c_str());
}

TEST(PlatformFilesTest, ReadTakesOnlyRegularFilesOfBoundedSize) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  std::ofstream(folder + "/small") << "abc";
  // One byte over the cap of 100 used below.
  std::ofstream(folder + "/large") << std::string(101, 'x');
  // Opening a FIFO for reading normally blocks until a writer appears, so a careless read would
  // hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder + "/dir");
  const struct {
    std::string path;
    ReadStatus status;
  } cases[] = {
      {folder + "/small", ReadStatus::Ok},       {folder + "/missing", ReadStatus::Missing},
      {folder + "/large", ReadStatus::TooLarge}, {folder + "/fifo", ReadStatus::NotRegular},  // no hang
      {folder + "/dir", ReadStatus::NotRegular}, {"/dev/zero", ReadStatus::NotRegular},
  };
  for (const auto& c : cases) {
    const FileRead read = platform.Get().ReadFile(c.path, 100);
    EXPECT_EQ(read.status, c.status) << c.path << ": " << read.error;
    // A refused read hands out no partial content, not even for the file that is merely too large.
    if (c.status != ReadStatus::Ok) {
      EXPECT_TRUE(read.bytes.empty()) << c.path;
    }
  }
  EXPECT_EQ(platform.Get().ReadFile(folder + "/small", 100).bytes, Bytes("abc"));
  EXPECT_EQ(platform.Get().ReadFile(folder + "/small", 3).status, ReadStatus::Ok);  // the cap is inclusive
}

TEST(PlatformFilesTest, MoveAsideNeverReplacesAFile) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  std::ofstream(folder + "/a") << "a";
  std::ofstream(folder + "/b") << "b";
  // The target exists, so the move is refused, and the source has to survive too: the next move
  // still needs it.
  EXPECT_FALSE(platform.Get().MoveAside(folder + "/a", folder + "/b"));
  EXPECT_EQ(Content(folder + "/b"), "b");
  EXPECT_TRUE(platform.Get().MoveAside(folder + "/a", folder + "/c"));
  EXPECT_EQ(Content(folder + "/c"), "a");
  EXPECT_FALSE(platform.Get().Exists(folder + "/a"));
  std::filesystem::create_directory(folder + "/d");  // folders move too (no hard link for them)
  EXPECT_TRUE(platform.Get().MoveAside(folder + "/d", folder + "/e"));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/e"));
}

TEST(PlatformFilesTest, OnlyOneHolderOfTheDataFolderLock) {
  ScopedTempPlatform platform;
  EXPECT_TRUE(platform.Get().LockDataFolder());
  EXPECT_TRUE(platform.Get().LockDataFolder());  // again: already held
  {
    // A second platform object in this process plays the other process. It can be refused only if
    // the lock belongs to its holder and not to the process as a whole.
    HeadlessPlatform second(platform.Get().DataFolder());
    const FileResult refused = second.LockDataFolder();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("another process is using the data folder"), std::string::npos) << refused.error;
  }
  {
    // Released with its holder.
    HeadlessPlatform holder(platform.Folder() + "/other");
    ASSERT_TRUE(holder.LockDataFolder());
  }
  // Same folder as the holder above; it gets the lock only because that holder's destructor gave
  // it up.
  HeadlessPlatform after(platform.Folder() + "/other");
  EXPECT_TRUE(after.LockDataFolder());
}

TEST(PlatformFilesTest, TakingTheLockClearsTheTempFilesOfAKilledSave) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  // Just the first two names go: they begin with a dot and have text on both sides of ".tmp-".
  // "notes.tmp-1" lacks the dot, ".tmp-" has nothing around the marker, and the folder made below
  // fits the pattern but is no file.
  for (const char* name : {".SavedData.dat.tmp-a1B2c3", ".AnalyticsQueue.jsonl.tmp-zzzzzz", "SavedData.dat",
                           "notes.tmp-1", ".tmp-", "SavedData.dat.broken-20261225T000000Z"})
    std::ofstream(folder + "/" + name) << "x";
  std::filesystem::create_directory(folder + "/.kept.tmp-folder");
  ASSERT_TRUE(platform.Get().LockDataFolder());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before comparing. In byte
  // order the dot comes before capitals, and capitals before small letters.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".kept.tmp-folder", ".tmp-", "SavedData.dat",
                                            "SavedData.dat.broken-20261225T000000Z", "notes.tmp-1"}));
}

TEST(PlatformTest, HeadlessServicesAreTheTestsToSet) {
  ScopedTempPlatform platform;
  HeadlessPlatform& p = platform.Get();
  // Null stands for a device without a vibrator, so callers have to check before using it.
  EXPECT_EQ(p.Vibrator(), nullptr);
  EXPECT_EQ(p.Locale(), "");
  p.SetUtcNow(Clock::FromUtcCivil({2026, 12, 25, 4, 56, 47}));
  EXPECT_EQ(Clock::UtcNow(), Clock::FromUtcCivil({2026, 12, 25, 4, 56, 47}));  // the core clock follows
  {
    // In POSIX zone strings the sign is reversed: "JST-9" is nine hours ahead of UTC, so 04:56
    // becomes 13:56. The scope ends the override before the checks that follow.
    ScopedTimeZone tokyo("JST-9");
    EXPECT_EQ(p.LocalNow(), (CivilTime{2026, 12, 25, 13, 56, 47}));
  }
  p.SetSeed(42);
  EXPECT_EQ(p.GuidHashSeed(), 42);
  p.SetClipboardText("IDFA");
  EXPECT_EQ(p.ClipboardText(), "IDFA");
}

TEST(PlatformTest, AnalyticsEventsQueueAsJsonLinesInTheDataFolder) {
  RecordingFileSystem files;
  ScopedTempPlatform platform(files);
  platform.Get().SetUtcNow(Clock::FromUtcCivil({2026, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(platform.Get().TrackAnalyticsEvent("ab12cd"));
  // The quote inside the token must come out escaped, or its line would no longer be valid JSON.
  EXPECT_TRUE(platform.Get().TrackAnalyticsEvent("q\"x"));
  EXPECT_EQ(Content(platform.Get().DataFolder() + Platform::k_analyticsQueueName),
            "{\"token\":\"ab12cd\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}\n"
            "{\"token\":\"q\\\"x\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}\n");
  // Makes the file layer refuse the next append, so the event can't reach the queue file.
  files.failStep = "append";
  LogCapture log;
  EXPECT_FALSE(platform.Get().TrackAnalyticsEvent("zz"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Analytics] Couldn't queue the event zz"));
  // The failed event is counted as well: the list holds what was tracked, not what was written.
  EXPECT_EQ(platform.Get().TrackedEvents().size(), 3u);
}

TEST(PlatformTest, LocaleComesFromLangWithoutEncodingOrModifier) {
  // The name is cut at the "." or "@", and "C" and "POSIX" name no real locale, so they give an
  // empty result; "C.UTF-8" needs both rules. Null is the variable not being set at all.
  const struct {
    const char* lang;
    const char* locale;
  } cases[] = {{"en_US.UTF-8", "en_US"}, {"ja_JP", "ja_JP"}, {"de_DE@euro", "de_DE"},
               {"C", ""},               {"POSIX", ""},    {"", ""},
               {nullptr, ""},           {"C.UTF-8", ""}};
  for (const auto& c : cases) EXPECT_EQ(LocaleFromLang(c.lang), c.locale) << (c.lang ? c.lang : "(unset)");
}

}  // namespace
}  // namespace gf
