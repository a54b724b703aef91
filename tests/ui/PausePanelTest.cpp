// The match's pause panel over a running driver, worked through the interface, and the screen's
// wake-lock wish that follows the match and its pause.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "app/StateController.h"
#include "engine/Backend.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/testing/UiDriver.h"
#include "sim/GameStateJson.h"
#include "ui/GameFieldHudLayout.h"
#include "ui/PausePanel.h"
#include "ui/ScreenAwake.h"

namespace gf {
namespace {

class PausePanelTest : public test::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    ui = std::make_unique<UiDriver>(*engine);
    {
      BuildScope scope;
      GameObject::Create("StateController")->AddComponent<StateController>();
    }
    StartMatch();
    StateController::TransitionTo(State::GAMEPLAY);
  }
  void TearDown() override {
    ui.reset();
    MatchTest::TearDown();
  }
  // A fresh driver with its HUD and pause panel (the one before, if any, goes first).
  void StartMatch() {
    if (root) Destroy(root);
    if (driver) Destroy(&driver->GetGameObject());
    ui->Frames(1);
    RandomUtils::Shared().SetSeed(7);
    m_engineRandom = SeededRandomSource(11);
    driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
    BuildScope scope;
    root = GameObject::Create("GamePlay");
    BuildGameFieldHud(*root);
    BuildPausePanel(*root);
  }
  int GameTime() const { return driver->CurrentState()->m_gameTime; }
  void Escape() {
    Input::OnKey(Key::Escape, true);
    ui->Frames(1);
    Input::OnKey(Key::Escape, false);
    ui->Frames(1);
  }
  // The state after the step of each of the next `frames` frames, by its game time.
  void Record(std::map<int, std::string>& trace, int frames) {
    for (int i = 0; i < frames; ++i) {
      const int before = GameTime();
      ui->Frames(1);
      if (GameTime() == before) continue;
      AppendStateLine(trace[GameTime()], *driver->CurrentState(), driver->LastInputs());
    }
  }

  std::unique_ptr<UiDriver> ui;
  GameFieldController* driver = nullptr;
  GameObject* root = nullptr;
};

TEST_F(PausePanelTest, WhilePausedNothingStepsAndTheTapsOfThePauseNeverShoot) {
  ui->Frames(1);
  driver->StartGame();
  ui->Frames(30);
  ASSERT_TRUE(ui->IsShown("PauseButton"));
  EXPECT_FALSE(ui->IsShown("PausePanel"));
  const int shotBefore = driver->CurrentState()->m_playerStates[0].m_lastShotTime;

  ASSERT_TRUE(ui->Click("PauseButton"));
  ASSERT_TRUE(ui->IsShown("PausePanel"));
  EXPECT_FALSE(ui->IsShown("PauseButton"));
  EXPECT_TRUE(driver->PlayerPaused());
  const int pausedAt = GameTime();
  const std::string clock = ui->TextOf("Timer");
  ui->Frames(300);
  EXPECT_EQ(GameTime(), pausedAt) << "a paused match took steps";
  EXPECT_EQ(ui->TextOf("Timer"), clock) << "the match clock ran on while paused";
  ui->ClickAt({540.0f, 1800.0f});  // the backdrop: no shot either
  ui->Frames(10);
  EXPECT_EQ(GameTime(), pausedAt);

  ASSERT_TRUE(ui->Click("ResumeButton"));
  EXPECT_FALSE(ui->IsShown("PausePanel"));
  EXPECT_TRUE(ui->IsShown("PauseButton"));
  ui->Frames(10);
  EXPECT_GE(GameTime(), pausedAt + 10);
  EXPECT_EQ(driver->CurrentState()->m_playerStates[0].m_lastShotTime, shotBefore)
      << "the press on PAUSE or RESUME reached the match as a tap";
}

