#include <gmock/gmock.h>

#include "EngineTestUtil.h"
#include "core/Reactive.h"
#include "core/Scheduler.h"
#include "engine/input/Input.h"

namespace gf::test {
namespace {

using ::testing::ElementsAre;

// Has no behaviour; it lends its Subscriptions() so that the streams end when it is destroyed.
class Listener : public Component {};

TEST_F(EngineTest, SchedulerTimersAndFrameStreamsRunOnTheFrameLoop) {
  Listener* listener = GameObject::Create("Listener")->AddComponent<Listener>();
  std::vector<int> timerFrames, intervalFrames;
  int updates = 0, endsOfFrame = 0;
  Scheduler& main = Scheduler::Main();
  main.Timer(0.5).Subscribe([&](const Unit&) { timerFrames.push_back(Time::FrameCount()); }).AddTo(listener->Subscriptions());
  main.Interval(0.25).Subscribe([&](const int64_t&) { intervalFrames.push_back(Time::FrameCount()); })
      .AddTo(listener->Subscriptions());
  main.EveryUpdate().Subscribe([&](const int64_t&) { ++updates; }).AddTo(listener->Subscriptions());
  main.EveryEndOfFrame().Subscribe([&](const int64_t&) { ++endsOfFrame; }).AddTo(listener->Subscriptions());

  Frames(60);
  // 0.5 s is 30 frames and 0.25 s is 15, so the timer fires once and the interval four times
  // within 60 frames.
  EXPECT_THAT(timerFrames, ElementsAre(30));
  EXPECT_THAT(intervalFrames, ElementsAre(15, 30, 45, 60));
  EXPECT_EQ(updates, 60);
  EXPECT_EQ(endsOfFrame, 60);

  Destroy(&listener->GetGameObject());  // between frames: torn down at the end of the next one
  Frames(30);
  EXPECT_EQ(updates, 61) << "the subscriptions ended with their component";
  // The fifth interval was due at frame 75, after the component had gone.
  EXPECT_EQ(intervalFrames.size(), 4u);
}

// A second engine in the same process (every test makes one) starts its timers from its own time.
TEST_F(EngineTest, TimersOfALaterEngineCountFromItsStart) {
  Frames(100);
  // Calling the fixture hooks by hand replaces the engine within one test; the framework's own
  // TearDown then destroys the second one.
  TearDown();
  SetUp();
  std::vector<int> fired;
  Subscription timer = Scheduler::Main().Timer(0.1).Subscribe([&](const Unit&) { fired.push_back(Time::FrameCount()); });
  Frames(10);
  // 0.1 s is 6 frames of the new engine. The frame count restarts as well, otherwise this would
  // read 106.
  EXPECT_THAT(fired, ElementsAre(6));
}

}  // namespace
}  // namespace gf::test

namespace gf::test {
namespace {

class ClickWatcher : public Component {
 public:
  std::vector<int> downFrames;

