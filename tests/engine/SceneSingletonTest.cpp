/*
 * Checks what happens when a scene holds none, one or two components of a kind meant to exist
 * once. Each test boots an engine, adds components to fresh objects and reads the registered one
 * back through Instance or Current; stepping the engine lets deferred destruction take effect. A
 * captured log shows whether a rejection or an absence was reported.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneSingleton.h"

namespace gf {
namespace {

class PostProcess : public SceneSingleton<PostProcess> {};

// A singleton over a base of its own: the base's set-up runs, then the registration.
class Popup : public Component {
 public:
  int baseAwakes = 0;

 protected:
  void Awake() override { ++baseAwakes; }
};
class NamedPopup : public SceneSingleton<NamedPopup, Popup> {};

// A kind whose second instance waits for the first to go.
class Pool : public SceneSingleton<Pool> {
 protected:
  // Claiming in place of the default set-up is what keeps a second Pool alive: it does not get the
  // slot while the first holds it, but it is not destroyed either.
  void Awake() override { ClaimInstance(); }
  // The claim is repeated each frame, so a waiting instance takes over once the slot is free.
  void Update() override { ClaimInstance(); }
};

class SceneSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddScene(0, "Empty", nullptr);
    engine.AddScene(1, "Main", nullptr);
    engine.Boot();
  }
  Engine engine;
};

TEST_F(SceneSingletonTest, SecondSingletonDestroysItselfAtSetUp) {
  PostProcess* first = GameObject::Create("A")->AddComponent<PostProcess>();
  LogCapture capture;
  GameObject* b = GameObject::Create("B");
  b->AddComponent<PostProcess>();
  engine.Step(1.0 / 60);
  EXPECT_EQ(PostProcess::Instance(), first);
  // Only the component goes; object B itself is still there to be asked.
  EXPECT_TRUE(b->Components().empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Singleton] object of type + PostProcess"));
}

TEST_F(SceneSingletonTest, OneOnItsWayOutGivesWayToItsSuccessorInTheSameFrame) {
  GameObject* old = GameObject::Create("Old");
  old->AddComponent<PostProcess>();
  Destroy(old);  // takes effect at the end of the frame
  LogCapture capture;
  PostProcess* successor = GameObject::Create("New")->AddComponent<PostProcess>();
  EXPECT_EQ(PostProcess::Current(), successor);
  engine.Step(1.0 / 60);
  EXPECT_EQ(PostProcess::Current(), successor);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST_F(SceneSingletonTest, InstanceSearchesTheSceneAndReportsAbsence) {
  LogCapture capture;
  EXPECT_EQ(PostProcess::Instance(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "PostProcess is needed in the scene"));

  GameObject* holder = GameObject::Create("Holder");
  PostProcess* p = holder->AddComponent<PostProcess>();
  EXPECT_EQ(PostProcess::Instance(), p);
  Destroy(holder);
  engine.Step(1.0 / 60);
  // Drops the error logged by the first failed lookup, so the count below is that of the second
  // alone.
  capture.Clear();
  EXPECT_EQ(PostProcess::Instance(), nullptr) << "a freed instance is not handed out";
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(SceneSingletonTest, OverItsOwnBaseTheBaseSetUpRunsAndTheSecondIsDestroyed) {
  NamedPopup* first = GameObject::Create("A")->AddComponent<NamedPopup>();
  // No frame has run yet: the base's Awake ran inside AddComponent, and just once.
  EXPECT_EQ(first->baseAwakes, 1);
  EXPECT_EQ(NamedPopup::Current(), first);
  LogCapture capture;
  GameObject* b = GameObject::Create("B");
  b->AddComponent<NamedPopup>();
  engine.Step(1.0 / 60);
  EXPECT_EQ(NamedPopup::Current(), first);
  EXPECT_TRUE(b->Components().empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Singleton] object of type + NamedPopup"));
}

TEST_F(SceneSingletonTest, AClaimingSecondWaitsSilentlyUntilTheFirstHasGone) {
  GameObject* a = GameObject::Create("A");
  Pool* first = a->AddComponent<Pool>();
  LogCapture capture;
  GameObject* b = GameObject::Create("B");
  Pool* second = b->AddComponent<Pool>();
  engine.Step(1.0 / 60);
  EXPECT_EQ(Pool::Current(), first);
  EXPECT_EQ(b->GetComponent<Pool>(), second) << "kept, not destroyed";
  Destroy(a);
  engine.Step(1.0 / 60);
  // Destruction takes effect at the end of a frame, so the first step removes A and this one gives
  // the waiting Pool an Update with the slot free.
  engine.Step(1.0 / 60);
  EXPECT_EQ(Pool::Current(), second) << "it takes the place once the first has gone";
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace gf