// The search plays every side, so a run is a pure function of the seeds: a pause in the middle
// must leave the same steps as a run that never paused.
TEST_F(PausePanelTest, ResumingCarriesOnTheSameMatchAsARunWithoutAPause) {
  MatchSettings::Current().autoplay = true;
  std::map<int, std::string> straight, paused;
  StartMatch();
  ui->Frames(1);
  driver->StartGame();
  Record(straight, 400);

  StartMatch();
  ui->Frames(1);
  driver->StartGame();
  Record(paused, 150);
  ASSERT_TRUE(ui->Click("PauseButton"));
  ui->Frames(200);
  ASSERT_TRUE(ui->Click("ResumeButton"));
  Record(paused, 400);
  // The frames of the two clicks step unrecorded; every step seen in both runs must agree.
  int compared = 0;
  for (const auto& [time, line] : paused) {
    const auto same = straight.find(time);
    if (same == straight.end()) continue;
    ASSERT_EQ(line, same->second) << "game time " << time;
    ++compared;
  }
  EXPECT_GE(compared, 380);
}

// Out of sight (a hidden page, a minimized window) the backend is Suspended: the engine runs no
// frame, and the match comes back paused under the panel until the player resumes it.
TEST_F(PausePanelTest, AMatchOutOfSightComesBackPausedAndWaitsForThePlayer) {
  PauseMatchWhileSuspended(*engine);
  auto& backend = static_cast<HeadlessBackend&>(engine->GetBackend());
  ui->Frames(1);
  driver->StartGame();
  ui->Frames(30);
  ASSERT_FALSE(ui->IsShown("PausePanel"));
  const int awayAt = GameTime();
  const int frames = engine->FrameCount();
  const std::string clock = ui->TextOf("Timer");

  backend.SetSuspended(true);
  for (int i = 0; i < 120; ++i) EXPECT_FALSE(engine->RunFrame());
  EXPECT_EQ(engine->FrameCount(), frames) << "a frame ran out of sight";
  EXPECT_TRUE(driver->PlayerPaused());
  EXPECT_EQ(GameTime(), awayAt);

  backend.SetSuspended(false);
  ASSERT_TRUE(engine->RunFrame());
  EXPECT_DOUBLE_EQ(engine->FrameTime(), 1.0 / 60.0) << "back: one target frame, none of the time away";
  EXPECT_TRUE(ui->IsShown("PausePanel"));
  EXPECT_FALSE(ui->IsShown("PauseButton"));
  ui->Frames(300);
  EXPECT_EQ(GameTime(), awayAt) << "the match went on without the player";
  EXPECT_EQ(ui->TextOf("Timer"), clock);

  ASSERT_TRUE(ui->Click("ResumeButton"));
  EXPECT_FALSE(ui->IsShown("PausePanel"));
  ui->Frames(10);
  EXPECT_GE(GameTime(), awayAt + 10);

  // Out of sight on the results there is no match to pause, and nothing holds the results.
  StateController::TransitionTo(State::RESULTS);
  ui->Frames(1);
  backend.SetSuspended(true);
  EXPECT_FALSE(engine->RunFrame());
  backend.SetSuspended(false);
  ui->Frames(1);
  EXPECT_FALSE(ui->IsShown("PausePanel"));
  EXPECT_FALSE(driver->PlayerPaused());
}

TEST_F(PausePanelTest, EscapeTogglesThePauseInAMatchOnly) {
  ui->Frames(1);
  driver->StartGame();
  ui->Frames(5);
  EXPECT_TRUE(MatchIsPausable()) << "Escape must pause here, not quit";
  Escape();
  EXPECT_TRUE(ui->IsShown("PausePanel"));
  EXPECT_TRUE(driver->PlayerPaused());
  Escape();
  EXPECT_FALSE(ui->IsShown("PausePanel"));
  EXPECT_FALSE(driver->PlayerPaused());

  // Behind the results the match plays on, and there is nothing to pause.
  StateController::TransitionTo(State::RESULTS);
  ui->Frames(1);
  EXPECT_FALSE(MatchIsPausable());
  EXPECT_FALSE(ui->IsShown("PauseButton"));
  Escape();
  EXPECT_FALSE(ui->IsShown("PausePanel"));
  EXPECT_FALSE(driver->PlayerPaused());
}

