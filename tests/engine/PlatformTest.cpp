// The platform layer's files, through its file seam, and its device services on the headless platform.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Log.h"
#include "engine/PlatformTestUtil.h"
#include "engine/platform/AnalyticsQueue.h"

namespace gf {
namespace {

using test::RecordingFileSystem;
using test::ScopedTempPlatform;

// Copies one byte per character and no terminating zero, so Bytes("abc") is three bytes long. The
// size caps in the tests below count on that.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Reads through a plain stream instead of the platform layer, so a check of what a write left
// behind doesn't lean on the code under test. A file that can't be opened reads as an empty
// string, so comparing with non-empty text also fails when the file is missing.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The flush has to come before the rename: otherwise a crash could leave the final name on data
// that never reached the disk. Until the rename, the old file is still the one found under that
// name.
TEST(PlatformFilesTest, AtomicWriteRunsItsStepsInTheOrderThatSurvivesACrash) {
  RecordingFileSystem files;
  ScopedTempPlatform platform(files);
  const std::string path = platform.Get().DataFolder() + "/SavedData.dat";
  ASSERT_TRUE(platform.Get().WriteFileAtomically(path, Bytes("first")));
  EXPECT_EQ(files.steps, (std::vector<std::string>{"create", "write", "flush", "close", "rename", "sync"}));
  EXPECT_EQ(Content(path), "first");
  // The folder holds the save and nothing more, so the temporary file lives on only under its
  // final name.
  EXPECT_EQ(platform.Entries(), std::vector<std::string>{"SavedData.dat"});
}

// Each step failing leaves the old file whole, removes the temporary file and names the step.
class AtomicWriteFailureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AtomicWriteFailureTest, LeavesTheOldFileAndNoTemporaryFile) {
  RecordingFileSystem files;
  ScopedTempPlatform platform(files);
  const std::string path = platform.Get().DataFolder() + "/SavedData.dat";
  ASSERT_TRUE(platform.Get().WriteFileAtomically(path, Bytes("old")));
  // Set only after the first write has succeeded, since the test needs an old file that the
  // failing write could damage.
  files.failStep = GetParam();
  const FileResult result = platform.Get().WriteFileAtomically(path, Bytes("new"));
  EXPECT_FALSE(result);
  // For the parameter "flush" the error has to contain "cannot flush: No space left".
  EXPECT_NE(result.error.find(std::string("cannot ") + GetParam() + ": No space left"), std::string::npos)
      << result.error;
  EXPECT_EQ(Content(path), "old");
  EXPECT_EQ(platform.Entries(), std::vector<std::string>{"SavedData.dat"});
}

// "sync" is not among the values because it runs after the rename, when the new content already
// has the final name and the old file can no longer be expected. The lambda names each test after
// its step.
INSTANTIATE_TEST_SUITE_P(EachStep, AtomicWriteFailureTest, ::testing::Values("create", "write", "flush", "close", "rename"),
                         [](const auto& info) { return std::string(info.param); });

TEST(PlatformFilesTest, APlantedSymlinkAtTheOldTemporaryNameIsNeverFollowed) {
  ScopedTempPlatform platform;
  // The folder is asked for before anything is put in it: neither a stream nor symlink() creates
  // missing directories.
  const std::string folder = platform.Get().DataFolder();
  // The victim lies beside the platform's folder, not inside it, so the test removes it itself at
  // the end. The process id keeps test runs going on at the same time from sharing one file.
  const std::string victim = platform.Folder() + "/../gridfire_victim_" + std::to_string(::getpid());
  std::ofstream(victim) << "someone else's file";
  // The link sits at a fixed, guessable temporary name. A write that opened this name and followed
  // it would put "save" into the victim.
  ASSERT_EQ(::symlink(victim.c_str(), (folder + "/SavedData.dat.tmp").c_str()), 0);
  ASSERT_TRUE(platform.Get().WriteFileAtomically(folder + "/SavedData.dat", Bytes("save")));
  EXPECT_EQ(Content(victim), "someone else's file");
  struct stat info {};
  ASSERT_EQ(::stat((folder + "/SavedData.dat").c_str(), &info), 0);
  // The mask 0777 drops the file type bits that st_mode also carries. What remains must be read
  // and write for the owner only, and for the folder below 0700, as a directory also needs the
  // execute bit to be entered.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::remove(victim.c_str());
}

// Opening a fifo for reading normally blocks until somebody opens it for writing, which nobody
// does here, and /dev/zero never comes to an end. The type of the file therefore has to be settled
// before its content is read.
TEST(PlatformFilesTest, ReadTakesOnlyRegularFilesOfBoundedSize) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  std::ofstream(folder + "/small") << "abc";
  // One byte more than the cap of 100 used below, the smallest size that must be refused.
  std::ofstream(folder + "/large") << std::string(101, 'x');
  ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder + "/dir");
  ASSERT_EQ(::symlink((folder + "/small").c_str(), (folder + "/link").c_str()), 0);
  const struct {
    std::string path;
    ReadStatus status;
  } cases[] = {
      {folder + "/small", ReadStatus::Ok},       {folder + "/missing", ReadStatus::Missing},
      {folder + "/large", ReadStatus::TooLarge}, {folder + "/fifo", ReadStatus::NotRegular},  // no hang
      {folder + "/dir", ReadStatus::NotRegular}, {"/dev/zero", ReadStatus::NotRegular},
      {folder + "/link", ReadStatus::NotRegular},  // a final symlink is not followed
  };
  for (const auto& c : cases) {
    const FileRead read = platform.Get().ReadFile(c.path, 100);
    EXPECT_EQ(read.status, c.status) << c.path << ": " << read.error;
    // A refused read hands back no bytes at all, so a caller can't take the first part of a large
    // file for the whole.
    if (c.status != ReadStatus::Ok) {
      EXPECT_TRUE(read.bytes.empty()) << c.path;
    }
  }
  EXPECT_EQ(platform.Get().ReadFile(folder + "/small", 100).bytes, Bytes("abc"));
  EXPECT_EQ(platform.Get().ReadFile(folder + "/small", 3).status, ReadStatus::Ok);  // the cap is inclusive
}

