/*
 * Tests the two ways of reaching a shared object: InstanceHolder, which hands its instance to
 * subscribers, and SceneSingleton, which keeps one component per scene. The holder tests need no
 * engine and record what subscribers hear in yielded and completions. The singleton tests step a
 * booted engine, because destruction takes effect at the end of a frame. Expected log texts are
 * part of the checked behaviour, so rewording a message breaks these tests. The main menu and boot
 * step are tested on the same engine fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/InstanceHolder.h"
#include "app/MainMenuController.h"
#include "engine/SceneSingleton.h"
#include "app/StateController.h"
#include "core/Log.h"
#include "engine/Engine.h"

namespace gf {
namespace {

using ::testing::ElementsAre;

// The id tells the instances apart in yielded, and the type's name appears in the expected log
// messages.
struct EffectsPool {
  int id = 0;
};

class InstanceHolderTest : public ::testing::Test {
 protected:
  InstanceHolder<EffectsPool> holder;
  EffectsPool first{1}, second{2};
  std::vector<int> yielded;
  int completions = 0;
  // Every subscription made here writes to the same list and counter, so two watchers of one
  // instance give two entries and two completions.
  Subscription Watch() {
    return holder.InstanceAsObservable().Subscribe([this](EffectsPool* const& p) { yielded.push_back(p->id); },
                                                   [this] { ++completions; });
  }
};

TEST_F(InstanceHolderTest, EarlyAndLateSubscribersGetTheInstanceExactlyOnce) {
  Subscription early = Watch();
  EXPECT_TRUE(yielded.empty());
  holder.SetInstance(&first);
  Subscription late = Watch();
  // One entry comes from the early subscriber at the set, the other from the late one, which gets
  // the instance already held.
  EXPECT_THAT(yielded, ElementsAre(1, 1));
  EXPECT_EQ(completions, 2);

  holder.DestroyInstance();
  // A new instance after a destroy reaches neither watcher: each completed after its single value,
  // so yielded stays at 1, 1.
  holder.SetInstance(&second);
  EXPECT_THAT(yielded, ElementsAre(1, 1)) << "completed subscriptions hear nothing more";
  EXPECT_EQ(holder.Instance(), &second);
}

TEST_F(InstanceHolderTest, SecondSetWarnsAndKeepsTheFirst) {
  LogCapture capture;
  holder.SetInstance(&first);
  holder.SetInstance(&second);
  EXPECT_EQ(holder.Instance(), &first);
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "[InstanceHolder] set instance: EffectsPool"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[InstanceHolder] attempted to set instance for EffectsPool more than once?"));
}

TEST_F(InstanceHolderTest, DestroyInstanceEmptiesTheHolderOrOnlyWarns) {
  LogCapture capture;
  // Nothing has been set yet, so this call may only warn.
  holder.DestroyInstance();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[InstanceHolder] Attempted to destroy a null instance?"));

  Subscription waiting = Watch();
  holder.SetInstance(&first);
  holder.DestroyInstance();
  EXPECT_EQ(holder.Instance(), nullptr);
  // Drops the warning from the empty destroy above, so the count below covers only the second set.
  capture.Clear();
  holder.SetInstance(&second);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0) << "a set after destroy is accepted";
  EXPECT_THAT(yielded, ElementsAre(1)) << "null is never yielded";
}

TEST_F(InstanceHolderTest, DestroyCompletesPendingSubscribers) {
  Subscription waiting = Watch();
  // Unlike DestroyInstance, this ends the holder itself: waiting subscribers complete without a
  // value, and the set that follows is not kept.
  holder.Destroy();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(yielded.empty());
  holder.SetInstance(&first);
  EXPECT_EQ(holder.Instance(), nullptr);
}

TEST(InstanceHolderValueType, ScalarTypesAreReported) {
  // The capture must exist before the holder, since the first error is logged while the holder is
  // constructed.
  LogCapture capture;
  InstanceHolder<int> holder;
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[InstanceHolder] int is ValueType? Why are weholding an instance?"));
  int a = 1, b = 2;
  holder.SetInstance(&a);
  holder.SetInstance(&b);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[InstanceHolder] int is ValueType? Why are we setting an instance?"));
}

// Scene singletons ----------------------------------------------------------------------------

class PostProcess : public SceneSingleton<PostProcess> {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddScene(0, "Empty", nullptr);
    engine.AddScene(1, "Main", nullptr);
    engine.Boot();
  }
  Engine engine;
};

TEST_F(SceneTest, SecondSingletonDestroysItselfAtSetUp) {
  PostProcess* first = GameObject::Create("A")->AddComponent<PostProcess>();
  LogCapture capture;
  GameObject* b = GameObject::Create("B");
  b->AddComponent<PostProcess>();
  // The duplicate is gone only after this frame. Just the component is removed; its object b stays
  // and is read below.
  engine.Step(1.0 / 60);
  EXPECT_EQ(PostProcess::Instance(), first);
  EXPECT_TRUE(b->Components().empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Singleton] object of type + PostProcess"));
}

TEST_F(SceneTest, OneOnItsWayOutGivesWayToItsSuccessorInTheSameFrame) {
  GameObject* old = GameObject::Create("Old");
  old->AddComponent<PostProcess>();
  Destroy(old);  // takes effect at the end of the frame
  LogCapture capture;
  // Created while the old component still exists but is already marked for destruction, so it must
  // take over at once, without the duplicate warning.
  PostProcess* successor = GameObject::Create("New")->AddComponent<PostProcess>();
  EXPECT_EQ(PostProcess::Current(), successor);
  engine.Step(1.0 / 60);
  EXPECT_EQ(PostProcess::Current(), successor);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST_F(SceneTest, InstanceSearchesTheSceneAndReportsAbsence) {
  LogCapture capture;
  EXPECT_EQ(PostProcess::Instance(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "PostProcess is needed in the scene"));

  GameObject* holder = GameObject::Create("Holder");
  PostProcess* p = holder->AddComponent<PostProcess>();
  EXPECT_EQ(PostProcess::Instance(), p);
  Destroy(holder);
  // Lets the destruction take effect, so that the next lookup meets an instance that has really
  // gone.
  engine.Step(1.0 / 60);
  // Forgets the error from the first lookup, so the count of 1 belongs to the last one alone.
  capture.Clear();
  EXPECT_EQ(PostProcess::Instance(), nullptr) << "a freed instance is not handed out";
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// Main menu panels and popups ------------------------------------------------------------------

TEST_F(SceneTest, MainMenuShowsTheMainPanelAndAnnouncesItsArrival) {
  std::vector<std::string> opened;
  // Subscribed before the menu exists, so an arrival announced too early, during set-up, would
  // show up in opened.
  Subscription arrivals = MainMenuController::Arrived().Subscribe([&](const Unit&) { opened.push_back("arrived"); });

  GameObject* mainPanel = GameObject::Create("MainPanel");
  GameObject* skinPanel = GameObject::Create("SkinPanel");
  MainMenuController* menu;
  {
    // Holds the wiring together: the panels are assigned and the main one switched off before the
    // scope closes, and set-up's effect on them is checked afterwards.
    BuildScope scope;
    menu = GameObject::Create("MainMenu")->AddComponent<MainMenuController>();
    menu->m_mainPanel = mainPanel;
    menu->m_skinPanel = skinPanel;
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
  // With no panels assigned there is nothing to compare; getting through set-up, a frame and both
  // calls is the test.
  MainMenuController* menu = GameObject::Create("MainMenu")->AddComponent<MainMenuController>();
  engine.Step(1.0 / 60);
  menu->ShowSkinPanel();
  menu->CloseSkinPanel();
}

TEST_F(SceneTest, BootStepLoadsTheMainSceneAtTheEndOfItsFirstFrame) {
  GameObject::Create("Boot")->AddComponent<ChangeToMainScene>();
  // Adding the component must not change the scene by itself; the index moves from 0 to 1 only
  // with the step below.
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_EQ(FindWithTag("Untagged"), nullptr) << "the boot scene's objects are gone";
}

}  // namespace
}  // namespace gf
