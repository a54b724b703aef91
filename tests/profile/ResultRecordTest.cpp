/*
 * Checks how one finished match turns into experience, rank and text, and how a run of matches
 * adds up in the player's record. A record is built from four saved counts plus an optional list
 * of rounds, and SetResultData then raises the counts and appends a round. Lifetime totals keep
 * growing while the round list stops at ten, so the totals and the recent figures drift apart from
 * the eleventh match on.
 */
#include <gtest/gtest.h>

#include "profile/GameRecordData.h"
#include "profile/ResultData.h"

namespace gf {
namespace {

TEST(ResultDataTest, ExperienceByPlaceIgnoresTimeLeft) {
  // The index is the place. Place 1 earns 80 and place 2 earns 60, then the value falls by 5 a
  // place from 50 at place 3 to 5 at place 12. Places 0 and 13 lie outside that run and still earn
  // 5.
  const int expected[] = {5, 80, 60, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 5};
  for (int place = 0; place <= 13; ++place) {
    EXPECT_EQ(ResultData(3, place, 0, "Ada", 1).GetTotalExp(), expected[place]) << place;
    EXPECT_EQ(ResultData(3, place, 88, "Ada", 1).GetTotalExp(), expected[place]) << place;
  }
}

TEST(ResultDataTest, OwnershipRankAndText) {
  const ResultData own(0, 1, 30, "Player", 42);
  EXPECT_TRUE(own.IsOwn());
  EXPECT_FALSE(ResultData(4, 2, 30, "Zoe", 1).IsOwn());
  EXPECT_EQ(own.GetUserRank().Rank, 12);
  EXPECT_EQ(own.ToString(), "[PlayerIndex:0,BattleRank:1,RemainingSeconds:30,UserName:Player,UserRankId:42,IsOwn:True]");
}

TEST(GameRecordDataTest, NewRecordAndFirstMatch) {
  GameRecordData record(0, 0, 0, 0);
  EXPECT_EQ(record.WinRate(), 0.0f);
  EXPECT_EQ(record.KillCountAvarage(), 0.0f);
  const auto empty = record.GetRecentData();
  EXPECT_EQ(empty.WinCount + empty.LoseCount + empty.KillCount, 0);
  EXPECT_EQ(empty.WinRate, 0.0f);
  EXPECT_EQ(empty.KillCountAvarage, 0.0f);

  record.SetResultData(true, 3);
  EXPECT_EQ(record.PlayCount(), 1);
  EXPECT_EQ(record.WinCount(), 1);
  EXPECT_EQ(record.KillCount(), 3);
  EXPECT_EQ(record.WinRate(), 1.0f);
  EXPECT_EQ(record.KillCountAvarage(), 3.0f);
  EXPECT_EQ(record.GameRecordRoundDatas().Count(), 1);
}

TEST(GameRecordDataTest, KeepsTheLastTenMatchesOldestFirstAndCountsAgreeAtTheAppend) {
  GameRecordData record(0, 0, 0, 0);
  std::vector<int> playCountAtAppend;
  // The handler reads PlayCount while the append is being announced, so a final entry of 12 proves
  // the count is raised first.
  Subscription sub = record.ObserveRoundAdded().Subscribe(
      [&](const CollectionAddEvent<GameRecordRoundData>&) { playCountAtAppend.push_back(record.PlayCount()); });
  // Wins fall at i = 0, 3, 6 and 9, and the kills 0 to 11 add up to 66.
  for (int i = 0; i < 12; ++i) record.SetResultData(i % 3 == 0, i);

  EXPECT_EQ(record.PlayCount(), 12);
  EXPECT_EQ(record.WinCount(), 4);
  EXPECT_EQ(record.LoseCount(), 8);
  EXPECT_EQ(record.KillCount(), 66);
  EXPECT_FLOAT_EQ(record.WinRate(), 4.0f / 12.0f);
  const auto& rounds = record.GameRecordRoundDatas();
  ASSERT_EQ(rounds.Count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rounds[i].KillCount, i + 2);
  EXPECT_EQ(playCountAtAppend.back(), 12);

  const auto recent = record.GetRecentData();  // matches 2 … 11: wins at 3, 6 and 9
  EXPECT_EQ(recent.WinCount, 3);
  EXPECT_EQ(recent.LoseCount, 7);
  EXPECT_EQ(recent.KillCount, 65);
  EXPECT_FLOAT_EQ(recent.WinRate, 0.3f);
  EXPECT_FLOAT_EQ(recent.KillCountAvarage, 6.5f);
}

TEST(GameRecordDataTest, LoadedCountsRecomputeRates) {
  // With zero matches played both rates stay 0, even though the loaded wins and kills are not
  // zero.
  GameRecordData odd(0, 3, 0, 7, {{true, 1}});
  EXPECT_EQ(odd.WinRate(), 0.0f);
  EXPECT_EQ(odd.KillCountAvarage(), 0.0f);
  GameRecordData saved(4, 1, 3, 6, {{true, 2}, {false, 0}});
  EXPECT_FLOAT_EQ(saved.WinRate(), 0.25f);
  EXPECT_FLOAT_EQ(saved.KillCountAvarage(), 1.5f);
  EXPECT_EQ(saved.ToString(),
            "PlayCount:4\nWinCount:1\nLoseCount:3\nKillCount:6\nGameRecordRoundDatas:\n"
            "   index:1\n       IsWin :True       KillCount:2\n   index:2\n       IsWin :False       KillCount:0\n");
}

TEST(GameRecordDataTest, LoadFromTakesTheOtherListAndAppendsAreStillObserved) {
  GameRecordData record(5, 5, 0, 9, {{true, 1}});
  int appended = 0;
  Subscription sub = record.ObserveRoundAdded().Subscribe(
      [&](const CollectionAddEvent<GameRecordRoundData>&) { ++appended; });
  {
    // The source record is gone before the checks, so the loaded record may not lean on it.
    GameRecordData fresh(0, 0, 0, 0);
    record.LoadFrom(fresh);
  }
  EXPECT_EQ(record.PlayCount(), 0);
  EXPECT_EQ(record.WinRate(), 0.0f);
  EXPECT_EQ(record.GameRecordRoundDatas().Count(), 0);
  record.SetResultData(false, 2);
  EXPECT_EQ(appended, 1);
}

}  // namespace
}  // namespace gf
