// A save file that is not a usable profile is kept aside, never written over; when it cannot be kept,
// it stays where it is and the run's profile lives in memory.
#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

#include "core/Log.h"
#include "engine/PlatformTestUtil.h"
#include "StorageTestUtil.h"
#include "storage/UserSaveData_generated.h"

namespace gf {
namespace {

namespace fb = PersistentStorage;
using namespace PersistentUserData;

std::vector<uint8_t> DefaultFile() { return BuildBuffer(UserDataManager::GetDefaultUserSaveData()); }

// The buffer is well formed and carries the right identifier, but its root table has no fields.
// Such a file passes an identifier check alone, so the loader has to look at the contents to turn
// it down.
std::vector<uint8_t> EmptyRoot() {
  flatbuffers::FlatBufferBuilder builder;
  fb::UserSaveDataBuilder root(builder);
  builder.Finish(root.Finish(), k_identifier);
  return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

std::vector<uint8_t> RandomBytes() {
  // A fixed seed gives the same 300 bytes on each run, since the standard defines the output
  // sequence of mt19937. The cast below keeps the low 8 bits of each number.
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(300);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

struct UnusableCase {
  const char* name;
  // Puts the unusable thing at `path`; true when it is a file whose bytes the kept copy must equal.
  std::function<void(const std::string& path, std::vector<uint8_t>& bytes)> plant;
};

// Opening the stream cuts an existing file to nothing first. The stream is a temporary, so it is
// flushed and closed at the end of the statement and the bytes are on disk when the function
// returns.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Turns a byte maker into a plant function that also hands the bytes back for the later
// comparison. The parameter is a plain function pointer, so a lambda passed here must not capture
// anything.
auto File(std::vector<uint8_t> (*make)()) {
  return [make](const std::string& path, std::vector<uint8_t>& bytes) {
    bytes = make();
    WriteBytes(path, bytes);
  };
}

const UnusableCase k_cases[] = {
    {"WrongIdentifier", File([] {
       auto b = DefaultFile();
       // In a FlatBuffer the file identifier sits in bytes 4 to 7, after the root offset. Flipping
       // one bit of byte 5 spoils the identifier and leaves the rest of the profile intact.
       b[5] ^= 1;
       return b;
     })},
    {"Zeros", File([] { return std::vector<uint8_t>(256, 0); })},
    {"RandomBytes", File(RandomBytes)},
    {"EmptyRootTable", File(EmptyRoot)},
    {"Truncated", File([] {
       auto b = DefaultFile();
       // The start of the buffer, with root offset and identifier, survives; the last 20 bytes are
       // gone, so the damage shows only when the contents are checked against the size.
       b.resize(b.size() - 20);
       return b;
     })},
    {"TooLarge", File([] {
       auto b = DefaultFile();
       // One byte past the read limit. The valid profile still stands at the front, so the size is
       // what makes this file unusable.
       b.resize(Platform::k_maxReadBytes + 1, 0);
       return b;
     })},
    {"Fifo", [](const std::string& path, std::vector<uint8_t>&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    {"Directory", [](const std::string& path, std::vector<uint8_t>&) { std::filesystem::create_directory(path); }},
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

class UnusableSaveFileTest : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableSaveFileTest, IsKeptAsideThenTheDefaultIsWrittenOnce) {
  test::TempDataFolder folder;
  std::vector<uint8_t> planted;
  GetParam().plant(folder.File(), planted);
  // Taken before the load, because the load moves the planted thing away. It is compared with the
  // type of the kept entry further down.
  const auto type = std::filesystem::symlink_status(folder.File()).type();

  UserData* user = nullptr;
  {
    // The capture lives in its own block, so it covers just this first load and has ended before
    // the second load starts its own.
    LogCapture log;
    user = &UserDataManager::GetUserData();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not usable")) << GetParam().name;
  }
  EXPECT_EQ(user->Name.Value(), "Player");
  EXPECT_FALSE(UserDataManager::IsInMemoryOnly());

  const auto kept = folder.BrokenFiles();
  // An ASSERT, since the next lines index the first entry.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(std::filesystem::symlink_status(kept[0]).type(), type);  // renamed, not copied
  // The Fifo and Directory plants leave `planted` empty and have no file contents to compare; for
  // them the matching type is the whole check.
  if (type == std::filesystem::file_type::regular) {
    EXPECT_EQ(folder.ReadFile(kept[0]), planted);
  }
  // The original path holds a default profile again, byte for byte the same as one built afresh.
  EXPECT_EQ(folder.Saved(), DefaultFile());

  // A second damaged file the same second gets a name of its own.
  UserDataManager::UnloadForTests();
  // Replaces the default that was just saved. The unload above comes first, so that the next
  // GetUserData reads the file again and does not return the profile already loaded.
  WriteBytes(folder.File(), std::vector<uint8_t>(16, 0));
  LogCapture quiet;
  UserDataManager::GetUserData();
  EXPECT_EQ(folder.BrokenFiles().size(), 2u);
}

// The case names double as test name suffixes, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, UnusableSaveFileTest, ::testing::ValuesIn(k_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The disk refusing the move (full, read-only): the file stays, the run goes on in memory and never
// writes over it.
class UnkeptSaveFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnkeptSaveFileTest, StaysInPlaceAndTheProfileRunsInMemory) {
  test::RecordingFileSystem files;
  // The recording file system is told which step fails and with what text. It is set up before the
  // first GetUserData, which is where the move is attempted.
  files.failStep = "move";
  files.failReason = GetParam();
  test::ScopedTempPlatform platform(files);
  test::TempDataFolder folder;
  const std::vector<uint8_t> zeros(64, 0);
  WriteBytes(folder.File(), zeros);

  LogCapture log;
  UserData& user = UserDataManager::GetUserData();
  // The reason has to reach the log word for word, after both prefixes, so that the log tells a
  // full disk from a read-only one.
  EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("could not be moved aside: cannot move: ") + GetParam()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
  EXPECT_TRUE(UserDataManager::IsInMemoryOnly());
  // The profile must stay usable after the failed move: the changes are readable from memory while
  // the file still holds its 64 zeros.
  user.Name.SetValue("Ada");
  user.TotalExp.SetValue(500);
  EXPECT_EQ(user.Name.Value(), "Ada");
  EXPECT_EQ(folder.Saved(), zeros);
  EXPECT_TRUE(folder.BrokenFiles().empty());
  // Equal bytes alone would not show a file that was created and dropped again, so the recorded
  // steps are checked for a create as well.
  EXPECT_EQ(std::count(files.steps.begin(), files.steps.end(), "create"), 0);
}

// The reasons contain spaces, which test names may not. "No space left on device" starts with "No"
// and becomes Full; the other one becomes ReadOnly.
INSTANTIATE_TEST_SUITE_P(Reasons, UnkeptSaveFileTest,
                         ::testing::Values("No space left on device", "Read-only file system"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2) == "No" ? "Full" : "ReadOnly"; });

TEST(StartUpTest, WritesTheProfileOnceWhetherNewOrLoaded) {
  test::RecordingFileSystem files;
  test::ScopedTempPlatform platform(files);
  test::TempDataFolder folder;
  UserDataManager::GetUserData();
  // The rename step is counted as the mark of one completed save. The folder starts without a
  // profile, so this is the new-profile path.
  EXPECT_EQ(std::count(files.steps.begin(), files.steps.end(), "rename"), 1);
  UserDataManager::UnloadForTests();
  // Cleared so that the second count covers the load of the existing file alone.
  files.steps.clear();
  UserDataManager::GetUserData();
  EXPECT_EQ(std::count(files.steps.begin(), files.steps.end(), "rename"), 1);
}

// A hostile profile: every value out of range is clamped with a warning, with no undefined behaviour
// in the rank look-up or the tournament status (run under the sanitizers).
TEST(HostileProfileTest, OutOfRangeValuesAreClampedWhenTheProfileIsBuilt) {
  test::TempDataFolder folder;
  UserSaveDataStruct hostile = UserDataManager::GetDefaultUserSaveData();
  // The byte C3 opens a two-byte UTF-8 sequence, but an `a` follows, and FF is not valid anywhere
  // in UTF-8. The literals are split because the hex escape would otherwise take in that `a`. The
  // name is 3 + 2 + 300 = 305 bytes long.
  hostile.name = std::string("Ad\xC3", 3) + "a\xFF" + std::string(300, 'x');
  // The lowest int has no positive counterpart, so merely negating it would overflow.
  hostile.totalExp = INT32_MIN;
  hostile.gameRecordData = {-1, -2, -3, INT32_MIN, {{true, -5}}};
  // A thousand seconds past the last instant of year 9999.
  hostile.tournamentData = {INT32_MAX, false, UtcTime(Ticks(3155378975999999999LL - 621355968000000000LL + 10000000000LL))};
  WriteBytes(folder.File(), BuildBuffer(hostile));

  LogCapture log;
  UserData& user = UserDataManager::GetUserData();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "totalExp -2147483648 is negative; using 0"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "lastRound 2147483647 is outside 0 … 4; clamped"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "lastEndTime is past year 9999"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "name is not valid UTF-8"));
  EXPECT_EQ(user.TotalExp.Value(), 0);
  EXPECT_EQ(user.Rank.Value().ID, 1);
  EXPECT_EQ(user.GetTournamentData().LastRound(), 4);
  EXPECT_LE(user.GetTournamentData().CurrentStatus.Value().m_round, TournamentData::k_tournamentRoundCount);
  // Both broken bytes have to be dropped, not replaced: `Ad`, C3, `a` must read "Ada".
  EXPECT_EQ(user.Name.Value().substr(0, 3), "Ada");
  EXPECT_LE(user.Name.Value().size(), k_maxNameBytes);
  EXPECT_EQ(user.GetGameRecordData().KillCount(), 0);
  const auto saved = ReadBuffer(folder.Saved());  // the clamped profile went back to the file
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->tournamentData.lastRound, 4);
  EXPECT_EQ(saved->totalExp, 0);
}

TEST(HostileProfileTest, RankLookUpAndTournamentStatusHoldAtTheIntegerLimits) {
  for (const int exp : {INT32_MIN, -1, 0, INT32_MAX}) {
    const RankData rank = RankData::GetByTotalExp(exp);
    EXPECT_GE(rank.ID, 1) << exp;
    EXPECT_GE(rank.TotalExp, 0) << exp;
  }
  // A fixed clock makes the status independent of the day the test runs. Each tournament below has
  // its last end time at exactly this instant.
  FixedClock clock(Clock::FromUtcCivil({2026, 1, 1, 0, 0, 0}));
  ScopedClock scoped(clock);
  // -1 and 5 lie just outside the valid rounds 0 to 4; the two limits would overflow if one were
  // added or subtracted before clamping.
  for (const int round : {INT32_MIN, -1, 5, INT32_MAX}) {
    TournamentData tournament(round, false, clock.UtcNow());
    EXPECT_GE(tournament.CurrentStatus.Value().m_round, 0) << round;
    EXPECT_LE(tournament.CurrentStatus.Value().m_round, TournamentData::k_tournamentRoundCount) << round;
  }
}

// A profile at the top of the saved 32-bit range plays one more match: every total stops at the top
// instead of wrapping, the file keeps it, and the next start finds the same rank.
TEST(HostileProfileTest, APlayedMatchAtTheTopOfTheRangeNeverLowersTheProfile) {
  const struct {
    const char* name;
    int exp, plays, wins, losses, kills;
    bool isWin;
    int matchKills;
  } cases[] = {
      {"ExperienceAtTheTop", INT32_MAX, 0, 0, 0, 0, true, 0},
      {"ExperienceOneMatchBelow", INT32_MAX - 79, 3, 3, 0, 0, true, 0},
      {"CountsAtTheTop", 0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, false, 11},
      {"WinsAtTheTop", 0, INT32_MAX - 1, INT32_MAX, 0, INT32_MAX - 3, true, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDataFolder folder;
    UserSaveDataStruct top = UserDataManager::GetDefaultUserSaveData();
    top.totalExp = c.exp;
    top.gameRecordData = {c.plays, c.wins, c.losses, c.kills, {}};
    WriteBytes(folder.File(), BuildBuffer(top));
    {
      UserData& user = UserDataManager::GetUserData();
      const int rankBefore = user.Rank.Value().ID;
      user.AddExp(80);  // a won match, as the results screen adds it
      user.GetGameRecordData().SetResultData(c.isWin, c.matchKills);
      EXPECT_GE(user.TotalExp.Value(), c.exp);
      EXPECT_GE(user.Rank.Value().ID, rankBefore);
      EXPECT_GE(user.Rank.Value().NextTotalExp(), user.TotalExp.Value());
    }
    UserDataManager::UnloadForTests();
    const UserData& reloaded = UserDataManager::GetUserData();
    const int expected = c.exp > INT32_MAX - 80 ? INT32_MAX : c.exp + 80;
    EXPECT_EQ(reloaded.TotalExp.Value(), expected);
    EXPECT_EQ(reloaded.Rank.Value(), RankData::GetByTotalExp(expected));
    const GameRecordData& record = reloaded.GetGameRecordData();
    EXPECT_EQ(record.PlayCount(), c.plays == INT32_MAX ? INT32_MAX : c.plays + 1);
    EXPECT_GE(record.WinCount(), c.wins);
    EXPECT_GE(record.LoseCount(), c.losses);
    EXPECT_EQ(record.KillCount(), c.kills > INT32_MAX - c.matchKills ? INT32_MAX : c.kills + c.matchKills);
    EXPECT_GE(record.WinRate(), 0.0f);
  }
}

TEST(HostileProfileTest, RecentKillsFromAFileSumWithoutWrapping) {
  GameRecordData record(10, 0, 10, 0, std::vector<GameRecordRoundData>(10, {false, INT32_MAX}));
  EXPECT_EQ(record.GetRecentData().KillCount, INT32_MAX);
  const RankData top = RankData::GetByTotalExp(INT32_MAX);
  EXPECT_TRUE(top.IsOverRank);
  EXPECT_GT(top.NextTotalExp(), INT32_MAX);  // the next rank lies past the saved range, not below zero
  EXPECT_EQ(RankData::GetByTotalExp(top.NextTotalExp()).ID, top.ID + 1);
}

// Control characters and text-reordering marks in a saved name are dropped at load (and the clean
// name saved), so no screen shows a name that hides or turns around the text after it.
TEST(HostileProfileTest, ControlCharactersLeaveTheNameWhenItIsLoaded) {
  const struct {
    std::string saved;
    std::string loaded;
  } cases[] = {
      {std::string("Ad\0a", 4), "Ada"},                   // NUL
      {"Bell\a\x1b[2J", "Bell[2J"},                      // BEL, ESC
      {"\xE2\x80\xAE" "evil", "evil"},                  // U+202E right-to-left override
      {"\xE2\x81\xA6" "x" "\xE2\x81\xA9", "x"},      // U+2066 … U+2069 isolate
      {"y\xC2\x85" "\xE2\x80\x8F" "z\x7F", "yz"},    // U+0085 (C1), U+200F (RLM), DEL
      {"\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4", "\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4"},  // kana stay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loaded);
    test::TempDataFolder folder;
    UserSaveDataStruct record = UserDataManager::GetDefaultUserSaveData();
    record.name = c.saved;
    WriteBytes(folder.File(), BuildBuffer(record));
    LogCapture log;
    EXPECT_EQ(UserDataManager::GetUserData().Name.Value(), c.loaded);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "name holds control characters; dropped"), c.saved != c.loaded);
    const auto saved = ReadBuffer(folder.Saved());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, c.loaded);
  }
}

// With no data folder at all (no home, nothing set) the profile runs in memory: nothing is created
// at the bare file names, which would put them at the root of the file system.
TEST(NoDataFolderTest, NothingIsWrittenAnywhere) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string xdgValue = xdg ? xdg : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  test::RecordingFileSystem files;
  files.failStep = "create";  // should a write slip through, it still touches nothing
  {
    HeadlessPlatform platform({}, files);
    Platform::Install(&platform);
    UserDataManager::UnloadForTests();
    LogCapture log;
    UserData& user = UserDataManager::GetUserData();
    user.AddExp(100);
    EXPECT_EQ(user.TotalExp.Value(), 100);
    EXPECT_FALSE(platform.TrackAnalyticsEvent("abc123"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No data folder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "there is no data folder"));
    UserDataManager::UnloadForTests();
    Platform::Install(nullptr);
  }
  ::setenv("HOME", home.c_str(), 1);
  if (xdg) ::setenv("XDG_DATA_HOME", xdgValue.c_str(), 1);
  EXPECT_EQ(std::count(files.steps.begin(), files.steps.end(), "create"), 0);
  EXPECT_EQ(std::count(files.steps.begin(), files.steps.end(), "append"), 0);
}

}  // namespace
}  // namespace gf
