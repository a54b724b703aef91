// A game killed at any moment of a save never loses or damages its profile: a child process saves
// in a loop, the test kills it after a random few milliseconds, again and again, and checks each
// time that the file loads and holds a value the child had saved.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "core/Log.h"
#include "StorageTestUtil.h"

namespace gf {
namespace {

TEST(KillDuringSaveTest, NoKillLosesOrDamagesTheProfile) {
  test::TempDataFolder folder;
  std::mt19937 random(11);
  constexpr int k_kills = 120;
  int lastSeen = -1;
  int completedBeforeKill = 0;
  for (int kill = 0; kill < k_kills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Every value saved is larger than the one before, so the file must hold a value at least as
      // large as the one the last run started from.
      SetMinLogLevel(LogLevel::Error);
      UserData& user = UserDataManager::GetUserData();
      for (int exp = user.TotalExp.Value() + 1;; ++exp) user.TotalExp.SetValue(exp);
    }
    ::usleep(2000 + random() % 8000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    const auto saved = PersistentUserData::ReadBuffer(folder.Saved());
    if (!saved) {
      // Only possible before the very first save of all finished.
      ASSERT_EQ(lastSeen, -1) << "kill " << kill << " damaged the profile";
      continue;
    }
    ASSERT_GE(saved->totalExp, lastSeen) << "kill " << kill << " lost saved progress";
    if (saved->totalExp > lastSeen) ++completedBeforeKill;
    lastSeen = saved->totalExp;
  }
  EXPECT_TRUE(folder.BrokenFiles().empty());
  EXPECT_GT(completedBeforeKill, k_kills / 4);  // most runs got saves done before their kill
}

}  // namespace
}  // namespace gf
