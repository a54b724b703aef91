// The rank display, the rank-up popup, the rank list and the record popup, on the popups of the
// common group and a rank display of the main menu's layout, with a fresh profile in a temp folder.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/testing/UiDriver.h"
#include "app/MainMenuController.h"
#include "assets/MatchModels.h"
#include "match/GamePlayCameraController.h"
#include "ui/TutorialLink.h"
#include "ui/TutorialPopupLayout.h"
#include "profile/UserTempData.h"
#include "storage/DataFolder.h"
#include "storage/UserDataManager.h"
#include "ui/rank/RankDisplayLayout.h"
#include "ui/rank/RankListRows.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/RankUIController.h"
#include "ui/rank/RankUpPopupUIController.h"
#include "StorageTestUtil.h"

namespace gf {
namespace {

// Drives the rank screens through a real engine on a fresh profile. A test calls Boot with a
// starting experience, changes the profile or opens a popup, runs frames, and then reads texts,
// rects and shown states through the driver. Animation times are counted in frames, sixty to the
// second. Boot has to come before any use of `ui` or `display`, which are null until then.
class RankScreensTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The driver was made from a reference to the engine, so it goes first.
    ui.reset();
    engine.reset();
  }
  // Boots the popups and a menu's rank display at `totalExp`.
  void Boot(int totalExp) {
    // Set before the engine and its scene exist, so the display comes up already at this rank
    // instead of playing a climb to it.
    Profile().TotalExp.SetValue(totalExp);
    engine = std::make_unique<Engine>();
    engine->AddScene(0, "Main", [] {
      Instantiate(RankPopupsTemplate());
      AddMenuRankDisplay(*GameObject::Create("MainPanel"));
    });
    engine->Boot();
    ui = std::make_unique<UiDriver>(*engine);
    ui->Frames(1);
    UserTempDataManager::GetUserTempData().rankUpQueue.clear();  // what the set-up's climb queued
    display = RankUIController::Current();
    ASSERT_NE(display, nullptr);
  }
  UserData& Profile() { return UserDataManager::GetUserData(); }

  test::TempDataFolder folder;  // before the engine: it outlives it
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiDriver> ui;
  // Not owned: it belongs to the scene and is good only while the engine lives.
  RankUIController* display = nullptr;
};

TEST_F(RankScreensTest, GaugeStartsAfterTheStarsFlightAndRunsOneSecond) {
  Boot(0);
  EXPECT_EQ(ui->TextOf("RankDisplay/ExpText"), "0/80");
  // 40 stays short of the 80 that the first rank needs, so the gauge moves but the rank must not.
  Profile().TotalExp.SetValue(40);
  std::vector<std::string> texts;
  for (int f = 0; f < 120; ++f) {
    ui->Frames(1);
    texts.push_back(ui->TextOf("RankDisplay/ExpText"));
  }
  // 0.7 s (42 frames) without a change, then a steady climb that ends at 1.7 s.
  int firstMove = -1, last = -1;
  // Both indices keep -1 if their text never turns up, and -1/60 then fails the checks below. With
  // 60 frames to the second, index 42 is 0.7 s and index 102 is 1.7 s; the tolerance is three
  // frames.
  for (int f = 0; f < 120; ++f) {
    if (firstMove < 0 && texts[f] != "0/80") firstMove = f;
    if (last < 0 && texts[f] == "40/80") last = f;
  }
  EXPECT_NEAR(firstMove / 60.0, 0.7, 3.0 / 60.0);
  EXPECT_NEAR(last / 60.0, 1.7, 3.0 / 60.0);
  EXPECT_EQ(display->CurrentRank().ID, 1) << "no rank change";
}

