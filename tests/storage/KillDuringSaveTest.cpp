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
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Every value saved is larger than the one before, so the file must hold a value at least as
      // large as the one the last run started from.
      SetMinLogLevel(LogLevel::Error);
      UserData& user = UserDataManager::GetUserData();
      const char loaded = 1;
      (void)!::write(ready[1], &loaded, 1);
      for (int exp = user.TotalExp.Value() + 1;; ++exp) user.TotalExp.SetValue(exp);
    }
    // Killed a random moment into its saving loop (the sanitizers' start-up is not part of it).
    char loaded = 0;
    ::close(ready[1]);
    ASSERT_EQ(::read(ready[0], &loaded, 1), 1);
    ::close(ready[0]);
    ::usleep(500 + random() % 4000);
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
  EXPECT_GT(completedBeforeKill, 0);  // some kills landed after saves of the loop, not only before them
}

}  // namespace
}  // namespace gf
