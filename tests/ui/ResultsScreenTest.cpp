// The results screen over a stand-in match driver whose results the tests feed, with the rank
// popups of the common group and a fresh profile in a temp folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/ResourceFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/testing/UiDriver.h"
#include "match/GameFieldController.h"
#include "profile/UserTempData.h"
#include "services/SoundController.h"
#include "storage/DataFolder.h"
#include "storage/UserDataManager.h"
#include "ui/TutorialLink.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/RankUIController.h"
#include "ui/rank/RankUpPopupUIController.h"
#include "ui/results/ResultsLayout.h"
#include "ui/results/ResultsScreenUIController.h"
#include "StorageTestUtil.h"

namespace gf {
namespace {

// A match driver that runs no match: the screen reads only its participants and results.
class FieldStub : public GameFieldController {
 public:
  // The entries are null: the number of participants is what the tests set here, and names and
  // places come from Settle.
  void SetPlayers(int n) { m_userInfos.assign(static_cast<size_t>(n), nullptr); }
  // Adds one finished participant. Index 0 is the local player, named "Player", and any other
  // index becomes "Rival" plus its number. The tests call this in the order players go out, worst
  // place first.
  void Settle(int index, int place) {
    ResultDatas.Add(ResultData(index, place, 30, index == 0 ? "Player" : "Rival" + std::to_string(index), 1));
  }

 protected:
  // Registers the driver as the current one and does nothing more. With Update and OnDestroy
  // emptied as well, the base class's match code for these steps does not run.
  void Awake() override { RegisterInstance(); }
  void Update() override {}
  void OnDestroy() override {}
};

class ResultsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    engine->AddScene(0, "Main", [] { Instantiate(RankPopupsTemplate()); });
    engine->Boot();
    ui = std::make_unique<UiDriver>(*engine);
    ui->Frames(1);
    field = GameObject::Create("Field")->AddComponent<FieldStub>();
    // Plays the part of the tutorial page: it notes the page asked for and reports it closed at
    // once, so a screen waiting for that can go on. The callback may be empty, hence the check.
    tutorialSub = TutorialLink::Requests().Subscribe([this](const TutorialOpenRequest& r) {
      tutorialPages.push_back(r.index);
      if (r.onClosed) r.onClosed();
    });
  }
  // The subscription's callback captures this fixture, so it is dropped before anything else. The
  // driver refers to the engine and goes before it.
  void TearDown() override {
    tutorialSub.Dispose();
    ui.reset();
    engine.reset();
  }
  UserData& Profile() { return UserDataManager::GetUserData(); }
  // Results settled before this call are already there when the screen is built; those settled
  // later reach it while it is open. It runs one frame itself, which the delay test adds back to
  // its count.
  void OpenScreen() {
    screenRoot = Instantiate(ResultsGroupTemplate());
    ui->Frames(1);
    screen = FindObjectOfType<ResultsScreenUIController>();
  }
  // After this, screen and screenRoot still hold the old addresses and must not be used until
  // OpenScreen sets them again.
  void CloseScreen() {
    Destroy(screenRoot);
    ui->Frames(1);
  }
  // Frames until `done` or `limit` frames; the frames it took.
  template <typename F>
  int FramesUntil(F done, int limit = 900) {
    int n = 0;
    // The condition is tested before a frame is run, so one that already holds costs 0 frames. If
    // it never holds the result equals the limit, which is why callers check for less than 900 (15
    // s at 60 frames a second).
    while (!done() && n < limit) {
      ui->Frames(1);
      ++n;
    }
    return n;
  }
  std::string Place(int row) { return ui->TextOf("Row" + std::to_string(row) + "/Medal/Place"); }
  bool RowFilled(int row) { return ui->IsShown("Row" + std::to_string(row) + "/Medal"); }
  bool Completed() { return screen->ExpInitialEffectCompleted().Value(); }

  test::TempDataFolder folder;  // before the engine: it outlives it
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiDriver> ui;
  FieldStub* field = nullptr;
  GameObject* screenRoot = nullptr;
  ResultsScreenUIController* screen = nullptr;
  std::vector<int> tutorialPages;
  Subscription tutorialSub;
};

