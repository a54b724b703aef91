// The console's test buttons over the main menu's real screens: each shows what it queues at once.
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "debug/DebugUIController.h"
#include "engine/Resources.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/RankUpPopupUIController.h"

namespace gf::test {
namespace {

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
  RankUpPopupUIController* rankUp = RankUpPopupUIController::s_instance;
  ASSERT_NE(rankUp, nullptr);
  console->SetRankTestFrom(0);
  console->SetRankTestTo(2);
  ASSERT_TRUE(console->RunRankUpTest());
  ui->Frames(300);
  EXPECT_EQ(rankUp->ShownCards(), (std::vector<int>{1, 2, 3})) << "Bronze 1 and 2 pass, Bronze 3 is reached";
  EXPECT_TRUE(UserTempDataManager::GetUserTempData().rankUpQueue.empty());
}

}  // namespace
}  // namespace gf::test
