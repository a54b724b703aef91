/*
 * Tests the main menu's panel switching and the boot step's scene change on a real engine with two
 * registered scenes. Each test builds its objects by hand in scene 0 and advances time with
 * explicit engine steps. What must happen at set-up is checked before the first step, and what
 * belongs to a frame after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/MainMenuController.h"
#include "app/StateController.h"
#include "core/Log.h"
#include "engine/Engine.h"

namespace gf {
namespace {

using ::testing::ElementsAre;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddScene(0, "Empty", nullptr);
    engine.AddScene(1, "Main", nullptr);
    engine.Boot();
  }
  Engine engine;
};

// Main menu panels and popups ------------------------------------------------------------------

TEST_F(SceneTest, MainMenuShowsTheMainPanelAndAnnouncesItsArrival) {
  std::vector<std::string> opened;
  Subscription arrivals = MainMenuController::Arrived().Subscribe([&](const Unit&) { opened.push_back("arrived"); });

  GameObject* mainPanel = GameObject::Create("MainPanel");
  GameObject* skinPanel = GameObject::Create("SkinPanel");
  MainMenuController* menu;
  {
    // The menu's panels are assigned inside the scope, and the results of its set-up are checked
    // only after the scope has closed.
    BuildScope scope;
    menu = GameObject::Create("MainMenu")->AddComponent<MainMenuController>();
    menu->m_mainPanel = mainPanel;
    menu->m_skinPanel = skinPanel;
    // Switched off on purpose, so the check below passes only if the menu's set-up turns the panel
    // on.
    mainPanel->SetActive(false);
  }
  EXPECT_TRUE(mainPanel->ActiveSelf());
  EXPECT_FALSE(skinPanel->ActiveSelf());
  EXPECT_TRUE(opened.empty()) << "the arrival is announced at the first frame, not at set-up";
  engine.Step(1.0 / 60);
  EXPECT_THAT(opened, ElementsAre("arrived"));

  menu->ShowSkinPanel();
  EXPECT_TRUE(skinPanel->ActiveSelf());
  EXPECT_FALSE(mainPanel->ActiveSelf());
  menu->CloseSkinPanel();
  EXPECT_TRUE(mainPanel->ActiveSelf());
  EXPECT_FALSE(skinPanel->ActiveSelf());
}

TEST_F(SceneTest, MainMenuWithoutPopupsOrPanelsDoesNothing) {
  // Both panel references stay unset; the test passes if set-up, one frame and both calls run
  // without a crash.
  MainMenuController* menu = GameObject::Create("MainMenu")->AddComponent<MainMenuController>();
  engine.Step(1.0 / 60);
  menu->ShowSkinPanel();
  menu->CloseSkinPanel();
}

TEST_F(SceneTest, BootStepLoadsTheMainSceneAtTheEndOfItsFirstFrame) {
  GameObject::Create("Boot")->AddComponent<ChangeToMainScene>();
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_EQ(FindWithTag("Untagged"), nullptr) << "the boot scene's objects are gone";
}

}  // namespace
}  // namespace gf