// A plain POSIX rename silently replaces an existing target file, so the refusal must come from
// MoveAside itself. The refused move must also leave the source in place, as the next move takes
// the same file to a free name.
TEST(PlatformFilesTest, MoveAsideNeverReplacesAFile) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  std::ofstream(folder + "/a") << "a";
  std::ofstream(folder + "/b") << "b";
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
    // This second platform lives in the same process and is refused all the same: the lock belongs
    // to the platform object that took it, not to the process as a whole.
    HeadlessPlatform second(platform.Get().DataFolder());
    const FileResult refused = second.LockDataFolder();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("another process is using the data folder"), std::string::npos) << refused.error;
    EXPECT_TRUE(refused.busy);
  }
  {
    // Released with its holder.
    HeadlessPlatform holder(platform.Folder() + "/other");
    ASSERT_TRUE(holder.LockDataFolder());
  }
  // Opens the folder that the holder above had locked. The holder's scope has to end first, or
  // this lock would be refused like the second one.
  HeadlessPlatform after(platform.Folder() + "/other");
  EXPECT_TRUE(after.LockDataFolder());
}

TEST(PlatformFilesTest, TakingTheLockClearsTheTempFilesOfAKilledSaveAndNothingElse) {
  // A name is cleared when eight lowercase letters or digits follow ".tmp-" after a known file
  // name. The near misses each break one part of that: a capital B, six characters, nine
  // characters, or a file name that isn't ours.
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  // Ours: exactly the names our atomic writes of the save and the queue give their temp files.
  // Everything else stays, however much it looks like one.
  for (const char* name : {".SavedData.dat.tmp-a1b2c3d4", ".AnalyticsQueue.jsonl.tmp-zzzzzzzz", "SavedData.dat",
                           ".SavedData.dat.tmp-a1B2c3d4", ".SavedData.dat.tmp-a1b2c3", ".SavedData.dat.tmp-a1b2c3d4e",
                           ".notes.txt.tmp-abcdefgh", "notes.tmp-1", ".tmp-", "SavedData.dat.broken-20261225T000000Z"})
    std::ofstream(folder + "/" + name) << "x";
  // The name fits the pattern, with "folder00" as its eight characters, but it is a directory and
  // so must stay.
  std::filesystem::create_directory(folder + "/.SavedData.dat.tmp-folder00");
  // Only the save's name is passed in, yet the temporary file of the analytics queue is expected
  // to go as well.
  ASSERT_TRUE(platform.Get().LockDataFolder({"SavedData.dat"}));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted before they are compared.
  // Sorting goes by byte value, which puts "a1B2" before "a1b2".
  std::sort(left.begin(), left.end());
  // Eleven entries were made and nine remain. No lock file is among them, so taking the lock adds
  // no entry to the folder.
  EXPECT_EQ(left, (std::vector<std::string>{".SavedData.dat.tmp-a1B2c3d4", ".SavedData.dat.tmp-a1b2c3",
                                            ".SavedData.dat.tmp-a1b2c3d4e", ".SavedData.dat.tmp-folder00",
                                            ".notes.txt.tmp-abcdefgh", ".tmp-", "SavedData.dat",
                                            "SavedData.dat.broken-20261225T000000Z", "notes.tmp-1"}));
}

