// The skin panel, the new-skin popup and the banner, played through the interface: browsing,
// locked skins and bullets, select and close, arrival announcements and the use button.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "match/SkinController.h"
#include "engine/render/MeshRenderer.h"
#include "match/FieldObjectControllers.h"
#include "profile/SkinData.h"
#include "profile/UserData.h"
#include "ui/widgets/ScrollViewSnapController.h"
#include "MenuScreensFixture.h"

namespace gf::test {
namespace {

class SkinPanelTest : public MenuScreensTest {
 protected:
  // Returns nothing because ASSERT_TRUE needs a void function. A failure here leaves this helper
  // but not the test that called it.
  void Open() {
    ASSERT_TRUE(ui->Click("SkinButton"));
    ui->Frames(15);
  }
  UserData& User() { return UserDataManager::GetUserData(); }
  // The content moves left as the carousel goes on, so the cell at index i is centred at -i times
  // the cell width.
  float ContentX() const {
    return skins->m_snapController->GetGameObject().GetTransform().Find("Content")->GetGameObject().GetComponent<RectTransform>()->m_layout.anchoredPosition.x;
  }
};

TEST_F(SkinPanelTest, ALockedSkinShowsTheHintAndDisablesSelectUntilBrowsingBack) {
  // Ids start at 1 and indexes at 0, so locking id 3 locks Skin(2), two steps on from the start.
  // The ownership rule is set in the callback given to BuildMenu, before the panel is opened.
  BuildMenu([this] { skins->m_isOwned = [](int id) { return id != 3; }; });
  Open();
  EXPECT_TRUE(ui->IsShown("SkinPanelCanvas"));
  EXPECT_FALSE(ui->IsShown("MainPanelCanvas"));
  EXPECT_FALSE(ui->IsShown("ExplainSkinText1"));
  EXPECT_TRUE(ui->IsInteractable("SelectButton"));
  EXPECT_FALSE(ui->IsShown("PrevSkinButton")) << "nothing before the first skin";
  EXPECT_TRUE(skins->Skin(2)->IsDimmed());
  EXPECT_FALSE(skins->Skin(1)->IsDimmed());

  ui->Click("NextSkinButton");
  ui->Frames(20);
  ui->Click("NextSkinButton");
  ui->Frames(20);
  EXPECT_EQ(skins->SelectedIndex.Value(), 2);
  EXPECT_TRUE(ui->IsShown("ExplainSkinText1"));
  EXPECT_FALSE(ui->IsInteractable("SelectButton"));
  EXPECT_EQ(ui->TextOf("ExplainSkinText2"), SkinData::Table()[2].Description());
  // The button is disabled, so the click's result is left unchecked; the equipped id staying 1 and
  // the panel staying open are the proof.
  ui->Click("SelectButton");
  ui->Frames(5);
  EXPECT_EQ(User().SelectedSkinId.Value(), 1) << "a locked skin cannot be equipped";
  EXPECT_TRUE(ui->IsShown("SkinPanelCanvas"));

  ui->Click("PrevSkinButton");
  ui->Frames(20);
  EXPECT_EQ(skins->SelectedIndex.Value(), 1);
  EXPECT_FALSE(ui->IsShown("ExplainSkinText1"));
  EXPECT_TRUE(ui->IsInteractable("SelectButton"));
}

TEST_F(SkinPanelTest, TheLastSkinHidesNextAndMovingPastEitherEndChangesNothing) {
  BuildMenu();
  Open();
  EXPECT_FALSE(skins->MoveToPrev());
  // Fourteen steps from index 0 reach index 14, the last of 15 skins. No frames run between them,
  // so the index must change at once while the scrolling catches up in the 20 frames that follow.
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(skins->MoveToNext());
  EXPECT_FALSE(skins->MoveToNext());
  ui->Frames(20);
  EXPECT_EQ(skins->SelectedIndex.Value(), 14);
  EXPECT_FALSE(ui->IsShown("NextSkinButton"));
  EXPECT_TRUE(ui->IsShown("PrevSkinButton"));
  EXPECT_NEAR(ContentX(), -14 * skins->m_snapController->CellSizeX(), 0.5f);
}

TEST_F(SkinPanelTest, ClosingAfterBrowsingReturnsAtOnceToTheEquippedSkin) {
  BuildMenu();
  Open();
  const float restY = 330.0f;
  EXPECT_NEAR(skins->GetTransform().LocalPosition().y, 30.0f, 1e-3f) << "edit mode lifts the skin row";
  // The drag is 300 units on a 1080-wide layout, scaled to the real screen: at 540 pixels wide it
  // would be 150 pixels. Dragging left goes to the next skin.
  EXPECT_TRUE(ui->Drag("SkinCarousel", {-300.0f * ui->Screen().x / 1080.0f, 0.0f}, 12));
  ui->Frames(20);
  EXPECT_EQ(skins->SelectedIndex.Value(), 1) << "a drag browses too";
  ui->Click("NextSkinButton");
  ui->Frames(20);
  ASSERT_EQ(skins->SelectedIndex.Value(), 2);
  ui->Click("CloseButton");
  // No frame has run since the click, so both the index and the scroll position must be reset
  // inside the close itself. The lift of the skin row is given 10 frames to settle back.
  EXPECT_EQ(skins->SelectedIndex.Value(), 0);
  EXPECT_FLOAT_EQ(ContentX(), 0.0f) << "no animation back";
  EXPECT_FALSE(ui->IsShown("SkinPanelCanvas"));
  EXPECT_TRUE(ui->IsShown("MainPanelCanvas"));
  EXPECT_EQ(User().SelectedSkinId.Value(), 1);
  ui->Frames(10);
  EXPECT_NEAR(skins->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
  EXPECT_FALSE(skins->IsEditMode.Value());
  EXPECT_FALSE(skins->m_snapController->IsEnabledScroll.Value());
  (void)restY;
  // Out of edit mode only the equipped character is drawn.
  bool othersHidden = true;
  std::vector<MeshRenderer*> meshes;
  // Starts at 1 because index 0 is the equipped skin. Inactive children are included in the
  // search, and one mesh still enabled is enough to fail.
  for (int i = 1; i < skins->Count(); ++i) {
    meshes.clear();
    skins->Skin(i)->GetGameObject().GetComponentsInChildren(meshes, true);
    for (MeshRenderer* m : meshes) othersHidden = othersHidden && !m->Enabled();
  }
  EXPECT_TRUE(othersHidden);
}

TEST_F(SkinPanelTest, SelectEquipsTheBrowsedPairAndTheSaveFileKeepsIt) {
  BuildMenu();
  Open();
  ui->Click("NextSkinButton");
  ui->Frames(20);
  ui->Click("NextSkinButton");
  ui->Frames(20);
  ui->Click("NextSkinButton");
  ui->Frames(20);
  ui->Click("SelectButton");
  // Three steps from index 0 give index 3, which is id 4. No frame runs between the click and the
  // save data checks, so the save has to happen during the click.
  EXPECT_EQ(User().SelectedSkinId.Value(), 4);
  EXPECT_EQ(User().SelectedBulletId.Value(), 1);
  EXPECT_FALSE(ui->IsShown("SkinPanelCanvas"));
  EXPECT_EQ(UserDataManager::GetSaveData().selectedSkinID, 4) << "written to the save file at once";
  EXPECT_EQ(UserDataManager::GetSaveData().selectedBulletID, 1);
  // The next start reads the file again: the choice must survive it.
  UserDataManager::UnloadForTests();
  EXPECT_EQ(UserDataManager::GetUserData().SelectedSkinId.Value(), 4) << "kept across a restart";
}

TEST_F(SkinPanelTest, ModelsTurnSlowlyAndTheCentredCellIsInFront) {
  BuildMenu();
  Open();
  // The turning is done by the parent of the skin's own transform, so that is what is measured.
  Transform& holder = skins->Skin(0)->GetTransform().Parent()->GetGameObject().GetTransform();
  const glm::quat before = holder.LocalRotation();
  ui->Frames(60);
  // The inverse of the earlier rotation times the later one is the turn between them, whatever the
  // starting pose. Sixty frames are one second, so the angle is also the speed in degrees a
  // second.
  const float turned = glm::degrees(glm::angle(glm::inverse(before) * holder.LocalRotation()));
  EXPECT_NEAR(turned, 20.0f, 0.5f) << "20 degrees a second";
  EXPECT_NEAR(skins->Cell(0)->GetTransform().LocalPosition().z, 0.0f, 1e-3f);
  EXPECT_NEAR(skins->Cell(1)->GetTransform().LocalPosition().z, 600.0f, 1e-2f) << "0.7 out of focus";
}

TEST_F(SkinPanelTest, ALockedBulletTurnsItsTextRedAndDisablesSelect) {
  // The skin is left owned and just the bullets are locked, which shows that SELECT needs both
  // halves of the pair.
  BuildMenu([this] { bullets->m_isOwned = [](int) { return false; }; });
  Open();
  EXPECT_EQ(panel->m_explainBulletText->m_color, Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(ui->IsInteractable("SelectButton"));
  EXPECT_FALSE(ui->IsShown("ExplainSkinText1")) << "the skin itself is owned";
  ASSERT_NE(bullets->Bullet(0), nullptr);
  EXPECT_TRUE(bullets->Bullet(0)->IsDimmed()) << "the locked bullet is dimmed";
}

TEST_F(SkinPanelTest, BulletCellsReadTheirIdInTwoDigits) {
  BuildMenu([this] {
    // Filled before the menu is built, because the cells are made from these rows. The count of
    // exactly 12 shows that no others are added to them.
    for (int id = 1; id <= 12; ++id) bullets->m_rows.emplace_back(id, "Bullet " + std::to_string(id), "");
  });
  Open();
  EXPECT_EQ(bullets->Count(), 12);
  EXPECT_EQ(ui->TextOf("BulletCarousel/Content/Cell12/IdLabel"), "id:12");
  EXPECT_EQ(ui->TextOf("BulletCarousel/Content/Cell3/IdLabel"), "id:03");
  EXPECT_EQ(ui->TextOf("BulletCarousel/Content/Cell1/IdLabel"), "id:01");
}

class SkinPopupTest : public SkinPanelTest {};

TEST_F(SkinPopupTest, EachWaitingSkinGetsItsPopupInTurnAndUseEquipsAndMovesTheCarousel) {
  // Queued before the menu is built, and shown in the order they were added: 4, then 7.
  UserTempDataManager::AddSkinIdGot(4);
  UserTempDataManager::AddSkinIdGot(7);
  BuildMenu();
  ui->Frames(10);
  ASSERT_TRUE(ui->IsShown("SkinPopup"));
  EXPECT_EQ(popup->CurrentSkinId(), 4);
  ASSERT_NE(popup->Model(), nullptr);
  EXPECT_EQ(popup->Model()->GetComponent<SkinController>() != nullptr, true);
  ui->Frames(30);
  EXPECT_NEAR(popup->Model()->GetTransform().LocalScale().x, 1.0f, 1e-3f) << "0.3 -> 1 -> 1.1 -> 1";
  ui->Click("BackButton");
  ui->Frames(20);
  ASSERT_TRUE(ui->IsShown("SkinPopup")) << "the next one follows";
  EXPECT_EQ(popup->CurrentSkinId(), 7);
  EXPECT_EQ(UserDataManager::GetUserData().SelectedSkinId.Value(), 1) << "back equips nothing";
  ui->Frames(30);
  ui->Click("UseButton");
  EXPECT_EQ(UserDataManager::GetUserData().SelectedSkinId.Value(), 7);
  ui->Frames(20);
  EXPECT_FALSE(ui->IsShown("SkinPopup"));
  // Showing a skin uses up its entry, whether it was left with BACK or equipped with USE, so the
  // popups do not come again.
  EXPECT_TRUE(UserTempDataManager::GetUserTempData().skinIdsGot.empty());
  ui->Click("SkinButton");
  ui->Frames(15);
  // Id 7 is index 6. The selected index and the snapping scroll view keep their own positions, and
  // both have to follow an equip made outside the panel.
  EXPECT_EQ(skins->SelectedIndex.Value(), 6) << "the carousel shows the skin just equipped";
  EXPECT_EQ(skins->m_snapController->CellIndex(), 6);
}

TEST_F(SkinPopupTest, TheModelSpinsForHalfASecondThenStandsAsBefore) {
  UserTempDataManager::AddSkinIdGot(2);
  BuildMenu();
  ASSERT_NE(popup->Model(), nullptr);
  Transform& model = popup->Model()->GetTransform();
  EXPECT_LT(model.LocalScale().x, 0.5f) << "it grows from 0.3";
  const glm::quat rest(1.0f, 0.0f, 0.0f, 0.0f);  // as the template made it
  ui->Frames(4);
  // The dot product of two unit quaternions is the cosine of half the angle between them, so below
  // 0.99 means a turn of more than about 16 degrees. The absolute value is needed because a
  // quaternion and its negative are the same rotation.
  EXPECT_LT(std::abs(glm::dot(rest, model.LocalRotation())), 0.99f) << "spinning";
  // With the 4 frames before, this is 44 frames or about 0.73 s, past the end of the half-second
  // spin.
  ui->Frames(40);
  EXPECT_NEAR(std::abs(glm::dot(rest, model.LocalRotation())), 1.0f, 1e-5f) << "back as it stood";
  EXPECT_NEAR(model.LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(SkinPopupTest, NothingWaitingOpensNothing) {
  BuildMenu();
  ui->Frames(10);
  EXPECT_FALSE(ui->IsShown("SkinPopup"));
  int called = 0;
  // With nothing to show the callback must still run, once and before Open returns, or a caller
  // waiting for the popup to finish would be left hanging.
  popup->Open([&] { ++called; });
  EXPECT_EQ(called, 1);
}

TEST_F(SkinPopupTest, TheBannerSlidesInAndOutOnceForEachSkinGiven) {
  BuildMenu();
  const float hidden = banner->HidePosX(), shown = banner->ShowPosX();
  ASSERT_LT(hidden, shown);
  RectTransform* rect = banner->m_rectTransform.Get();
  EXPECT_FLOAT_EQ(rect->m_layout.anchoredPosition.x, hidden);
  // What a rank reward sends when it gives the player a skin.
  UserDataManager::GetUserData().OnSkinGot.OnNext(5);
  // Sent with no frame after the first, so the banner has to queue it rather than replace or drop
  // the one it is about to show.
  UserDataManager::GetUserData().OnSkinGot.OnNext(9);
  ui->Frames(45);
  EXPECT_NEAR(rect->m_layout.anchoredPosition.x, shown, 1e-3f);
  ASSERT_NE(banner->SkinModel(), nullptr);
  EXPECT_EQ(banner->SkinModel()->Name(), "Character_05");
  // 45 + 80 = 125 frames is just past the 2 s the first banner takes. The 125 after that bring the
  // total to 250 frames, about 4.2 s, enough for both.
  ui->Frames(80);  // 2 s after the start
  EXPECT_TRUE(banner->IsAnimating()) << "the second skin follows at once";
  EXPECT_EQ(banner->SkinModel()->Name(), "Character_09");
  ui->Frames(125);
  EXPECT_FALSE(banner->IsAnimating()) << "each skin is announced once";
  EXPECT_NEAR(rect->m_layout.anchoredPosition.x, hidden, 1e-3f);
}

// Every skin counts as owned, so equipping one (from the panel or the new-skin popup) records it
// in the profile but is no news to the player.
TEST_F(SkinPopupTest, EquippingAnnouncesNothing) {
  UserTempDataManager::AddSkinIdGot(6);
  BuildMenu();
  ui->Frames(40);
  ASSERT_TRUE(ui->IsShown("SkinPopup"));
  ui->Click("UseButton");
  ui->Frames(20);
  Open();
  // The popup equipped id 6, so the carousel opens at index 5; three steps lead to index 8, which
  // is id 9.
  for (int i = 0; i < 3; ++i) {
    ui->Click("NextSkinButton");
    ui->Frames(20);
  }
  ui->Click("SelectButton");
  EXPECT_TRUE(User().SkinIDs.Contains(6));
  EXPECT_TRUE(User().SkinIDs.Contains(9)) << "three on from the skin just equipped";
  // Checked frame by frame for a second, so an announcement fails the test at the frame it starts
  // and the message names it.
  for (int i = 0; i < 60; ++i) {
    ui->Frames(1);
    ASSERT_FALSE(banner->IsAnimating()) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(banner->m_rectTransform->m_layout.anchoredPosition.x, banner->HidePosX());
}

}  // namespace
}  // namespace gf::test