TEST_F(RankScreensTest, TwoRanksCrossedChangeTheIconTwiceAndThePopupSlidesTwoCards) {
  Boot(0);
  std::vector<int> icons{display->CurrentRank().ID};
  Profile().TotalExp.SetValue(200);  // Bronze 1 -> Bronze 3, past 80 and 160
  // Sampling after every frame catches the rank in between; a look at the end alone would see 3
  // and miss 2.
  for (int f = 0; f < 150; ++f) {
    ui->Frames(1);
    if (display->CurrentRank().ID != icons.back()) icons.push_back(display->CurrentRank().ID);
  }
  EXPECT_EQ(icons, (std::vector<int>{1, 2, 3}));
  // The text counts within the current rank: 200 - 160 = 40, out of the 160 that Bronze 3 takes.
  EXPECT_EQ(ui->TextOf("RankDisplay/ExpText"), "40/160");

  RankUpPopupUIController* popup = RankUpPopupUIController::Current();
  bool called = false;
  // Boot emptied the queue, so the popup has just this climb to show.
  popup->Open([&] { called = true; });
  ui->Frames(2);
  EXPECT_TRUE(ui->IsShown("RankUpPopup"));
  // Bounds both waits, so an animation that never starts or never ends fails the checks instead of
  // hanging the test. The wait for the start gives up after 60 frames; the wait for the end goes
  // on with the same count up to 600. Frames run between the clicks are not counted.
  int frames = 0;
  while (!popup->IsAnimating() && frames++ < 60) ui->Frames(1);
  // Clicks while the cards slide and the reached rank pops in are dropped.
  for (int i = 0; i < 10 && popup->IsAnimating(); ++i) {
    // Had one of these clicks been taken, the popup would be closed and `called` set by the checks
    // after the loop.
    ui->Click("RankUpPopup/Window/CloseButton");
    ui->Frames(5);
  }
  while (popup->IsAnimating() && frames++ < 600) ui->Frames(1);
  EXPECT_TRUE(ui->IsShown("RankUpPopup"));
  EXPECT_FALSE(called);
  EXPECT_EQ(popup->ShownCards(), (std::vector<int>{1, 2, 3})) << "two slides, then the rank reached";
  EXPECT_EQ(ui->TextOf("RankUpPopup/Window/CardArea/RankCard/RankText"), "Bronze Rank 3");
  ui->Click("RankUpPopup/Window/CloseButton");
  ui->Frames(20);
  EXPECT_TRUE(called);
  EXPECT_FALSE(ui->IsShown("RankUpPopup"));

  bool again = false;
  popup->Open([&] { again = true; });
  // Checked with no frame in between, so the action has to run inside Open itself.
  EXPECT_TRUE(again) << "an empty queue runs the action at once";
}

// At the top of the saved range: the gauge of the last reachable over-rank comes to rest on the
// exact experience, and a match's experience on top neither wraps nor lowers the rank.
TEST_F(RankScreensTest, TheGaugeAtTheTopOfTheRangeShowsTheExactExperience) {
  Boot(INT32_MAX - 40);
  // `top.TotalExp` is where the highest reachable rank begins, so the gauge text is the total less
  // that start. Floats this close to INT32_MAX lie 128 apart, so a gauge resting on a float value
  // would miss the exact text.
  const RankData top = RankData::GetByTotalExp(INT32_MAX);
  EXPECT_EQ(display->CurrentRank(), top);
  EXPECT_EQ(ui->TextOf("RankDisplay/ExpText"), std::to_string(INT32_MAX - 40 - top.TotalExp) + "/2400");
  // 80 is 40 more than the range has left: the total must stop at INT32_MAX, and the gauge ends 40
  // higher, not 80.
  Profile().AddExp(80);
  // 2.5 s, longer than the 1.7 s that the stars and the gauge take.
  ui->Frames(150);
  EXPECT_EQ(Profile().TotalExp.Value(), INT32_MAX);
  EXPECT_EQ(display->CurrentRank(), top);
  EXPECT_EQ(ui->TextOf("RankDisplay/ExpText"), std::to_string(INT32_MAX - top.TotalExp) + "/2400");
}

