/*
 * Pins the order in which the engine calls component hooks through creation, activation, enabling,
 * destruction and scene changes. The fixture tests give objects Recorder components that append
 * each hook to a shared log, advance the engine with Step or Frames, and compare the log with the
 * expected sequence; clearing it between phases keeps a comparison to one stretch of time. Hooked
 * components run a test's lambda inside a hook, so objects can be created or destroyed in the
 * middle of a pass. The last two tests construct their own Engine instead, because booting and
 * teardown are what they check.
 */
#include <algorithm>
#include <functional>

#include <gmock/gmock.h>

#include "EngineTestUtil.h"
#include "core/Log.h"

namespace gf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs a callback from inside a chosen per-frame pass.
class Hooked : public Component {
 public:
  // An empty callback makes its hook a no-op. onAwake must be set before the component wakes,
  // which on an active object takes a BuildScope around AddComponent.
  std::function<void()> onUpdate, onAwake, onDestroy;

 protected:
  void Awake() override {
    if (onAwake) onAwake();
  }
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

TEST_F(EngineTest, TemplateCopyWakesAfterBuildThenStartsAndDiesAtEndOfFrame) {
  auto panel = MakeTemplate("Panel", [&](GameObject& root) {
    Recorder* r = root.AddComponent<Recorder>(log);
    r->m_layoutField = "laid out";  // assigned after AddComponent, still seen by Awake
  });
  GameObject* copy = Instantiate(panel);
  // One Awake only: the template itself stays asleep, and its field value is in the copy before
  // the copy wakes.
  EXPECT_THAT(log, ElementsAre("R.Awake(laid out)", "R.OnEnable"));
  log.clear();

  engine->Step(k_FRAME);
  // Start is held back until the first frame and runs ahead of the passes. One k_FRAME covers one
  // physics step, hence the single FixedUpdate.
  EXPECT_THAT(log, ElementsAre("R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate", "R.OnFrameDrawn"));
  log.clear();

  // After the frame that removes the object only this Ref may be asked; the raw pointer is then
  // stale, while the Ref turns false.
  Ref<GameObject> ref = copy;
  Destroy(copy);
  EXPECT_TRUE(copy->IsDestroying());
  EXPECT_EQ(ref.Get(), copy) << "readable until the end of the frame";
  // Destroy only marks the object. The hooks wait for the next Step, so nothing is logged yet.
  EXPECT_THAT(log, IsEmpty());
  engine->Step(k_FRAME);
  EXPECT_THAT(log, ElementsAre("R.OnDisable", "R.OnDestroy")) << "no frame callbacks once destroyed";
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* holder = GameObject::Create("Holder");
  holder->SetActive(false);
  // The child is never switched off itself; its inactive parent alone holds back Awake, and
  // activating that parent wakes it.
  GameObject* child = GameObject::Create("Child", &holder->GetTransform());
  child->AddComponent<Recorder>(log);
  engine->Step(k_FRAME);
  EXPECT_THAT(log, IsEmpty());

  holder->SetActive(true);
  EXPECT_THAT(log, ElementsAre("R.Awake", "R.OnEnable"));
  log.clear();
  // Toggling calls the enable hooks at once, without a Step in between.
  holder->SetActive(false);
  holder->SetActive(true);
  EXPECT_THAT(log, ElementsAre("R.OnDisable", "R.OnEnable")) << "Awake only once";
  log.clear();
  engine->Step(k_FRAME);
  // Start was still owed from the first activation. Switching off and on in between neither drops
  // it nor moves it behind the frame passes.
  EXPECT_EQ(log.front(), "R.Start");
}

TEST_F(EngineTest, ComponentOfANeverActivatedObjectGetsNoDestroyCall) {
  GameObject* holder = GameObject::Create("Holder");
  holder->SetActive(false);
  holder->AddComponent<Recorder>(log);
  engine->Step(k_FRAME);
  Destroy(holder);
  engine->Step(k_FRAME);
  EXPECT_THAT(log, IsEmpty()) << "it never woke, so it has nothing to tear down";
}

TEST_F(EngineTest, DisabledComponentStartsOnlyOnceEnabled) {
  GameObject* object = GameObject::Create();
  Recorder* r = object->AddComponent<Recorder>(log);
  r->SetEnabled(false);
  engine->Step(k_FRAME);
  // Adding to an active object wakes and enables it immediately, so a disable right afterwards
  // still logs the pair. Start, by contrast, is withheld for the whole frame spent disabled.
  EXPECT_THAT(log, ElementsAre("R.Awake", "R.OnEnable", "R.OnDisable"));
  log.clear();
  r->SetEnabled(true);
  engine->Step(k_FRAME);
  EXPECT_THAT(log, ElementsAre("R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate", "R.OnFrameDrawn"));
}

TEST_F(EngineTest, ChangesDuringAPassTakeEffectAfterIt) {
  GameObject* a = GameObject::Create("A");
  // Created before B, so that its Update comes first: B has had its FixedUpdate by then but loses
  // the Update of the very same pass.
  Hooked* spawner = a->AddComponent<Hooked>();
  Recorder* victim = GameObject::Create("B")->AddComponent<Recorder>(log, "B");
  // Uses up B's Start, which would otherwise show up in the log compared below.
  engine->Step(k_FRAME);
  log.clear();

  spawner->onUpdate = [&] {
    GameObject::Create("C")->AddComponent<Recorder>(log, "C");
    Destroy(&victim->GetGameObject());
    // Must stay the last statement, because the assignment destroys the lambda that is running,
    // captures included. Without it the next frame would create another C and reach for the
    // destroyed B.
    spawner->onUpdate = nullptr;
  };
  engine->Step(k_FRAME);
  // C is set up at once but joins the passes only in the next frame; B leaves them at once.
  EXPECT_THAT(log, ElementsAre("B.FixedUpdate", "C.Awake", "C.OnEnable", "B.OnDisable", "B.OnDestroy"));
  log.clear();
  engine->Step(k_FRAME);
  EXPECT_THAT(log, ElementsAre("C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate", "C.OnFrameDrawn"));
}

TEST_F(EngineTest, DestroyFromOnDestroyTakesEffectInTheSameFrame) {
  GameObject* owner = GameObject::Create("Owner");
  GameObject* remembered = GameObject::Create("Remembered");
  Ref<GameObject> rememberedRef = remembered;
  // Queues another object while the removal of the owner is already under way; the one Step below
  // has to pick up that late entry too.
  owner->AddComponent<Hooked>()->onDestroy = [&] { Destroy(remembered); };
  Destroy(owner);
  engine->Step(k_FRAME);
  EXPECT_FALSE(rememberedRef);
  EXPECT_TRUE(engine->Objects().empty());
}

TEST_F(EngineTest, DestroyingAParentTakesItsSubtreeAndLeavesSiblings) {
  GameObject* root = GameObject::Create("Root");
  GameObject* parent = GameObject::Create("Parent", &root->GetTransform());
  GameObject::Create("Child", &parent->GetTransform())->AddComponent<Recorder>(log, "Child");
  GameObject* sibling = GameObject::Create("Sibling", &root->GetTransform());
  Destroy(parent);
  engine->Step(k_FRAME);
  // The Recorder sits on the child, though Destroy was given its parent. Start is absent because
  // the child goes before its first frame pass.
  EXPECT_THAT(log, ElementsAre("Child.Awake", "Child.OnEnable", "Child.OnDisable", "Child.OnDestroy"));
  // Asserted rather than expected, since GetChild(0) below needs a child to exist.
  ASSERT_EQ(root->GetTransform().ChildCount(), 1);
  EXPECT_EQ(root->GetTransform().GetChild(0), &sibling->GetTransform());
}

TEST_F(EngineTest, DestroyingOneComponentKeepsItsObject) {
  GameObject* object = GameObject::Create();
  Recorder* r = object->AddComponent<Recorder>(log);
  Destroy(r);
  // Lookup skips the component right after Destroy, whereas its place in Components() is checked
  // only after the frame that removes it.
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr) << "a destroyed component is no longer found";
  engine->Step(k_FRAME);
  EXPECT_TRUE(object->Components().empty());
  EXPECT_THAT(log, ElementsAre("R.Awake", "R.OnEnable", "R.OnDisable", "R.OnDestroy"));
}

