#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "StorageTestUtil.h"
#include "replay/MatchRecordFile.h"
#include "sim/SimulationVersion.h"
#include "storage/ReplayShelf.h"

namespace gf {
namespace {

MatchRecord Played(int64_t at) {
  MatchRecord r;
  r.simulationVersion = k_SIMULATION_VERSION;
  r.seed = static_cast<int32_t>(at * 7919);
  r.participants = {{"Me", 1, 1, 1}, {"You", 2, 2, 2}};
  r.inputs = {{5, GameState::Input::LEFT}};
  r.checkpoints = {{300, static_cast<uint64_t>(at)}};
  r.playedAt = at;
  return r;
}

std::set<int64_t> KeptTimes(bool best) {
  std::set<int64_t> times;
  for (const ReplayShelf::Entry& e : ReplayShelf::List())
    if (e.best == best) times.insert(ReplayShelf::Load(e.name)->playedAt);
  return times;
}

// The 21st recent replay drops the oldest recent one; won ones are kept apart and outlive it.
TEST(ReplayShelf, KeepsTheLastTwentyAndTheWonOnes) {
  test::TempDataFolder folder;
  const int64_t t0 = 1798675200;
  ASSERT_TRUE(ReplayShelf::Keep(Played(t0), true));
  for (int i = 1; i <= 20; ++i) ASSERT_TRUE(ReplayShelf::Keep(Played(t0 + i), false));
  std::set<int64_t> recent;
  for (int i = 1; i <= 20; ++i) recent.insert(t0 + i);
  EXPECT_EQ(KeptTimes(false), recent) << "the oldest recent one (the won match) went";
  EXPECT_EQ(KeptTimes(true), std::set<int64_t>{t0}) << "the won match stays as a best one";
  EXPECT_EQ(ReplayShelf::List().front().name.find("Replay-"), 0u) << "newest first";

  // Best ones are bounded too, oldest first.
  for (int i = 1; i <= static_cast<int>(ReplayShelf::k_MAX_BEST); ++i) ASSERT_TRUE(ReplayShelf::Keep(Played(t0 + 100 + i), true));
  const std::set<int64_t> best = KeptTimes(true);
  EXPECT_EQ(best.size(), ReplayShelf::k_MAX_BEST);
  EXPECT_FALSE(best.count(t0));
  EXPECT_EQ(KeptTimes(false).size(), ReplayShelf::k_MAX_RECENT);
}

TEST(ReplayShelf, RoundTripsAndRefusesWhatIsNotAReplay) {
  test::TempDataFolder folder;
  const MatchRecord r = Played(1798675300);
  ASSERT_TRUE(ReplayShelf::Keep(r, false));
  ASSERT_EQ(ReplayShelf::List().size(), 1u);
  EXPECT_EQ(ReplayShelf::Load(ReplayShelf::List()[0].name), r);

  // A damaged file is refused with its reason; a leftover temp file of a killed write goes at the
  // next keep; other files are left alone and never listed.
  const std::string dir = ReplayShelf::FolderPath();
  std::ofstream(dir + "/Replay-000000000001-00000000.gfr") << "garbage";
  std::ofstream(dir + "/.Replay-000000000002-00000000.gfr.tmp-abcdefgh") << "half";
  std::ofstream(dir + "/notes.txt") << "mine";
  std::string why;
  EXPECT_FALSE(ReplayShelf::Load("Replay-000000000001-00000000.gfr", &why));
  EXPECT_NE(why.find("not a replay file"), std::string::npos) << why;
  EXPECT_FALSE(ReplayShelf::Load("../SavedData.dat", &why));
  ASSERT_TRUE(ReplayShelf::Keep(Played(1798675400), false));
  EXPECT_FALSE(std::filesystem::exists(dir + "/.Replay-000000000002-00000000.gfr.tmp-abcdefgh"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/notes.txt"));
  EXPECT_EQ(ReplayShelf::List().size(), 3u);

  // An unsound record is never written.
  MatchRecord unsound = r;
  unsound.checkpoints.clear();
  EXPECT_FALSE(ReplayShelf::Keep(unsound, false));
  EXPECT_EQ(ReplayShelf::List().size(), 3u);
}

constexpr int64_t k_DAY = 20818;  // 2026-12-31

// A daily match's file of its day changes only for a better result (a better place, or more kills
// on the same place); a match left unsettled is no result; the last k_MAX_DAILY days stay.
TEST(ReplayShelf, KeepsEachDaysBestDailyResult) {
  test::TempDataFolder folder;
  auto daily = [](int64_t at, int place, int kills, int64_t day = k_DAY) {
    MatchRecord r = Played(at);
    r.participants.resize(4, {"Opponent", 3, 3, 3});
    r.place = place;
    r.kills = kills;
    r.dailyDay = day;
    return r;
  };
  EXPECT_FALSE(ReplayShelf::DailyBest(k_DAY));
  struct Step {
    int64_t at;
    int place, kills;
    int64_t keptAt;  // the day's best after it
  };
  const Step steps[] = {
      {1000, 0, 0, 0},     // left before it was settled: nothing
      {1100, 3, 1, 1100},  // the first result
      {1200, 3, 1, 1100},  // as good: the first stays
      {1300, 4, 3, 1100},  // a worse place, whatever the kills
      {1400, 3, 2, 1400},  // same place, more kills
      {1500, 2, 0, 1500},  // a better place
      {1600, 0, 3, 1500},  // unsettled
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(ReplayShelf::Keep(daily(s.at, s.place, s.kills), s.place == 1));
    const std::optional<MatchRecord> best = ReplayShelf::DailyBest(k_DAY);
    EXPECT_EQ(best ? best->playedAt : 0, s.keptAt) << "after the match at " << s.at;
  }
  EXPECT_EQ(ReplayShelf::DailyBest(k_DAY)->place, 2);
  EXPECT_FALSE(ReplayShelf::DailyBest(k_DAY + 1)) << "another day's match is another";
  EXPECT_EQ(KeptTimes(false).size(), std::size(steps)) << "each is a recent replay too";

  // A damaged day file is replaced by the next result.
  std::ofstream(ReplayShelf::FolderPath() + "/Daily-00020818.gfr") << "garbage";
  EXPECT_FALSE(ReplayShelf::DailyBest(k_DAY));
  ASSERT_TRUE(ReplayShelf::Keep(daily(1700, 4, 0), false));
  EXPECT_EQ(ReplayShelf::DailyBest(k_DAY)->playedAt, 1700);

  for (int64_t d = 1; d <= static_cast<int64_t>(ReplayShelf::k_MAX_DAILY); ++d)
    ASSERT_TRUE(ReplayShelf::Keep(daily(2000 + d, 2, 0, k_DAY + d), false));
  EXPECT_FALSE(ReplayShelf::DailyBest(k_DAY)) << "the oldest day goes";
  EXPECT_TRUE(ReplayShelf::DailyBest(k_DAY + 1));
}

// The list of matches shows a won match once, by its best file.
TEST(ReplayShelf, ListsEachMatchOnce) {
  test::TempDataFolder folder;
  ASSERT_TRUE(ReplayShelf::Keep(Played(100), true));
  ASSERT_TRUE(ReplayShelf::Keep(Played(200), false));
  ASSERT_TRUE(ReplayShelf::Keep(Played(300), true));
  EXPECT_EQ(ReplayShelf::List().size(), 5u);
  std::vector<std::pair<int64_t, bool>> matches;
  for (const ReplayShelf::Entry& e : ReplayShelf::ListMatches()) matches.emplace_back(ReplayShelf::Load(e.name)->playedAt, e.best);
  EXPECT_EQ(matches, (std::vector<std::pair<int64_t, bool>>{{300, true}, {200, false}, {100, true}}));
}

}  // namespace
}  // namespace gf
