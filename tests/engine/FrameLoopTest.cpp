#include <gmock/gmock.h>

#include "EngineTestUtil.h"
#include "core/Reactive.h"
#include "core/Scheduler.h"
#include "engine/input/Input.h"

namespace gf::test {
namespace {

using ::testing::ElementsAre;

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
  EXPECT_THAT(timerFrames, ElementsAre(30));
  EXPECT_THAT(intervalFrames, ElementsAre(15, 30, 45, 60));
  EXPECT_EQ(updates, 60);
  EXPECT_EQ(endsOfFrame, 60);

  Destroy(&listener->GetGameObject());  // between frames: torn down at the end of the next one
  Frames(30);
  EXPECT_EQ(updates, 61) << "the subscriptions ended with their component";
  EXPECT_EQ(intervalFrames.size(), 4u);
}

// A second engine in the same process (every test makes one) starts its timers from its own time.
TEST_F(EngineTest, TimersOfALaterEngineCountFromItsStart) {
  Frames(100);
  TearDown();
  SetUp();
  std::vector<int> fired;
  Subscription timer = Scheduler::Main().Timer(0.1).Subscribe([&](const Unit&) { fired.push_back(Time::FrameCount()); });
  Frames(10);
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

}  // namespace
}  // namespace gf::test