TEST_F(PausePanelTest, QuitLeavesForTheMainMenu) {
  ui->Frames(1);
  driver->StartGame();
  ui->Frames(5);
  ASSERT_TRUE(ui->Click("PauseButton"));
  ASSERT_TRUE(ui->Click("QuitButton"));
  EXPECT_EQ(StateController::Current()->GameState().Value(), State::MAIN_MENU);
  ui->Frames(1);
  EXPECT_FALSE(ui->IsShown("PausePanel")) << "the panel must not hold a match that is gone";
  EXPECT_FALSE(driver->PlayerPaused());
}

TEST_F(PausePanelTest, TheScreenIsKeptOnWhileAMatchRunsUnpaused) {
  std::vector<bool> calls;
  FollowScreenAwake(*engine, [&calls](bool on) { calls.push_back(on); });
  StateController::TransitionTo(State::MAIN_MENU);
  ui->Frames(5);
  EXPECT_TRUE(calls.empty()) << "off is where it starts";

  const struct {
    const char* step;
    std::function<void()> act;
    bool awake;
  } steps[] = {
      {"a match", [] { StateController::TransitionTo(State::GAMEPLAY); }, true},
      {"paused", [this] { ASSERT_TRUE(ui->Click("PauseButton")); }, false},
      {"resumed", [this] { ASSERT_TRUE(ui->Click("ResumeButton")); }, true},
      {"results", [] { StateController::TransitionTo(State::RESULTS); }, false},
      {"the next match", [] { StateController::TransitionTo(State::GAMEPLAY); }, true},
      {"the menu", [] { StateController::TransitionTo(State::MAIN_MENU); }, false},
  };
  std::vector<bool> expected;
  for (const auto& s : steps) {
    s.act();
    ui->Frames(3);
    EXPECT_EQ(WantsScreenAwake(), s.awake) << s.step;
    expected.push_back(s.awake);
  }
  EXPECT_EQ(calls, expected) << "one call per change, none for a state that stays";
}

// The clock, the pause button and the panel's buttons stay clear of a notch and the home bar,
// upright and turned either way.
TEST_F(PausePanelTest, TheHudAndThePanelKeepInsideTheSafeArea) {
  ui->Frames(1);
  driver->StartGame();
  const struct {
    const char* name;
    ScreenSize screen;
    ScreenInsets insets;
  } cases[] = {
      {"notchUpright", {1080, 2340}, {0, 0, 130, 90}},
      {"notchLeft", {2340, 1080}, {130, 0, 0, 63}},
      {"notchRight", {2340, 1080}, {0, 130, 0, 63}},
  };
  for (const auto& c : cases) {
    static_cast<HeadlessBackend&>(engine->GetBackend()).SetScreen(c.screen);
    UiSystem::SetSafeArea(c.insets);
    ui->Frames(2);
    const Rect safe = UiSystem::SafeRect({c.screen.width, c.screen.height});
    auto expectInside = [&](const char* path) {
      ASSERT_TRUE(ui->IsShown(path)) << c.name << ": " << path;
      const Rect r = ui->ScreenRect(path);
      EXPECT_TRUE(safe.Contains(r.min) && safe.Contains(r.Max())) << c.name << ": " << path << " leaves the safe area";
    };
    expectInside("Timer");
    expectInside("PauseButton");
    ASSERT_TRUE(ui->Click("PauseButton"));
    expectInside("ResumeButton");
    expectInside("QuitButton");
    // The dim backdrop still covers the whole screen, notch included.
    const Rect backdrop = ui->ScreenRect("PausePanel/Backdrop");
    EXPECT_EQ(backdrop.min, glm::vec2(0.0f)) << c.name;
    EXPECT_EQ(backdrop.size, glm::vec2(c.screen.width, c.screen.height)) << c.name;
    ASSERT_TRUE(ui->Click("ResumeButton"));
  }
  UiSystem::SetSafeArea({});
}

}  // namespace
}  // namespace gf
