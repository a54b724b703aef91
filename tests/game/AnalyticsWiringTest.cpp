#include "game/AnalyticsWiring.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/Scheduler.h"
#include "engine/PlatformTestUtil.h"
#include "profile/ProfileTestUtil.h"
#include "profile/RankData.h"
#include "storage/StorageTestUtil.h"

namespace gf {
namespace {

struct RankUpCase {
  const char* name;
  int fromId;
  int toId;
  int trackedId;  // the rank whose token is queued, 0 for none
};
void PrintTo(const RankUpCase& c, std::ostream* out) { *out << c.name; }

void NextTick() { Scheduler::Main().Tick(Scheduler::Main().Now() + 1.0 / 60.0); }

class AnalyticsWiringTest : public ::testing::TestWithParam<RankUpCase> {};

TEST_P(AnalyticsWiringTest, ARankUpFromBelowTheOverRanksQueuesOneEvent) {
  const RankUpCase& c = GetParam();
  test::ScopedTempPlatform platform;
  auto user = test::MakeUser(RankData::GetById(c.fromId).TotalExp);
  Subscription link = FollowRankUpsToAnalytics(*user);
  EXPECT_TRUE(platform.Get().TrackedEvents().empty());  // the current rank is no rank-up

  user->TotalExp.SetValue(RankData::GetById(c.toId).TotalExp);
  EXPECT_TRUE(platform.Get().TrackedEvents().empty());  // not inside the change: after its save
  NextTick();
  std::vector<std::string> expected;
  if (c.trackedId) expected.push_back(RankData::GetById(c.trackedId).Token);
  EXPECT_EQ(platform.Get().TrackedEvents(), expected);
  if (c.trackedId) {
    ASSERT_EQ(expected[0].size(), 6u);
    std::ifstream queue(platform.Get().DataFolder() + Platform::k_analyticsQueueName);
    std::stringstream text;
    text << queue.rdbuf();
    EXPECT_NE(text.str().find("\"token\":\"" + expected[0] + "\""), std::string::npos);
  }

  // Once the link has ended, nothing more is tracked.
  link.Dispose();
  user->TotalExp.SetValue(RankData::GetById(c.toId + 1).TotalExp);
  NextTick();
  EXPECT_EQ(platform.Get().TrackedEvents(), expected);
}

// A row holds start, end and reported rank: 12 to 14 reports 14 alone, without 13.
const RankUpCase k_CASES[] = {
    {"Gold5ToDiamond1", 15, 16, 16},
    {"GoldJumpingTwoRanksIsOneEvent", 12, 14, 14},
    {"Master5ToLegend1", 30, 31, 31},
    {"FromTheOverRankLegend1", 31, 32, 0},
    {"BetweenLaterOverRanks", 33, 35, 0},
    {"DownIsNoRankUp", 16, 12, 0},
    {"SameRank", 12, 12, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsWiringTest, ::testing::ValuesIn(k_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The rank-up's event cannot come before the experience is saved: with a FIFO planted at the
// queue's name (which would hang a blocking open), the match's experience is on disk at once and the
// event, tried on the next frame, fails with a logged reason instead of hanging.
TEST(AnalyticsOrderTest, TheProfileIsSavedBeforeTheRankUpEventIsQueued) {
  test::ScopedTempPlatform platform;
  test::TempDataFolder folder;
  DataFolder::SetPersistentDataPath("");  // the profile in the platform's own folder, beside the queue
  const std::string queue = platform.Get().DataFolder() + Platform::k_analyticsQueueName;
  ASSERT_EQ(::mkfifo(queue.c_str(), 0600), 0);
  UserData& user = UserDataManager::GetUserData();
  Subscription link = FollowRankUpsToAnalytics(user);
  user.AddExp(RankData::GetById(2).TotalExp);  // Bronze 1 → Bronze 2

  const auto saved = PersistentUserData::ReadBuffer(folder.ReadFile(platform.Get().DataFolder() + "/SavedData.dat"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->totalExp, RankData::GetById(2).TotalExp);
  EXPECT_TRUE(platform.Get().TrackedEvents().empty());
  LogCapture log;
  NextTick();
  EXPECT_EQ(platform.Get().TrackedEvents().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a regular file"));
  UserDataManager::UnloadForTests();
}

}  // namespace
}  // namespace gf
