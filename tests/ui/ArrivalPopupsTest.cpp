// The arrival popups in their one order, through the interface: the main menu's rank-up and
// new-skin popups, a first match's rank list and tutorial, over the menu's real screens.
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "engine/Resources.h"
#include "match/GamePlayCameraController.h"
#include "profile/RankData.h"
#include "ui/ArrivalPopups.h"
#include "ui/TutorialPopupLayout.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/RankUpPopupUIController.h"

namespace gf::test {
namespace {

class ArrivalPopupsTest : public MenuScreensTest {
 protected:
  // The menu with the run's popups beside it; the arrival is announced at its first frame.
  void BuildMenuWithPopups() {
    BuildMenu([] {
      Instantiate(TutorialPopupTemplate());
      Instantiate(RankPopupsTemplate());
    });
  }
  // Steps until `done` holds; the frames it took, or `limit`.
  int FramesUntil(const std::function<bool()>& done, int limit = 900) {
    for (int f = 0; f < limit; ++f) {
      if (done()) return f;
      ui->Frames(1);
    }
    return limit;
  }
  // The rank-up popup refuses to close until its pop-in has ended.
  void CloseRankUpWhenItLets() {
    ASSERT_LT(FramesUntil([] { return !RankUpPopupUIController::Current()->IsAnimating(); }), 900);
    ui->Click("RankUpPopup/Window/CloseButton");
  }
  std::optional<ArrivalPopup> Showing() const { return ArrivalPopupQueue::Current()->Showing(); }
  UserData& User() { return UserDataManager::GetUserData(); }
};

TEST_F(ArrivalPopupsTest, InTheMenuTheRankUpsComeFirstThenEachNewSkin) {
  UserTempDataManager::AddSkinIdGot(4);
  UserTempDataManager::AddSkinIdGot(7);
  UserTempDataManager::AddRankData(RankData::GetById(1));
  BuildMenuWithPopups();
  ui->Frames(10);
  EXPECT_TRUE(ui->IsShown("RankUpPopup"));
  EXPECT_FALSE(ui->IsShown("SkinPopup")) << "the skins wait for the ranks";
  EXPECT_EQ(Showing(), ArrivalPopup::RankUps);
  CloseRankUpWhenItLets();
  ui->Frames(30);
  EXPECT_FALSE(ui->IsShown("RankUpPopup"));
  ASSERT_TRUE(ui->IsShown("SkinPopup"));
  EXPECT_EQ(popup->CurrentSkinId(), 4);
  EXPECT_EQ(Showing(), ArrivalPopup::NewSkins);
  ui->Click("SkinPopup/BackButton");
  ui->Frames(30);
  ASSERT_TRUE(ui->IsShown("SkinPopup"));
  EXPECT_EQ(popup->CurrentSkinId(), 7);
  ui->Click("SkinPopup/BackButton");
  ui->Frames(30);
  EXPECT_FALSE(ui->IsShown("SkinPopup"));
  EXPECT_EQ(Showing(), std::nullopt);
}

TEST_F(ArrivalPopupsTest, NothingWaitingInTheMenuShowsNothingAndLeavesTheFirstMatchFlags) {
  BuildMenuWithPopups();
  ui->Frames(10);
  for (const char* name : {"RankUpPopup", "SkinPopup", "RankListPopup", "TutorialRoot"}) EXPECT_FALSE(ui->IsShown(name)) << name;
  EXPECT_EQ(Showing(), std::nullopt);
  EXPECT_TRUE(User().RankListFirstView.Value());
  EXPECT_TRUE(User().TutorialFirstView.Value());
}

// The menu left while its new-skin popup was open: that popup never closes, and the first match's
// popups still come, and the camera still flies in.
TEST_F(ArrivalPopupsTest, APopupTornDownWhileOpenHoldsUpNothingAfterIt) {
  UserTempDataManager::AddSkinIdGot(4);
  BuildMenuWithPopups();
  ui->Frames(10);
  ASSERT_TRUE(ui->IsShown("SkinPopup"));
  Destroy(&menu->GetGameObject());
  ui->Frames(2);
  auto* camera = GameObject::Create("MatchCamera")->AddComponent<GamePlayCameraController>();
  ui->Frames(30);
  ASSERT_TRUE(ui->IsShown("RankListPopup"));
  ui->Click("RankListPopup/Window/BackButton");
  ui->Frames(30);
  ASSERT_TRUE(ui->IsShown("TutorialRoot"));
  EXPECT_FALSE(camera->FlyInStarted());
  ui->Click("Tutorial/BackButton");
  ui->Frames(30);
  EXPECT_TRUE(camera->FlyInStarted());
}

}  // namespace
}  // namespace gf::test