// A lock that cannot be taken says why; only a lock held elsewhere is "busy".
TEST(PlatformFilesTest, LockFailuresNameTheirRealReason) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  std::ofstream(folder + "/file") << "x";
  // The values are copied because later setenv and unsetenv calls may invalidate the pointers
  // getenv returned. The test for null is needed since a std::string can't be built from a null
  // pointer.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  // The reasons are the system's own error texts where a folder is given. The name of 300
  // characters is over the 255 bytes that common file systems allow for one name.
  const struct {
    const char* name;
    std::string folder;  // "" : the platform's own, with neither HOME nor XDG_DATA_HOME set
    const char* reason;
  } cases[] = {
      {"AFile", folder + "/file", "Not a directory"},
      {"UnderAFile", folder + "/file/data", "Not a directory"},
      {"NameTooLong", folder + "/" + std::string(300, 'n'), "File name too long"},
      {"NoHome", "", "no data folder: neither XDG_DATA_HOME nor HOME"},
      {"RelativeHome", "", "no data folder: neither XDG_DATA_HOME nor HOME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unsetenv("XDG_DATA_HOME");
    // A relative HOME has to count as no home at all, or the place of the data folder would depend
    // on the directory the game was started from.
    if (std::string(c.name) == "RelativeHome") ::setenv("HOME", "relative/home", 1); else ::unsetenv("HOME");
    // The platform is both built and locked while the environment is changed. The variables are
    // put back before the checks, so the rest of the process doesn't run with the altered ones.
    HeadlessPlatform other(c.folder);
    const FileResult locked = other.LockDataFolder();
    ::setenv("HOME", home.c_str(), 1);
    if (!xdg.empty()) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    EXPECT_FALSE(locked);
    EXPECT_FALSE(locked.busy);
    EXPECT_NE(locked.error.find(c.reason), std::string::npos) << locked.error;
  }
  // The refused relative home must not have been created in the working directory on the way.
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

// Whatever is planted at a name the game opens, the open neither hangs nor follows it, and nothing
// but a regular file of bounded size is read or appended to.
TEST(PlatformFilesTest, EveryOpenTakesOnlyARegularFileAtTheNameItself) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Get().DataFolder();
  const std::string target = folder + "/target";
  std::ofstream(target) << "someone else's";
  ASSERT_EQ(::symlink(target.c_str(), (folder + "/link").c_str()), 0);
  // The target doesn't exist. An open that creates files and follows links would make it, which
  // the check on "nowhere" at the end would notice.
  ASSERT_EQ(::symlink((folder + "/nowhere").c_str(), (folder + "/dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder + "/dir");
  std::ofstream(folder + "/large") << std::string(101, 'x');
  const struct {
    std::string path;
    ReadStatus status;
  } cases[] = {
      {folder + "/link", ReadStatus::NotRegular},     {folder + "/dangling", ReadStatus::NotRegular},
      {folder + "/fifo", ReadStatus::NotRegular},     {folder + "/dir", ReadStatus::NotRegular},
      {"/dev/null", ReadStatus::NotRegular},          {folder + "/large", ReadStatus::TooLarge},
  };
  // Works on the file system object beneath the platform, so reading whole, reading the end and
  // appending are each tried on the same entries.
  FileSystem& files = platform.Get().Files();
  const std::vector<uint8_t> line = Bytes("{}\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const FileRead whole = files.ReadWhole(c.path, 100);
    EXPECT_EQ(whole.status, c.status) << whole.error;
    EXPECT_TRUE(whole.bytes.empty());
    const FileRead end = files.ReadEnd(c.path, 100);
    if (c.status == ReadStatus::TooLarge) {
      EXPECT_EQ(end.status, ReadStatus::Ok);  // the end of a large file is what ReadEnd is for
      // The file has 101 bytes and the cap is 100, so one byte at the front is skipped and the
      // last 100 are returned.
      EXPECT_EQ(end.skipped, 1u);
      EXPECT_EQ(end.bytes.size(), 100u);
    } else {
      EXPECT_EQ(end.status, c.status) << end.error;
    }
    // The large file is refused for its size, as its 101 bytes are over the cap even before the
    // three new ones. The other entries are refused for their type.
    const FileResult appended = files.Append(c.path, line, 100);
    EXPECT_FALSE(appended);
    EXPECT_FALSE(appended.error.empty());
  }
  EXPECT_EQ(Content(target), "someone else's");
  EXPECT_FALSE(platform.Get().Exists(folder + "/nowhere"));  // not created through the dangling link
  // A link has the same status as a fifo or a directory, so only the error text tells them apart.
  EXPECT_NE(files.ReadWhole(folder + "/link", 100).error.find("symbolic link"), std::string::npos);
}

// The file size limit is set for the whole process. Going past it raises SIGXFSZ, which by default
// ends the process, so the signal is ignored and the write returns an error instead.
TEST(PlatformFilesTest, AnAppendThatFailsHalfWayLeavesTheFileAsItWas) {
  ScopedTempPlatform platform;
  const std::string path = platform.Get().DataFolder() + "/queue";
  std::ofstream(path) << "first\n";
  // A file size limit fails the write part of the way in, as a full disk does.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Starts from the saved limits so that the hard limit stays as it was. An unprivileged process
  // may raise its soft limit again only up to the hard one.
  rlimit limited = saved;
  // "first\n" takes 6 bytes, so 4 of the 12 new bytes still fit before the write fails. Those 4
  // have to be cut off again.
  limited.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const FileResult appended = platform.Get().Files().Append(path, Bytes("second line\n"), 1000);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(appended);
  EXPECT_EQ(Content(path), "first\n");
  // A later append has to join directly onto the old content, with no remains of the failed line
  // between them.
  EXPECT_TRUE(platform.Get().Files().Append(path, Bytes("third\n"), 1000));
  EXPECT_EQ(Content(path), "first\nthird\n");
  // The file now has 12 bytes and the line has 7. The 19 together are over the cap of 15, so not
  // even the 3 bytes that would fit are written.
  EXPECT_FALSE(platform.Get().Files().Append(path, Bytes("fourth\n"), 15));  // past the cap: refused whole
  EXPECT_EQ(Content(path), "first\nthird\n");
}

// Our own data folder and what is kept aside in it lose group and other access; a folder given on
// the command line may be shared and keeps its mode.
TEST(PlatformFilesTest, TheDataFolderAndFilesKeptAsideAreTheOwnersAlone) {
  ScopedTempPlatform platform;
  const std::string folder = platform.Folder();
  std::filesystem::create_directory(folder);
  // The mode create_directory gives depends on the umask, so chmod sets the starting mode exactly.
  // Without it the folder might already be 0700 and the test would prove nothing.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  // Uses lstat so that the mode is that of the entry itself, not of something it links to. The
  // check inside is an EXPECT because gtest's ASSERT macros can't be used in a function that
  // returns a value.
  const auto mode = [](const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
  };
  // This call comes before the mode check because the platform takes up its folder, and narrows
  // the mode, no later than when it is asked for it.
  EXPECT_EQ(platform.Get().DataFolder(), folder);
  EXPECT_EQ(mode(folder), 0700u);
  const std::string save = folder + "/SavedData.dat";
  std::ofstream(save) << "damaged";
  ASSERT_EQ(::chmod(save.c_str(), 0644), 0);
  ASSERT_TRUE(platform.Get().MoveAside(save, save + ".broken-1"));
  EXPECT_EQ(mode(save + ".broken-1"), 0600u);

  const std::string shared = folder + "/shared";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
  platform.Get().SetDataFolder(shared);
  EXPECT_EQ(platform.Get().DataFolder(), shared);
  EXPECT_EQ(mode(shared), 0755u);
  platform.Get().SetDataFolder("");
}

TEST(PlatformTest, HeadlessServicesAreTheTestsToSet) {
  ScopedTempPlatform platform;
  HeadlessPlatform& p = platform.Get();
  EXPECT_EQ(p.Vibrator(), nullptr);
  EXPECT_EQ(p.Locale(), "");
  p.SetUtcNow(Clock::FromUtcCivil({2026, 12, 25, 4, 56, 47}));
  EXPECT_EQ(Clock::UtcNow(), Clock::FromUtcCivil({2026, 12, 25, 4, 56, 47}));  // the core clock follows
  {
    // In a POSIX time zone string the offset is what must be added to local time to get UTC, so
    // "JST-9" is nine hours ahead. That turns 04:56:47 UTC into 13:56:47.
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
  EXPECT_TRUE(platform.Get().TrackAnalyticsEvent("q\"x"));
  // The quote inside the second token has to be escaped, or its line would no longer be valid
  // JSON. Each event ends with its own newline, so the file can be read and cut line by line.
  EXPECT_EQ(Content(platform.Get().DataFolder() + Platform::k_analyticsQueueName),
            "{\"token\":\"ab12cd\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}\n"
            "{\"token\":\"q\\\"x\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}\n");
  files.failStep = "append";
  LogCapture log;
  EXPECT_FALSE(platform.Get().TrackAnalyticsEvent("zz"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Analytics] Couldn't queue the event zz"));
  // The event that couldn't be queued is counted as well: the tracked list records what was asked
  // for, not what reached the file.
  EXPECT_EQ(platform.Get().TrackedEvents().size(), 3u);
}

// Every line of the queue stays one whole event: a short write on a full disk is cut off again,
// and a full queue gives up its oldest events (saying so) instead of refusing the new one.
TEST(PlatformTest, TheAnalyticsQueueHoldsOnlyWholeEventsWithinItsCap) {
  ScopedTempPlatform platform;
  platform.Get().SetUtcNow(Clock::FromUtcCivil({2026, 1, 2, 3, 4, 5}));
  const std::string path = platform.Get().DataFolder() + Platform::k_analyticsQueueName;
  ASSERT_TRUE(platform.Get().TrackAnalyticsEvent("first1"));
  const std::string before = Content(path);

  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit full = saved;
  // Leaves room for only the first ten bytes of the next event, so its line breaks off in the
  // middle.
  full.rlim_cur = before.size() + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  // The result is kept and checked only after the limit is back, because the limit would also hit
  // other files the process writes, such as a test log.
  const bool queued = platform.Get().TrackAnalyticsEvent("lost01");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(queued);
  EXPECT_EQ(Content(path), before);
  ASSERT_TRUE(platform.Get().TrackAnalyticsEvent("next01"));
  EXPECT_EQ(Content(path), before + AnalyticsQueue::EventLine("next01", "2026-01-02T03:04:05.0000000Z"));

  // Full: the oldest go, the newest arrives, and every line is still an event.
  const std::string line = AnalyticsQueue::EventLine("old001", "2026-01-02T03:04:05.0000000Z");
  {
    // Opening the stream empties the file, so the earlier events are gone. The block closes it,
    // which puts all lines on disk before the next event is tracked.
    std::ofstream out(path);
    // Stops when one more line would pass the cap. The token "new001" is as long as "old001", so
    // its line has the same length and dropping a single old event makes enough room, hence the 1
    // in the expected warning.
    for (size_t size = 0; size + line.size() <= AnalyticsQueue::k_maxBytes; size += line.size()) out << line;
  }
  LogCapture log;
  ASSERT_TRUE(platform.Get().TrackAnalyticsEvent("new001"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is full; dropped its 1 oldest events"));
  const std::string after = Content(path);
  EXPECT_LE(after.size(), AnalyticsQueue::k_maxBytes);
  EXPECT_TRUE(after.ends_with(AnalyticsQueue::EventLine("new001", "2026-01-02T03:04:05.0000000Z")));
  for (size_t start = 0; start < after.size();) {
    const size_t end = after.find('\n', start);
    // Stops the test at a tail without a newline. Going on would set start to npos + 1, which
    // wraps to 0, and the loop would never end.
    ASSERT_NE(end, std::string::npos);
    // The piece handed over excludes the newline. After the last line start equals the size of the
    // text, which ends the loop.
    EXPECT_TRUE(AnalyticsQueue::IsEventLine(std::string_view(after).substr(start, end - start)));
    start = end + 1;
  }
}

// The encoding has to be cut off before the name is compared with "C", or "C.UTF-8" would pass for
// a real locale. The null entry stands for a LANG that isn't set, and it gives an empty locale
// just as an empty value does.
TEST(PlatformTest, LocaleComesFromLangWithoutEncodingOrModifier) {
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
