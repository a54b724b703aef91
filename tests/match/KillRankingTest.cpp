#include "match/KillRanking.h"

#include <gtest/gtest.h>

namespace gf {
namespace {

constexpr int A = 0, B = 1, C = 2, Dd = 3;

TEST(KillRanking, KillerClimbsPastFewerKillsOnly) {
  std::vector<int> kills{2, 1, 1, 0};
  std::vector<int> ranked{A, B, C, Dd};
  kills[C] = 2;
  KillRanking::MoveUp(ranked, C, kills);
  EXPECT_EQ(ranked, (std::vector<int>{A, C, B, Dd}));
  kills[C] = 3;
  KillRanking::MoveUp(ranked, C, kills);
  EXPECT_EQ(ranked, (std::vector<int>{C, A, B, Dd}));
}

TEST(KillRanking, LeaderStaysAndTiesKeepOrder) {
  std::vector<int> kills{1, 0, 0, 0};
  std::vector<int> ranked{A, B, C, Dd};
  KillRanking::MoveUp(ranked, A, kills);  // already first
  EXPECT_EQ(ranked, (std::vector<int>{A, B, C, Dd}));
  kills[Dd] = 1;  // ties with A: goes behind it, ahead of those without kills
  KillRanking::MoveUp(ranked, Dd, kills);
  EXPECT_EQ(ranked, (std::vector<int>{A, Dd, B, C}));
}

TEST(KillRanking, CrownsSkipTheEliminatedAndStopAtFewer) {
  const std::vector<int> kills{3, 3, 2, 3};
  const std::vector<int> ranked{A, B, Dd, C};
  auto none = [](int) { return false; };
  EXPECT_TRUE(KillRanking::Winning(ranked, kills, 0, none).empty());
  EXPECT_EQ(KillRanking::Winning(ranked, kills, 3, none), (std::vector<int>{A, B, Dd}));
  // B is out: skipped, the walk goes on past it.
  EXPECT_EQ(KillRanking::Winning(ranked, kills, 3, [](int p) { return p == B; }), (std::vector<int>{A, Dd}));
  // A living participant with fewer kills ends the walk even if a later one has enough.
  const std::vector<int> mixed{A, C, B};
  EXPECT_EQ(KillRanking::Winning(mixed, kills, 3, none), (std::vector<int>{A}));
}

}  // namespace
}  // namespace gf
