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

}  // namespace
}  // namespace gf
