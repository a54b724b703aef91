// Sharing a match as a link from the results screen, and opening one: a real match driver under a
// state controller whose gameplay group is that driver and whose results group is the real screen,
// on the headless backend (its platform's clipboard is a string the test reads), with the profile
// in a fresh data folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "StorageTestUtil.h"
#include "app/StateController.h"
#include "engine/platform/Platform.h"
#include "match/GamePlayCameraController.h"
#include "match/ReplayWatch.h"
#include "replay/ReplayLink.h"
#include "replay/ReplayTestUtil.h"
#include "sim/SimulationVersion.h"
#include "storage/UserDataManager.h"
#include "ui/rank/RankPopups.h"
#include "ui/results/ReplaySharing.h"
#include "ui/results/ResultsLayout.h"

namespace gf {
namespace {

class ReplayShareTest : public test::MatchTest {
 protected:
  void SetUp() override {
    test::MatchTest::SetUp();
    ui = std::make_unique<UiDriver>(*engine);
    m_user = test::MakeUser(test::k_EXP_12_PLAYERS_DIFFICULTY_4);
    MatchSettings::Current().localUserOverride = m_user.get();
    Platform::Current().SetClipboardText("");
    BuildScope scope;
    states = GameObject::Create("States")->AddComponent<StateController>();
    states->m_mainMenuObj = {MakeTemplate("Menu", [](GameObject&) {})};
    states->m_gameplayObj = {MakeTemplate("GameField", [this](GameObject& root) {
      TouchController* touch = root.AddComponent<TouchController>();
      root.AddComponent<GameFieldController>()->m_touchController = touch;
      if (withCamera) GameObject::Create("Camera", &root.GetTransform())->AddComponent<GamePlayCameraController>();
    })};
    // The first-match popups a player's first match shows (rank list, how to play).
    Instantiate(RankPopupsTemplate());
    tutorialSub = GamePlayCameraController::FirstTimePopupsWanted().Subscribe([this](const GamePlayCameraController::FirstTimePopups& r) {
      ++tutorials;
      if (r.onClosed) r.onClosed();
    });
    states->m_resultsObj = {ResultsGroupTemplate()};
  }
  void TearDown() override {
    tutorialSub.Dispose();
    SetShareAddress("");
    ui.reset();
    test::MatchTest::TearDown();
  }
  State Now() const { return states->GameState().Value(); }
  // A match played for `frames` frames, then the results screen over it until SHARE is up.
  GameFieldController* PlayToResults(int frames) {
    StateController::TransitionTo(State::GAMEPLAY, true);
    Frames(1);
    GameFieldController* driver = GameFieldController::Current();
    driver->StartGame();
    Frames(frames);
    StateController::TransitionTo(State::RESULTS);
    for (int n = 0; n < 400 && !ui->IsShown("ShareButton"); ++n) Frames(1);
    return driver;
  }