TEST_F(EngineTest, SelfDestroyInAwakeStopsBeforeEnable) {
  GameObject* object = GameObject::Create();
  {
    BuildScope scope;  // wakes the component once its hook is set
    object->AddComponent<Hooked>()->onAwake = [&] { Destroy(object->GetComponent<Hooked>()); };
    object->AddComponent<Recorder>(log);
  }
  // Both components exist by the time the scope ends and waking begins. The Recorder, added
  // second, still wakes and is enabled although the first one destroyed itself.
  EXPECT_THAT(log, ElementsAre("R.Awake", "R.OnEnable"));
  engine->Step(k_FRAME);
  ASSERT_EQ(object->Components().size(), 1u);
  EXPECT_NE(dynamic_cast<Recorder*>(object->Components()[0].get()), nullptr);
}

// One row of the table: frameTime is the length of each frame in seconds, expectedSteps the
// FixedUpdate total over all the frames.
struct PhysicsCase {
  double frameTime;
  int frames;
  int expectedSteps;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PhysicsCase; otherwise a failing case would be printed as raw bytes.
void PrintTo(const PhysicsCase& c, std::ostream* out) { *out << c.frames << " frames of " << c.frameTime << " s"; }

class PhysicsStepTest : public EngineTest, public ::testing::WithParamInterface<PhysicsCase> {};

TEST_P(PhysicsStepTest, StepsFollowEngineTimeAtASixtiethOfASecond) {
  GameObject::Create()->AddComponent<Recorder>(log);
  Frames(GetParam().frames, GetParam().frameTime);
  // Counts one entry only, as the log also holds the other hooks, whose number follows the frames
  // and not the steps.
  EXPECT_EQ(std::count(log.begin(), log.end(), "R.FixedUpdate"), GetParam().expectedSteps);
}

// In the last row 2.0 s would need 120 steps, but just 1/3 s is made up: 1/3 * 60 = 20.
INSTANTIATE_TEST_SUITE_P(FrameTimes, PhysicsStepTest,
                         ::testing::Values(PhysicsCase{1.0 / 60, 60, 60},   // one per frame
                                           PhysicsCase{1.0 / 30, 30, 60},   // two per frame
                                           PhysicsCase{1.0 / 120, 120, 60}, // every second frame
                                           PhysicsCase{0.0, 10, 0},         // a paused clock
                                           PhysicsCase{2.0, 1, 20}));       // a stall: capped at 1/3 s

TEST_F(EngineTest, TimeCountsFramesAndSumsFrameTimes) {
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  Frames(3, 0.1);
  Frames(2, 0.25);
  EXPECT_EQ(Time::FrameCount(), 5);
  // 3 * 0.1 + 2 * 0.25 = 0.8. The tolerance is there because 0.1 has no exact binary form and the
  // sum picks up rounding; DeltaTime is the last frame alone.
  EXPECT_NEAR(Time::Now(), 0.8, 1e-12);
  EXPECT_DOUBLE_EQ(Time::DeltaTime(), 0.25);
}

TEST_F(EngineTest, FindsByTagAndTypeAmongActiveObjects) {
  // Created first, with the same tag and component as the camera, so a search that failed to skip
  // inactive objects would return this one.
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetTag("MainCamera");
  hidden->AddComponent<Hooked>();
  hidden->SetActive(false);
  GameObject* camera = GameObject::Create("Camera");
  camera->SetTag("MainCamera");
  Hooked* hooked = camera->AddComponent<Hooked>();

  EXPECT_EQ(FindWithTag("MainCamera"), camera);
  EXPECT_EQ(FindWithTag("Light"), nullptr);
  EXPECT_EQ(FindObjectOfType<Hooked>(), hooked);
  // With true, inactive objects count as well, and the earlier hidden one is returned.
  EXPECT_EQ(FindObjectOfType<Hooked>(true), hidden->GetComponent<Hooked>());
  Destroy(camera);
  EXPECT_EQ(FindWithTag("MainCamera"), nullptr) << "an object being destroyed is not found";
}

TEST(EngineBoot, StartupHooksRunBeforeTheBootSceneAndScenesSwapAtEndOfFrame) {
  std::vector<std::string> log;
  Engine engine;
  Ref<GameObject> bootObject, keeper;
  engine.AddStartupHook([&] { log.push_back("startup"); });
  engine.AddScene(0, "Boot", [&] {
    log.push_back("scene 0");
    bootObject = GameObject::Create("BootThing");
    keeper = GameObject::Create("Keeper");
    // Exempts the keeper from the swap below, which clears bootObject, made in the same scene.
    DontDestroyOnLoad(keeper.Get());
  });
  engine.AddScene(1, "Main", [&] { log.push_back("scene 1"); });
  engine.Boot();
  EXPECT_THAT(log, ElementsAre("startup", "scene 0"));
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);

