// The console's test buttons over the main menu's real screens: each shows what it queues at once.
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "debug/DebugUIController.h"
#include "engine/Resources.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/RankUpPopupUIController.h"

namespace gf::test {
namespace {

// `console` stays null until BuildWithConsole() has run, so each test here calls that first; `ui`,
// `popup` and `banner` come from the menu fixture.
class ConsoleMenuTest : public MenuScreensTest {
 protected:
  void BuildWithConsole() {
    BuildMenu();
    {
      BuildScope build;
      Instantiate(RankPopupsTemplate());
      console = GameObject::Create("DebugUIController")->AddComponent<DebugUIController>();
    }
    ui->Frames(2);
  }
  DebugUIController* console = nullptr;
};

// The choice is a list index and the skin ID is one higher, so choice 6 must show Character_07.
// Forty frames bring the banner to its shown position, where it still counts as animating.
TEST_F(ConsoleMenuTest, QueueBannerShowsTheBannerNow) {
  BuildWithConsole();
  console->SetSkinTestChoice(6);
  console->QueueSkinBanner();
  ui->Frames(40);
  EXPECT_TRUE(banner->IsAnimating());
  EXPECT_NEAR(banner->m_rectTransform->m_layout.anchoredPosition.x, banner->ShowPosX(), 1e-3f);
  ASSERT_NE(banner->SkinModel(), nullptr);
  EXPECT_EQ(banner->SkinModel()->Name(), "Character_07");
}

// Choice 2 queues skin 3 and choice 4 queues skin 5. The second arrives while the popup is open,
// so skin 3 must stay until the back button closes it; skin 5 then opens without another press.
TEST_F(ConsoleMenuTest, QueueNewSkinPopupOpensItNowAndAnOpenOneTakesTheNextInTurn) {
  BuildWithConsole();
  ASSERT_FALSE(ui->IsShown("SkinPopup"));
  console->SetSkinTestChoice(2);
  console->QueueSkinGot();
  ui->Frames(30);
  ASSERT_TRUE(ui->IsShown("SkinPopup"));
  EXPECT_EQ(popup->CurrentSkinId(), 3);
  console->SetSkinTestChoice(4);
  console->QueueSkinGot();
  ui->Frames(5);
  EXPECT_EQ(popup->CurrentSkinId(), 3) << "the open popup is not restarted";
  ASSERT_TRUE(ui->Click("SkinPopup/BackButton"));
  ui->Frames(30);
  ASSERT_TRUE(ui->IsShown("SkinPopup"));
  EXPECT_EQ(popup->CurrentSkinId(), 5);
}

TEST_F(ConsoleMenuTest, QueueRankUpsOpensTheRankUpPopupNow) {
  BuildWithConsole();
  RankUpPopupUIController* rankUp = RankUpPopupUIController::Current();
  ASSERT_NE(rankUp, nullptr);
  // Choices 0 and 2 stand for rank IDs 1 and 3. The popup shows the ranks it passes and the one it
  // reaches, hence three cards, and leaves the queue empty.
  console->SetRankTestFrom(0);
  console->SetRankTestTo(2);
  ASSERT_TRUE(console->RunRankUpTest());
  ui->Frames(300);
  EXPECT_EQ(rankUp->ShownCards(), (std::vector<int>{1, 2, 3})) << "Bronze 1 and 2 pass, Bronze 3 is reached";
  EXPECT_TRUE(UserTempDataManager::GetUserTempData().rankUpQueue.empty());
}

// While the rank-up popup shows its reached rank, a skin and then more ranks are queued: the ranks come next, then
// the skins, whatever order they were queued in.
TEST_F(ConsoleMenuTest, WhatIsQueuedWhileAPopupShowsOpensInTheArrivalOrder) {
  BuildWithConsole();
  console->SetRankTestFrom(0);
  console->SetRankTestTo(1);
  ASSERT_TRUE(console->RunRankUpTest());
  RankUpPopupUIController* rankUp = RankUpPopupUIController::Current();
  // At least five frames run before IsAnimating() is believed, because the popup may not have
  // started yet; 600 frames bound the wait.
  for (int f = 0; f < 600 && (f < 5 || rankUp->IsAnimating()); ++f) ui->Frames(1);
  ASSERT_TRUE(ui->IsShown("RankUpPopup"));
  ASSERT_FALSE(rankUp->IsAnimating()) << "the reached rank has popped in: what comes now waits";
  console->SetSkinTestChoice(2);
  console->QueueSkinGot();
  console->SetRankTestFrom(1);
  console->SetRankTestTo(3);
  ASSERT_TRUE(console->RunRankUpTest());
  ui->Frames(5);
  EXPECT_FALSE(ui->IsShown("SkinPopup")) << "nothing opens over the rank-up popup";
  // A failed ASSERT in here leaves only the lambda, so the checks after each call still run and
  // show which popup was open.
  auto closeRankUp = [&] {
    for (int f = 0; f < 600 && rankUp->IsAnimating(); ++f) ui->Frames(1);
    ASSERT_TRUE(ui->Click("RankUpPopup/Window/CloseButton"));
    ui->Frames(30);
  };
  closeRankUp();
  ASSERT_TRUE(ui->IsShown("RankUpPopup")) << "the ranks queued later come before the skin";
  EXPECT_FALSE(ui->IsShown("SkinPopup"));
  closeRankUp();
  EXPECT_FALSE(ui->IsShown("RankUpPopup"));
  ASSERT_TRUE(ui->IsShown("SkinPopup"));
  EXPECT_EQ(popup->CurrentSkinId(), 3);
}

}  // namespace
}  // namespace gf::test