  test::TempDataFolder folder;  // before the engine's objects: it outlives them
  std::unique_ptr<UiDriver> ui;
  StateController* states = nullptr;
  bool withCamera = false;  // the gameplay group's camera, which asks for the first-match popups
  Subscription tutorialSub;
  int tutorials = 0;
};

TEST_F(ReplayShareTest, ShareCopiesTheMatchAsALinkOnTheDesktop) {
  GameFieldController* driver = PlayToResults(240);
  ASSERT_TRUE(ui->IsShown("ShareButton"));
  EXPECT_EQ(ui->TextOf("ShareButton"), "ＳＨＡＲＥ");
  const int stepAtTap = driver->CurrentState()->m_gameTime;
  ASSERT_TRUE(ui->Click("ShareButton"));
  const std::string link = Platform::Current().ClipboardText();
  ASSERT_EQ(link.rfind(std::string(k_DEFAULT_SHARE_ADDRESS) + "#gfr1.", 0), 0u) << link;
  EXPECT_EQ(ui->TextOf("ShareButton"), "ＣＯＰＩＥＤ") << "the clipboard is silent";
  const MatchRecordFile::Decoded opened = ReplayLink::Open(link);
  ASSERT_TRUE(opened.record) << opened.error;
  EXPECT_EQ(opened.record->seed, driver->MatchSeed());
  EXPECT_EQ(opened.record->board, driver->BoardNumber());
  ASSERT_EQ(opened.record->PlayerCount(), driver->PlayerNumber());
  EXPECT_EQ(opened.record->participants[0].name, m_user->GetName());
  EXPECT_GE(opened.record->LastStep(), stepAtTap - 2);
  EXPECT_LE(opened.record->LastStep(), driver->CurrentState()->m_gameTime);
  EXPECT_EQ(Now(), State::RESULTS) << "SHARE leaves the screen as it is";

  // Another address for the links, as --share-address sets it.
  SetShareAddress("https://games.example.org/gridfire/?from=desktop");
  ASSERT_TRUE(ui->Click("ShareButton"));
  EXPECT_EQ(Platform::Current().ClipboardText().rfind("https://games.example.org/gridfire/?from=desktop#gfr1.", 0), 0u);
}

TEST_F(ReplayShareTest, AMatchTheConsoleChangedHasNoShareButton) {
  StateController::TransitionTo(State::GAMEPLAY, true);
  Frames(1);
  GameFieldController::Current()->StartGame();
  Frames(60);
  GameFieldController::Current()->DebugPopBoostItem();
  Frames(60);
  StateController::TransitionTo(State::RESULTS);
  Frames(300);
  ASSERT_TRUE(ui->IsShown("RetryButton") || ui->Find("ShareButton"));
  EXPECT_FALSE(ui->IsShown("ShareButton"));
  EXPECT_EQ(CurrentMatchLink(), "");
}

// A fresh profile, as a friend's who opens the link before playing at all: the replay shows no
// first-match popups either, and their flags stay set for the first match played.
TEST_F(ReplayShareTest, ALinkPlaysAtOnceAndLeavesTheProfileAsItWas) {
  ASSERT_TRUE(UserDataManager::GetUserData().RankListFirstView.Value());  // the profile on disk
  ASSERT_TRUE(UserDataManager::GetUserData().TutorialFirstView.Value());
  const std::vector<uint8_t> saved = folder.Saved();
  ASSERT_FALSE(saved.empty());
  const std::string profile = UserDataManager::GetUserData().ToString();
  MatchRecord record = test::RecordHeadless(41, 2, 6, 1, 900);
  record.simulationVersion = k_SIMULATION_VERSION;
  ASSERT_GE(record.checkpoints.size(), 3u) << "a match of a few checkpoints";
  const std::string link = ReplayLink::LinkOf("https://x/", record);

  withCamera = true;
  // A bad link: why, and nothing starts.
  EXPECT_NE(WatchReplayLink("https://x/#gfr1.AAAA").find("damaged"), std::string::npos);
  Frames(1);
  EXPECT_EQ(Now(), State::MAIN_MENU);
  EXPECT_FALSE(MatchSettings::Current().playback);

  ASSERT_EQ(WatchReplayLink(link), "");
  Frames(1);
  ASSERT_EQ(Now(), State::GAMEPLAY);
  GameFieldController* driver = GameFieldController::Current();
  ASSERT_TRUE(driver && driver->PlaysBack());
  EXPECT_EQ(driver->m_userInfos[0]->GetName(), record.participants[0].name);
  driver->StartGame();
  for (int n = 0; n < 3000 && driver->CurrentState()->m_gameTime < record.LastStep(); ++n) Frames(1);
  ASSERT_GE(driver->CurrentState()->m_gameTime, record.LastStep());
  MatchRecord again = driver->Record();
  again.checkpoints.resize(record.checkpoints.size() - 1);
  EXPECT_EQ(again.checkpoints, std::vector(record.checkpoints.begin(), record.checkpoints.end() - 1))
      << "the same match";
  EXPECT_FALSE(ui->IsShown("RankListPopup"));
  EXPECT_EQ(tutorials, 0);
  EXPECT_EQ(UserDataManager::GetUserData().ToString(), profile);
  EXPECT_EQ(folder.Saved(), saved);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/Replays"));
}

}  // namespace
}  // namespace gf