 protected:
  void Update() override {
    if (Input::GetMouseButtonDown(0)) downFrames.push_back(Time::FrameCount());
  }
};

TEST_F(EngineTest, HeadlessFramesLatchInjectedInputAndScreenSize) {
  // Input is static state that outlives an engine, so the test clears it before and after.
  Input::Reset();
  ClickWatcher* watcher = GameObject::Create("Watcher")->AddComponent<ClickWatcher>();
  Frames(2);
  Input::OnMouseButton(0, true);
  Frames(2);
  Input::OnMouseButton(0, false);
  Frames(1);
  EXPECT_THAT(watcher->downFrames, ElementsAre(3)) << "down in the first frame after the press only";
  EXPECT_EQ(Input::ScreenSize(), glm::ivec2(1080, 1920));
  Input::Reset();
}

class PhysicsCounter : public Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

TEST_F(EngineTest, ALongFrameIsClampedSoNoBurstOfCatchUpStepsFollows) {
  PhysicsCounter* counter = GameObject::Create("Counter")->AddComponent<PhysicsCounter>();
  Frames(1);
  const double before = engine->TimeSeconds();
  const int stepsBefore = counter->steps;
  engine->Step(30.0);  // a tab back from half a minute away
  // A third of a second, written out: a clamp of another length must fail here.
  EXPECT_DOUBLE_EQ(engine->FrameTime(), 1.0 / 3.0);
  EXPECT_NEAR(engine->TimeSeconds() - before, 1.0 / 3.0, 1e-9);
  EXPECT_LE(counter->steps - stepsBefore, 20) << "at most 1/3 s of 1/60 s steps";
  EXPECT_GE(counter->steps - stepsBefore, 19) << "the third of a second is stepped, not dropped";
  engine->Step(-1.0);
  EXPECT_DOUBLE_EQ(engine->FrameTime(), 0.0);
}

// A wall clock the test moves: each frame lasts 1/60 s; after frame 5 the game is out of sight for
// ten seconds (ten waits of one second), then visible again until frame 10.
class AwayBackend final : public Backend {
 public:
  ScreenSize Screen() const override { return {1080, 1920}; }
  double WallSeconds() const override { return now; }
  bool Suspended() const override { return suspended; }
  void WaitWhileSuspended() override {
    now += 1.0;
    // The tenth wait ends the absence, after ten seconds have been added to the clock.
    if (++waits == 10) suspended = false;
  }
  void WaitForNextFrame(double, int) override {
    now += 1.0 / 60.0;
    // The test is for equality so that the game is suspended once. With >=, frame 6 would suspend
    // it again, waits would already be past 10, and Run would never return.
    if (++frames == 5) suspended = true;
  }
  bool QuitRequested() const override { return frames >= 10; }

  double now = 100.0;
  bool suspended = false;
  int frames = 0, waits = 0;
};

TEST(EngineRunTest, TimeAwayWhileSuspendedIsNeverHandedToAFrame) {
  auto owned = std::make_unique<AwayBackend>();
  // The engine takes ownership of the backend; this pointer stays usable for the checks while the
  // engine lives.
  AwayBackend* backend = owned.get();
  Engine engine(std::move(owned));
  engine.AddScene(0, "Empty", nullptr);
  engine.Boot();
  EXPECT_EQ(engine.Run(), 10);
  EXPECT_EQ(backend->waits, 10);
  // Even one frame clamped to 1/3 s would break this bound of 1/6 s. The lower bound leaves room
  // for two frames that are handed no time.
  EXPECT_LE(engine.TimeSeconds(), 10.0 / 60.0 + 1e-9) << "the ten seconds away must not reach the engine";
  EXPECT_GE(engine.TimeSeconds(), 8.0 / 60.0 - 1e-9);
}

// The browser's way: the page calls once a frame, hidden or not. Each frame steps the wall time
// since the last one; half a minute hidden, with calls meanwhile, reaches no frame.
TEST(EngineRunTest, RunFrameStepsTheWallTimeAndNothingOfTheTimeAway) {
  auto owned = std::make_unique<AwayBackend>();
  AwayBackend* backend = owned.get();
  Engine engine(std::move(owned));
  engine.AddScene(0, "Empty", nullptr);
  engine.Boot();
  ASSERT_TRUE(engine.RunFrame());
  EXPECT_DOUBLE_EQ(engine.FrameTime(), 1.0 / 60.0) << "the first frame: one target frame";
  backend->now += 0.05;
  ASSERT_TRUE(engine.RunFrame());
  EXPECT_NEAR(engine.FrameTime(), 0.05, 1e-9);
  backend->suspended = true;
  for (int i = 0; i < 30; ++i) {
    backend->now += 1.0;
    EXPECT_FALSE(engine.RunFrame());
  }
  EXPECT_EQ(engine.FrameCount(), 2);
  backend->suspended = false;
  backend->now += 1.0;
  ASSERT_TRUE(engine.RunFrame());
  EXPECT_DOUBLE_EQ(engine.FrameTime(), 1.0 / 60.0) << "back from away: one target frame, not half a minute";
  backend->now += 0.02;
  ASSERT_TRUE(engine.RunFrame());
  EXPECT_NEAR(engine.FrameTime(), 0.02, 1e-9);
}

}  // namespace
}  // namespace gf::test
