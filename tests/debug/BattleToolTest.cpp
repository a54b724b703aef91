// The console's battle tools on a headless match: each forces its outcome through the driver.
#include <gtest/gtest.h>

#include "ConsoleTestUtil.h"
#include "MatchTestUtil.h"

namespace gf::test {
namespace {

// Adds a console to the match fixture. The difficulty is a static and would carry over into later
// tests, so it is put back once the match is torn down.
class BattleToolTest : public MatchTest {
 protected:
  void TearDown() override {
    MatchTest::TearDown();
    GameFieldController::s_difficulty = 0;
  }
  DebugUIController* MakeConsole() {
    return GameObject::Create("DebugUIController")->AddComponent<DebugUIController>();
  }
  // As a member it exists before SetUp runs and lasts until after TearDown.
  TempDataFolder m_folder;
};

TEST_F(BattleToolTest, DoNothingWithoutADriver) {
  DebugUIController* console = MakeConsole();
  Frames(1);
  // With no match to act on, the tool reports false instead of failing.
  EXPECT_FALSE(console->RunBattleTool(DebugUIController::BattleTool::LOSE_STAGE_FALL));
}

struct LossCase {
  DebugUIController::BattleTool tool;
  PlayerDeadReason reason;
};

// Runs the same match once for each way of losing. The cases differ in the tool pressed and the
// reason that must be recorded.
class ForcedLoss : public BattleToolTest, public testing::WithParamInterface<LossCase> {};

TEST_P(ForcedLoss, PutsTheLocalPlayerOutForThatReason) {
  DebugUIController* console = MakeConsole();
  GameFieldController* driver = MakeDriver(k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(2);
  // The tool returns true once it has found a driver. The loss is read from the state a frame
  // later.
  ASSERT_TRUE(console->RunBattleTool(GetParam().tool));
  Frames(1);
  const PlayerState& local = driver->CurrentState()->m_playerStates[0];
  EXPECT_FALSE(local.m_active);
  EXPECT_EQ(local.m_deadReason, GetParam().reason);
  ASSERT_GE(driver->ResultDatas.Count(), 1);
  // Results are listed in the order participants go out, so the local player, out first, is entry
  // 0.
  EXPECT_EQ(driver->ResultDatas[0].PlayerIndex, 0);
}

using Tool = DebugUIController::BattleTool;
// Pairs each losing tool with its own reason, so a tool wired to the wrong loss shows up.
INSTANTIATE_TEST_SUITE_P(Reasons, ForcedLoss,
                         testing::Values(LossCase{Tool::LOSE_STAGE_FALL, PlayerDeadReason::STAGE_FALL},
                                         LossCase{Tool::LOSE_BULLET_HIT, PlayerDeadReason::BULLET_HIT},
                                         LossCase{Tool::LOSE_SPECIAL_HIT, PlayerDeadReason::SPECIAL_HIT},
                                         LossCase{Tool::LOSE_TIME_LIMIT, PlayerDeadReason::TIME_LIMIT}));

TEST_F(BattleToolTest, ForcedWinEndsTheMatchWithTheLocalPlayerFirst) {
  DebugUIController* console = MakeConsole();
  GameFieldController* driver = MakeDriver(k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(2);
  ASSERT_TRUE(console->RunBattleTool(Tool::WIN));
  Frames(2);
  EXPECT_TRUE(driver->IsOver());
  // The match is over when each participant has a result, so the forced win must have put the
  // others out as well.
  ASSERT_EQ(driver->ResultDatas.Count(), driver->PlayerNumber());
  // The winner is entered last: the first place is found at the end of the list, at PlayerNumber()
  // - 1, not at its front.
  EXPECT_EQ(driver->ResultDatas[driver->PlayerNumber() - 1].PlayerIndex, 0);
  EXPECT_EQ(driver->ResultDatas[driver->PlayerNumber() - 1].BattleRank, 1);
}

TEST_F(BattleToolTest, ItemToolsPutAnItemOnTheBoard) {
  DebugUIController* console = MakeConsole();
  GameFieldController* driver = MakeDriver(k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  Frames(2);
  // Counts active items of one type. An inactive entry may still hold a type, so the flag is
  // checked too.
  auto count = [&](ItemType type) {
    int n = 0;
    for (const ItemState& item : driver->CurrentState()->m_itemStates) n += item.m_active && item.m_type == type;
    return n;
  };
  // Counted beforehand because the board may already hold items. No frame runs between the two
  // counts, so the difference comes from the tools alone, which must act at once.
  const int specials = count(ItemType::SUPER_ATTACK), boosts = count(ItemType::BOOST);
  ASSERT_TRUE(console->RunBattleTool(Tool::POP_SPECIAL));
  ASSERT_TRUE(console->RunBattleTool(Tool::POP_BOOST));
  EXPECT_EQ(count(ItemType::SUPER_ATTACK), specials + 1);
  EXPECT_EQ(count(ItemType::BOOST), boosts + 1);
}

}  // namespace
}  // namespace gf::test