TEST_F(ResultsScreenTest, TwelvePlayersFiveRowsLocalPlayerFirstOut) {
  field->SetPlayers(12);
  // The local player goes out first in 12th place, beyond the five rows, so the last row is given
  // to them while rows 0 to 3 wait for places 1 to 4.
  field->Settle(0, 12);
  OpenScreen();
  EXPECT_EQ(Place(4), "12") << "the local player's row at once";
  EXPECT_EQ(ui->TextOf("Row4/Name"), "Player");
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(RowFilled(r)) << r;
  for (int place = 11; place >= 5; --place) field->Settle(13 - place, place);
  ui->Frames(1);
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(RowFilled(r)) << "places 5 to 11 never show";
  const int order[] = {3, 2, 1, 0};  // places 4, 3, 2, 1
  for (int i = 0; i < 4; ++i) {
    field->Settle(8 + i, 4 - i);
    ui->Frames(1);
    EXPECT_EQ(Place(order[i]), std::to_string(4 - i));
    // The rows above the one just filled must still be empty: after place 4 fills row 3, rows 0 to
    // 2 have no medal yet.
    for (int r = 0; r < order[i]; ++r) EXPECT_FALSE(RowFilled(r)) << "row " << r << " after place " << 4 - i;
  }
  EXPECT_EQ(Place(4), "12") << "rows never change";
}

TEST_F(ResultsScreenTest, TwelvePlayersFiveRowsLocalPlayerWins) {
  field->SetPlayers(12);
  // Everything is settled before the screen opens, so the rows have to be filled from results that
  // already exist. The own place is within the first five here, and the rows simply read 1 to 5.
  for (int place = 12; place >= 2; --place) field->Settle(13 - place, place);
  field->Settle(0, 1);
  OpenScreen();
  for (int r = 0; r < 5; ++r) EXPECT_EQ(Place(r), std::to_string(r + 1)) << r;
  EXPECT_EQ(ui->TextOf("Row0/Name"), "Player");
  EXPECT_TRUE(screen->IsWin());
}

TEST_F(ResultsScreenTest, ThreePlayersHideTheRowsBeyond) {
  field->SetPlayers(3);
  field->Settle(0, 3);
  OpenScreen();
  field->Settle(1, 2);
  field->Settle(2, 1);
  ui->Frames(1);
  EXPECT_FALSE(ui->IsShown("Row3"));
  EXPECT_FALSE(ui->IsShown("Row4"));
  EXPECT_EQ(Place(2), "3");
  EXPECT_EQ(Place(1), "2");
  EXPECT_EQ(Place(0), "1");
}