TEST_F(RankScreensTest, AResetDropsTheIconAtOnceWithoutStars) {
  Boot(2560);  // Gold 2
  EXPECT_EQ(display->CurrentRank().ID, 12);
  UserDataManager::ResetExp();
  // No frame has run since the reset, so the display must drop the rank while the value is being
  // changed.
  EXPECT_EQ(display->CurrentRank().ID, 1);
  EXPECT_EQ(display->LiveStars(), 0);
  EXPECT_TRUE(UserTempDataManager::GetUserTempData().rankUpQueue.empty());
  // 50 frames outlast the 0.7 s flight of the stars, so stars that started late would show up in
  // the second count.
  ui->Frames(50);
  EXPECT_EQ(ui->TextOf("RankDisplay/ExpText"), "0/80");
  EXPECT_EQ(display->LiveStars(), 0);
}

// The child of `object` named `name`, or null.
GameObject* Child(const GameObject& object, const std::string& name) {
  // Looks at direct children only and takes the first match. Inactive children are found too,
  // which the lock checks need: the lock of a reached rank is there but switched off.
  const Transform& t = object.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (t.GetChild(i)->GetGameObject().Name() == name) return &t.GetChild(i)->GetGameObject();
  return nullptr;
}

TEST_F(RankScreensTest, RankListLocksTheRanksAheadHighlightsTheOwnAndScrollsToIt) {
  Boot(2160);  // Gold 1, ID 11
  RankListPopupUIController* list = RankListPopupUIController::Current();
  int closed = 0;
  list->SetCloseAction([&] { ++closed; });
  list->Open();
  ui->Frames(30);
  EXPECT_TRUE(ui->IsShown("RankListPopup"));
  auto* view = FindObjectOfType<CommonRankScrollViewController>();
  // Rows follow the rank IDs from 1, so the row at index i holds ID i + 1: index 2 is Bronze 3 and
  // index 30 is the last rank.
  ASSERT_EQ(view->Rows().size(), 31u) << "one row per table rank, no over-ranks";
  for (const CommonRankUIController* row : view->Rows()) {
    const int id = row->Rank().ID;
    const GameObject* lock = Child(row->GetGameObject(), "LockPanel");
    ASSERT_NE(lock, nullptr);
    // The own rank, 11, counts as reached: locks begin at 12.
    EXPECT_EQ(lock->ActiveSelf(), id > 11) << id;
    const Color panel = row->GetGameObject().GetComponent<Image>()->m_color;
    EXPECT_EQ(panel, id == 11 ? CommonRankUIController::k_TARGRT_PANEL_COLOR : CommonRankUIController::k_DEFAULT_PANEL_COLOR) << id;
  }
  // Rewards: the skin whose mission needs exactly this rank.
  EXPECT_EQ(view->Rows()[2]->SkinId(), 2);   // Bronze 3
  EXPECT_EQ(view->Rows()[3]->SkinId(), 0);   // Bronze 4: none
  EXPECT_EQ(view->Rows()[30]->SkinId(), 13); // Legend 1
  // Scrolled by the formula for ID 11 of 31 rows in a view of 1160 over rows of 212.
  const float a = 1160.0f, b = 212.0f * 31.0f;
  // With a / b = 1160 / 6572 = 0.1765 this gives (0.3710 - 0.0883) / 0.8235 = 0.3433 from the top.
  // The clamp matters near the ends, where the middle of the view cannot reach the row. The scroll
  // position counts from 1 at the top to 0 at the bottom, so the test expects 1 - 0.3433 = 0.6567.
  const float expected = std::clamp((11.5f / 31.0f - 0.5f * a / b) / (1.0f - a / b), 0.0f, 1.0f);
  ScrollRect* scroll = FindObjectOfType<ScrollRect>();
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f - expected, 1e-4f);
  ui->Click("RankListPopup/Window/BackButton");
  ui->Frames(20);
  // A second press, 20 frames after the first: `closed` would reach 2 if it ran the action again.
  ui->Click("RankListPopup/Window/BackButton");
  EXPECT_FALSE(ui->IsShown("RankListPopup"));
  EXPECT_EQ(closed, 1) << "the close action runs once";
}

