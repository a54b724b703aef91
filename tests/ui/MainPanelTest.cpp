/*
 * Drives the way from the main panel to a match through the state controller and its fade. The
 * scene has three groups: the fade with the transition controller, a menu with one wired start
 * button, and an empty match. Once the engine has booted, each state change is appended to a list;
 * the tests press the button or set the auto-start flag, step frames and compare that list and the
 * opacity of the cover.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScreenFade.h"
#include "engine/ui/Button.h"
#include "match/MatchSettings.h"
#include "ui/MainPanelUIController.h"

namespace gf {
namespace {

constexpr double k_FRAME = 1.0 / 60.0;

// A main scene whose menu group is a main panel with its start button.
class MainPanelTest : public ::testing::Test {
 protected:
  // The subscription comes after Boot, because the controller is created by the scene's build
  // function. The changes list therefore starts empty for each test.
  void SetUp() override {
    engine = std::make_unique<Engine>();
    engine->AddScene(0, "Main", [] {
      StateController* controller = GameObject::Create("StateController")->AddComponent<StateController>();
      controller->m_commonUIObj = {MakeTemplate("Fade", [](GameObject& root) {
        root.AddComponent<ScreenFade>();
        root.AddComponent<StateTransitionEffectController>();
      })};
      controller->m_mainMenuObj = {MakeTemplate("Menu", [](GameObject& root) {
        Button* start = GameObject::Create("Start", &root.GetTransform())->AddComponent<Button>();
        root.AddComponent<MainPanelUIController>()->m_startButton = start;
      })};
      controller->m_gameplayObj = {MakeTemplate("Match", [](GameObject&) {})};
    });
    engine->Boot();
    sub = StateController::Current()->OnStateChanged().Subscribe([this](const State& s) { changes.push_back(s); });
  }
  // The subscription ends before the engine, as its callback writes into this fixture. The
  // auto-start flag is shared by the whole process and would otherwise leak into the next test.
  void TearDown() override {
    sub.Dispose();
    engine.reset();
    MatchSettings::Current().autoStart = false;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(k_FRAME);
  }
  // Looked up on each call, since a transition to the menu can replace the panel.
  Button* StartButton() { return FindObjectOfType<MainPanelUIController>()->m_startButton.Get(); }

  std::unique_ptr<Engine> engine;
  std::vector<State> changes;
  Subscription sub;
};

TEST_F(MainPanelTest, StartFadesOutStartsOneMatchAndFadesIn) {
  Frames(1);
  Button* start = StartButton();
  start->Click();
  Frames(10);
  start->Click();  // during the fade: ignored
  EXPECT_TRUE(changes.empty());
  Frames(25);
  EXPECT_EQ(changes, std::vector<State>{State::GAMEPLAY});
  ScreenFade* cover = FindObjectOfType<ScreenFade>();
  // The state changed within these 35 frames, about 0.58 s, and the cover is still more than half
  // opaque, so the swap happens out of sight.
  EXPECT_GT(cover->Opacity(), 0.5f);
  Frames(40);
  EXPECT_EQ(cover->Opacity(), 0.0f);
  // Checked again after the fade in, to show that the second click was dropped and not held back
  // for later.
  EXPECT_EQ(changes, std::vector<State>{State::GAMEPLAY});
}

TEST_F(MainPanelTest, AutoStartPressesTheButtonOnce) {
  // Set before the transition, because the panel built at boot came up without the flag.
  MatchSettings::Current().autoStart = true;
  StateController::TransitionTo(State::MAIN_MENU, true);  // a fresh panel sees the flag
  // Drops the change to the main menu made just above, so that only the automatic start is
  // counted.
  changes.clear();
  Frames(90);
  EXPECT_EQ(changes, std::vector<State>{State::GAMEPLAY});
  EXPECT_FALSE(MatchSettings::Current().autoStart);
}

}  // namespace
}  // namespace gf