// The panel's delay after a win and after a loss; the amount shows with it, the stars 0.3 s later.
struct DelayCase {
  const char* name;
  int ownPlace;
  double delay;
};
class ResultsDelayTest : public ResultsScreenTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(ResultsDelayTest, PanelAmountAndStarsAppearOnTime) {
  field->SetPlayers(4);
  // For the win this settles places 4, 3 and 2 before the local player's 1st. For the loss the
  // loop does not run: the local player is 4th and the others have no result yet.
  for (int place = 4; place > GetParam().ownPlace; --place) field->Settle(place, place);
  field->Settle(0, GetParam().ownPlace);
  OpenScreen();
  EXPECT_EQ(ui->TextOf("Title"), GetParam().ownPlace == 1 ? "ＷＩＮ" : "ＬＯＳＥ．．．");
  // The added 1 is the frame OpenScreen ran. A win should take about 180 frames and a loss about
  // 150, with 2.5 frames of tolerance.
  const int panelFrames = FramesUntil([&] { return ui->IsShown("Panel"); }) + 1;
  EXPECT_NEAR(panelFrames / 60.0, GetParam().delay, 2.5 / 60.0);
  EXPECT_TRUE(ui->IsShown("ExpIcon"));
  EXPECT_EQ(ui->TextOf("ExpText"), GetParam().ownPlace == 1 ? "+80" : "+45");
  EXPECT_FALSE(ui->IsInteractable("RetryButton"));
  // Counted from the frame the panel appeared, not from the opening. The rank display may not
  // exist yet, so it is checked for null first.
  const int starFrames = FramesUntil([] { return RankUIController::Current() && RankUIController::Current()->LiveStars() > 0; });
  EXPECT_NEAR(starFrames / 60.0, ResultsScreenUIController::k_EXP_WAIT, 2.5 / 60.0);
  EXPECT_EQ(RankUIController::Current()->LiveStars(), 20);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultsDelayTest,
                         ::testing::Values(DelayCase{"Win", 1, 3.0}, DelayCase{"Loss", 4, 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsScreenTest, EveryThirdLossOpensTheHintPageAndAWinNever) {
  auto play = [&](int ownPlace) {
    // Without this the last match's results would still be in the driver when the next screen
    // opens.
    field->ResultDatas.Clear();
    field->SetPlayers(4);
    field->Settle(0, ownPlace);
    OpenScreen();
    // A rank-up on the way is closed as a player would, once it has settled.
    FramesUntil([&] {
      // The condition also acts: it closes a rank-up popup while waiting. It waits for the
      // animation to end because a click during it is dropped, and the award does not complete
      // until the popup is closed.
      if (ui->IsShown("RankUpPopup") && !RankUpPopupUIController::Current()->IsAnimating())
        ui->Click("RankUpPopup/Window/CloseButton");
      return Completed();
    });
    EXPECT_TRUE(Completed());
    CloseScreen();
  };
  // Losses 1 and 2 open nothing, the win between leaves the count alone, and loss 3 opens the
  // page. Three more losses bring the second one. That makes 2 + 1 + 1 + 3 = 7 matches, one of
  // them won.
  for (int i = 0; i < 2; ++i) play(4);
  EXPECT_TRUE(tutorialPages.empty());
  play(1);
  EXPECT_TRUE(tutorialPages.empty()) << "a win neither counts nor shows the page";
  play(4);
  EXPECT_EQ(tutorialPages, std::vector<int>{ResultsScreenUIController::k_TUTORIAL_HINT_PAGE});
  for (int i = 0; i < 3; ++i) play(4);
  EXPECT_EQ(tutorialPages.size(), 2u);
  EXPECT_EQ(Profile().GetGameRecordData().PlayCount(), 7);
  EXPECT_EQ(Profile().GetGameRecordData().WinCount(), 1);
}

TEST_F(ResultsScreenTest, ARankUpHoldsTheButtonsUntilItsPopupCloses) {
  // Starts just short of the next rank: the 80 for a win makes 70 + 80 = 150, which reaches rank
  // 2.
  Profile().TotalExp.SetValue(70);
  field->SetPlayers(4);
  field->Settle(0, 1);
  std::vector<RankData> ranked;
  Subscription sub = ResultsScreenUIController::RankedUp().Subscribe([&](const RankData& r) { ranked.push_back(r); });
  OpenScreen();
  ASSERT_LT(FramesUntil([] { return RankUpPopupUIController::Current()->IsAnimating(); }), 900) << "the popup opens";
  // The profile already holds the full award while the popup is still animating, so the total does
  // not depend on the popup being closed.
  EXPECT_EQ(Profile().TotalExp.Value(), 150);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].ID, 2);
  ui->Click("RankUpPopup/Window/CloseButton");  // during the animation: dropped
  ui->Frames(10);
  EXPECT_TRUE(ui->IsShown("RankUpPopup"));
  EXPECT_FALSE(ui->IsInteractable("RetryButton"));
  FramesUntil([] { return !RankUpPopupUIController::Current()->IsAnimating(); });
  EXPECT_FALSE(Completed());
  ui->Click("RankUpPopup/Window/CloseButton");
  ui->Frames(20);
  EXPECT_FALSE(ui->IsShown("RankUpPopup"));
  EXPECT_TRUE(Completed());
  EXPECT_TRUE(ui->IsInteractable("RetryButton"));
  EXPECT_TRUE(ui->IsInteractable("QuitButton"));
  // RankedUp outlives this test, while the callback writes to a local vector, so it must not stay
  // subscribed.
  sub.Dispose();
}

// Once the award is done RETRY and QUIT wear the colours they were built with (they wait hidden
// and greyed before that), and a tap on one plays the click once.
TEST_F(ResultsScreenTest, RetryAndQuitTakeTheirColoursAndClickOncePerTap) {
  ResourceFiles::AddRootsFromEnvironment();
  // The device is process-wide. It is installed before the sound controller is created, and at the
  // end the controller is destroyed and a frame run before the device is taken away again.
  AudioDevice::Install(std::make_unique<SilentAudioDevice>());
  SoundController* sound = GameObject::Create("Sound")->AddComponent<SoundController>();
  field->SetPlayers(4);
  field->Settle(0, 4);
  OpenScreen();
  EXPECT_LT(FramesUntil([&] { return Completed(); }), 900);
  ui->Frames(1);
  struct ButtonCase {
    const char* path;
    Color colour;
  };
  for (const ButtonCase& c : {ButtonCase{"RetryButton/Face", Color::Hex(0xFF8A3D)}, ButtonCase{"QuitButton/Face", Color::Hex(0x4FB3FF)}}) {
    GameObject* face = ui->Find(c.path);
    ASSERT_NE(face, nullptr) << c.path;
    EXPECT_EQ(face->GetComponent<Image>()->m_color, c.colour) << c.path;
  }
  auto clicks = [&] {
    int playing = 0;
    // Counts the sources playing the click at this moment, so a tap that started it twice would
    // give 2. A source may have no clip, which is checked before its name is read.
    for (AudioSource* s : sound->Sources())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == "Audio/SoundEffects/switch_01") ++playing;
    return playing;
  };
  EXPECT_EQ(clicks(), 0);
  ASSERT_TRUE(ui->Click("QuitButton"));
  EXPECT_EQ(clicks(), 1);
  Destroy(sound);
  ui->Frames(1);
  AudioDevice::Install(nullptr);
}

}  // namespace
}  // namespace gf