// Where a list row's reward model lands on the screen: the box of its vertices as the rank list's
// overlay draws them, around the centre of the node it stands on.
Rect ModelScreenRect(const GameObject& model) {
  // The model's direct parent must carry a RectTransform; its screen and world sizes give the
  // pixels per unit on each axis.
  const RectTransform* anchor = model.GetTransform().Parent()->GetGameObject().GetComponent<RectTransform>();
  const glm::vec2 pixelsPerUnit = anchor->ScreenRect().size / anchor->WorldRect().size;
  const glm::mat4 toAnchor = anchor->GetTransform().WorldToLocal();
  // Starts inside out, so a model without vertices yields a negative size, which the caller's
  // check for a width above zero catches.
  glm::vec2 lo(1e9f), hi(-1e9f);
  std::vector<MeshRenderer*> renderers;
  model.GetComponentsInChildren(renderers);
  for (const MeshRenderer* r : renderers) {
    // Going through world space into the anchor's space cancels the anchor's own position, leaving
    // the model's offset from it. Dropping z afterwards projects the vertices flat, without
    // perspective.
    const glm::mat4 m = toAnchor * r->GetTransform().LocalToWorld();
    for (const auto& v : r->m_mesh->vertices) {
      const glm::vec2 p = anchor->ScreenRect().Center() + pixelsPerUnit * glm::vec2(m * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return Rect{lo, hi - lo};
}

bool Inside(const Rect& inner, const Rect& outer) {
  // Shared edges count as inside.
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.Max().x <= outer.Max().x && inner.Max().y <= outer.Max().y;
}

bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so boxes that merely touch do not overlap.
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

// A fresh player's list: every rank ahead is locked, and the lock's label and the reward model
// each keep their own place in the row, upright, in landscape and on tall phones.
TEST_F(RankScreensTest, TheLockOfARowStandsClearOfItsRewardModel) {
  // Comes before Boot, which builds the popups that show these models.
  RegisterMatchAssets();  // the reward models
  Boot(0);
  RankListPopupUIController::Current()->Open();
  ui->Frames(30);
  auto* view = FindObjectOfType<CommonRankScrollViewController>();
  ASSERT_NE(view, nullptr);
  for (ScreenSize screen : {ScreenSize{540, 960}, ScreenSize{960, 540}, ScreenSize{1080, 2340}, ScreenSize{2340, 1080}}) {
    // The list stays open while the screen changes; the frame after it lays the rows out again
    // before they are measured.
    static_cast<HeadlessBackend&>(engine->GetBackend()).SetScreen(screen);
    ui->Frames(1);
    int checked = 0;
    for (const CommonRankUIController* row : view->Rows()) {
      const GameObject* lock = Child(row->GetGameObject(), "LockPanel");
      ASSERT_NE(lock, nullptr);
      if (!lock->ActiveSelf()) continue;
      std::vector<Text*> labels;
      lock->GetComponentsInChildren(labels);
      ASSERT_EQ(labels.size(), 1u);
      ASSERT_EQ(labels[0]->m_text, "ＬＯＣＫ");
      const Rect rowRect = row->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
      const Rect label = labels[0]->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
      EXPECT_TRUE(Inside(label, rowRect)) << row->Rank().ID << " at " << screen.width;
      const GameObject* model = row->SkinModel();
      // A rank without a reward has no model; its label has already been checked against the row.
      if (!model) continue;
      const Rect skin = ModelScreenRect(*model);
      ASSERT_GT(skin.size.x, 0.0f);
      EXPECT_TRUE(Inside(skin, rowRect)) << row->Rank().ID << " at " << screen.width;
      EXPECT_FALSE(Overlap(label, skin)) << row->Rank().ID << " at " << screen.width;
      ++checked;
    }
    // Counted afresh for every screen size, so the overlap check cannot pass by finding no models
    // to look at.
    EXPECT_GE(checked, 5) << "the locked rows with a reward model";
  }
}

TEST_F(RankScreensTest, AListThatFitsItsViewDoesNotScroll) {
  Boot(21600);
  // The popup is still closed, so the search has to include inactive objects.
  auto* view = FindObjectOfType<CommonRankScrollViewController>(true);
  ScrollRect* scroll = FindObjectOfType<ScrollRect>(true);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(scroll, nullptr);
  // Makes the view 6582 high over 6572 of rows, before Open does its scrolling. The scroll formula
  // would divide by 1 - 6582 / 6572, which is slightly negative, so this case needs its own
  // handling.
  scroll->GetGameObject().GetComponent<RectTransform>()->m_layout.sizeDelta.y = 212.0f * 31.0f + 10.0f;
  RankListPopupUIController::Current()->Open();
  ui->Frames(30);
  RectTransform* content = scroll->m_content.Get();
  EXPECT_EQ(content->m_layout.anchoredPosition.y, 0.0f) << "the top row at the top";
  // 31 is the last row, the one that would pull a longer list furthest from its top.
  view->SetScroll(31);
  ui->Frames(1);
  EXPECT_EQ(content->m_layout.anchoredPosition.y, 0.0f);
}

TEST_F(RankScreensTest, RecordPopupShowsTheFiguresWithTwoDecimals) {
  Boot(100);
  GameRecordData& record = Profile().GetGameRecordData();
  // One win in three matches with 2 + 0 + 3 = 5 kills: 1 / 3 gives 33.33% and 5 / 3 gives 1.67.
  // The 100 among the totals is the experience from Boot, which lies in Bronze 2.
  record.SetResultData(true, 2);
  record.SetResultData(false, 0);
  record.SetResultData(false, 3);
  GameRecordPopupUIController::Current()->Open();
  ui->Frames(30);
  EXPECT_EQ(ui->TextOf("GameRecordPopup/Window/TotalValues"), "Bronze Rank 2\n3\n1\n2\n33.33%\n100\n5\n1.67");
  EXPECT_EQ(ui->TextOf("GameRecordPopup/Window/RecentValues"), "1\n2\n33.33%\n5\n1.67");
  ui->Click("GameRecordPopup/Window/BackButton");
  ui->Frames(20);
  EXPECT_FALSE(ui->IsShown("GameRecordPopup"));
}

TEST_F(RankScreensTest, ArrivingInTheMenuShowsTheQueuedRankUps) {
  Boot(100);
  // Queued after Boot, which clears the queue, and before the menu controller is there to look at
  // it.
  UserTempDataManager::AddRankData(RankData::GetById(1));
  GameObject::Create("Menu")->AddComponent<MainMenuController>();
  ui->Frames(3);
  EXPECT_TRUE(ui->IsShown("RankUpPopup"));
}

TEST_F(RankScreensTest, AFirstMatchShowsTheRankListThenTheTutorialThenFliesIn) {
  Boot(0);
  Instantiate(TutorialPopupTemplate());
  // Boot builds the rank popups but not the tutorial, hence the extra template. Both it and this
  // flag are in place before the camera controller is added, since that starts the sequence.
  Profile().TutorialFirstView.SetValue(true);
  auto* camera = GameObject::Create("Camera")->AddComponent<GamePlayCameraController>();
  ui->Frames(30);
  EXPECT_TRUE(ui->IsShown("RankListPopup"));
  EXPECT_FALSE(ui->IsShown("TutorialRoot"));
  EXPECT_FALSE(camera->FlyInStarted());
  ui->Click("RankListPopup/Window/BackButton");
  ui->Frames(30);
  EXPECT_TRUE(ui->IsShown("TutorialRoot"));
  // Closing the rank list leads to the tutorial, not yet to the flight; the camera has to wait for
  // both popups.
  EXPECT_FALSE(camera->FlyInStarted());
  ui->Click("Tutorial/BackButton");
  ui->Frames(20);
  EXPECT_FALSE(ui->IsShown("TutorialRoot"));
  EXPECT_TRUE(camera->FlyInStarted());
  // Both flags end up cleared, so the next match would not show the two popups as a first view
  // again.
  EXPECT_FALSE(Profile().TutorialFirstView.Value());
  EXPECT_FALSE(Profile().RankListFirstView.Value());
}

}  // namespace
}  // namespace gf
