#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "core/Clock.h"
#include "replay/DailyMatch.h"
#include "storage/ReplayShelf.h"
#include "storage/StorageTestUtil.h"

namespace gf {
namespace {

class DailyMatchTest : public test::MatchTest {
 protected:
  // The daily match of `day` set up for a local player at `totalExp`, as its record.
  MatchRecord SetUpDaily(int64_t day, int totalExp) {
    MatchSettings::Current().nextDaily = DailyMatchForDay(day);
    GameFieldController* driver = MakeDriver(totalExp);
    MatchRecord r = driver->Record();
    Destroy(&driver->GetGameObject());
    Frames(1);
    return r;
  }
};

// Players of other ranks (another size and difficulty), with other engine draws before, get the
// same seed, board, theme and opponents on one day, and another match the next day.
TEST_F(DailyMatchTest, TheSameForEveryProfileOnADayAndNewTheNext) {
  const int64_t day = UtcDayOf(1798675200);  // 2026-12-31
  const MatchRecord small = SetUpDaily(day, test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  SeededRandomSource otherDraws(999);
  EngineRandom::SetSource(&otherDraws);
  RandomUtils::Shared().SetSeed(12345);
  const MatchRecord big = SetUpDaily(day, test::k_EXP_12_PLAYERS_DIFFICULTY_4);
  EXPECT_EQ(small.PlayerCount(), 4);
  EXPECT_EQ(big.PlayerCount(), 12);
  EXPECT_EQ(small.difficulty, 0);
  EXPECT_EQ(big.difficulty, 4);
  EXPECT_EQ(small.dailyDay, day) << "the record knows the day, for the day's best";
  EXPECT_EQ(big.seed, small.seed);
  EXPECT_EQ(big.board, small.board);
  EXPECT_EQ(big.theme, small.theme);
  for (int i = 1; i < small.PlayerCount(); ++i) EXPECT_EQ(big.participants[i], small.participants[i]) << i;

  const MatchRecord next = SetUpDaily(day + 1, test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  EXPECT_NE(next.seed, small.seed);
  EXPECT_NE(next.participants, small.participants);
  // A daily match ignores the board and theme a test or the console asked for (the fixture's).
  EXPECT_EQ(MatchSettings::Current().debugBoardNumber, 0);
}

// A daily match played to its end lands on the shelf as the day's best, with the player's place
// and kills; another match of the day that does no better leaves it.
TEST_F(DailyMatchTest, APlayedDailyMatchIsKeptAsTheDaysBest) {
  test::TempDataFolder folder;
  FixedClock clock(UtcTime(std::chrono::seconds(1798718400)));
  ScopedClock pinned(clock);
  MatchSettings::Current().onMatchRecorded = [](const MatchRecord& r, int place) { ReplayShelf::Keep(r, place == 1); };
  MatchSettings::Current().autoplay = true;
  const int64_t day = 20818;
  MatchSettings::Current().nextDaily = DailyMatchForDay(day);
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  while (!driver->IsOver()) engine->Step(1.0 / 60.0);
  int place = 0;
  for (auto e = driver->CurrentState()->GetResultsEnumerator(); e.MoveNext();)
    if (e.Current() == 0) place = e.CurrentRank();
  const int kills = driver->m_userInfos[0]->GetKillCountForBattle();
  Destroy(&driver->GetGameObject());
  Frames(1);
  const std::optional<MatchRecord> best = ReplayShelf::DailyBest(day);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->place, place);
  EXPECT_EQ(best->kills, kills);
  EXPECT_EQ(best->seed, DailyMatchForDay(day).seed);

  // The same match again, left at once: no result, the best stays.
  clock.Advance(std::chrono::minutes(5));
  MatchSettings::Current().nextDaily = DailyMatchForDay(day);
  driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  for (int i = 0; i < 30; ++i) engine->Step(1.0 / 60.0);
  Destroy(&driver->GetGameObject());
  Frames(1);
  EXPECT_EQ(ReplayShelf::DailyBest(day), best);
  EXPECT_EQ(ReplayShelf::List().size(), 2u + (place == 1)) << "both kept as recent matches";
}

TEST(DailyMatch, DaysStartAtUtcMidnightAndEachHasItsOwnSeed) {
  struct Case { int64_t seconds, day; };
  for (const Case c : {Case{0, 0}, Case{86399, 0}, Case{86400, 1}, Case{-1, -1}, Case{-86400, -1}, Case{-86401, -2},
                       Case{1798675200, 20818}})
    EXPECT_EQ(UtcDayOf(c.seconds), c.day) << c.seconds;
  std::vector<int32_t> seeds;
  for (int64_t day = 20800; day < 20900; ++day) seeds.push_back(DailyMatchForDay(day).seed);
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end()) << "a seed repeats within 100 days";
  EXPECT_EQ(DailyMatchForDay(20818), DailyMatchForDay(20818));
}

}  // namespace
}  // namespace gf