  Scenes::Load(1);
  EXPECT_EQ(log.size(), 2u) << "a load waits for the end of the frame";
  engine.Step(k_FRAME);
  EXPECT_THAT(log, ElementsAre("startup", "scene 0", "scene 1"));
  EXPECT_EQ(engine.ActiveSceneName(), "Main");
  EXPECT_FALSE(bootObject);
  EXPECT_TRUE(keeper);

  LogCapture capture;
  // An unknown index is reported during the call itself, without waiting for a Step.
  Scenes::Load(7);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no scene with build index 7"));
}

TEST(EngineTeardown, DestroyingTheEngineRunsOnDestroyOfEveryObject) {
  // Declared outside the inner scope because the engine's destructor still writes to it through
  // the Recorder.
  std::vector<std::string> log;
  {
    Engine engine;
    engine.AddScene(0, "Scene", [&] { GameObject::Create()->AddComponent<Recorder>(log); });
    engine.Boot();
    engine.Step(k_FRAME);
    log.clear();
  }
  // No Destroy and no further Step: leaving the scope alone triggers both hooks.
  EXPECT_THAT(log, ElementsAre("R.OnDisable", "R.OnDestroy"));
  EXPECT_EQ(Engine::Current(), nullptr);
}

}  // namespace
}  // namespace gf::test
