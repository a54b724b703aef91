/*
 * Checks that a user's rank follows total experience, which skins and bullets count as owned, and
 * what battle code reads from the selections. Setting TotalExp recomputes Rank, and observers are
 * told when the rank itself changes. The pending rank-up and skin queues live in one shared
 * UserTempData, so what one test leaves there is seen by the next.
 */
#include "profile/UserData.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "ProfileTestUtil.h"
#include "profile/SkinData.h"
#include "profile/UserTempData.h"

namespace gf {
namespace {

TEST(UserDataTest, RankFollowsTotalExpFromConstructionOn) {
  auto user = test::MakeUser(900);
  EXPECT_EQ(user->Rank.Value().ID, 7);
  std::vector<int> ranks;
  // Without Skip(1) the starting rank 7 would be the first entry. 2160 and 2200 both map to rank
  // 11, so two of the three writes are heard.
  Subscription sub = user->Rank.AsObservable().Skip(1).Subscribe([&](const RankData& r) { ranks.push_back(r.ID); });
  user->TotalExp.SetValue(2160);
  user->TotalExp.SetValue(2200);  // same rank: no notification
  user->TotalExp.SetValue(0);
  EXPECT_EQ(ranks, (std::vector<int>{11, 1}));
  EXPECT_EQ(user->GetRankId(), 1);
  EXPECT_EQ(user->GetRank(), RankData::GetById(1));
}

TEST(UserDataTest, OwnershipRules) {
  auto user = test::MakeUser(0);
  // Skin 99 counts as owned although SkinIDs holds just 1 and 16, and GetSkin(5) leaves that list
  // as it was.
  EXPECT_TRUE(user->HasSkin(99));
  user->GetSkin(5);
  EXPECT_EQ(user->SkinIDs.Items(), (std::vector<int>{1, 16}));
  EXPECT_TRUE(user->HasBullet(1));
  EXPECT_FALSE(user->HasBullet(2));
  // Selecting does not depend on the stored list, which lacks 9.
  user->SelectSkin(9);
  EXPECT_EQ(user->SelectedSkinId.Value(), 9);
}

TEST(UserDataTest, BattleAccessorsReadTheSelectionsQuietly) {
  auto user = test::MakeUser(0);
  user->SelectedSkinId.SetValue(4);
  LogCapture log;
  EXPECT_EQ(user->GetSkinIdForNextBattle(), 4);
  EXPECT_EQ(user->GetBulletIdForNextBattle(), 1);
  EXPECT_EQ(user->GetName(), "Player");
  EXPECT_TRUE(log.Lines().empty());
  user->UsedSkinAndBullet();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "UsedSkinAndBullet()"));
  EXPECT_TRUE(user->RankListFirstView.Value());
  EXPECT_EQ(user->GetKillCountForBattle(), 0);
  EXPECT_EQ(user->GetLoseCountForBattle(), 0);
}

TEST(UserDataTest, SkinByRankGrantsNothingWhileEverySkinCountsAsOwned) {
  auto user = test::MakeUser(RankData::GetById(50).TotalExp);
  // The size is compared with its earlier value because the shared queue may already hold entries.
  const size_t queued = UserTempDataManager::GetUserTempData().skinIdsGot.size();
  SkinData::GetSkinByRank(*user);
  EXPECT_EQ(UserTempDataManager::GetUserTempData().skinIdsGot.size(), queued);
  EXPECT_EQ(user->SkinIDs.Count(), 2);
}

TEST(UserTempDataTest, QueuesKeepArrivalOrder) {
  auto& temp = UserTempDataManager::GetUserTempData();
  temp.rankUpQueue.clear();
  temp.skinIdsGot.clear();
  UserTempDataManager::AddRankData(RankData::GetById(3));
  UserTempDataManager::AddRankData(RankData::GetById(4));
  UserTempDataManager::AddSkinIdGot(7);
  ASSERT_EQ(temp.rankUpQueue.size(), 2u);
  EXPECT_EQ(temp.rankUpQueue.front().ID, 3);
  EXPECT_EQ(temp.skinIdsGot.front(), 7);
  temp.rankUpQueue.clear();
  temp.skinIdsGot.clear();
}

}  // namespace
}  // namespace gf
