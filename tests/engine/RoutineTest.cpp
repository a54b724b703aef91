/*
 * Runs coroutines as routines owned by a component and checks when they resume and when they end.
 * A routine runs up to its first wait inside StartRoutine; after that Frames drives it, at 60
 * frames per second. Routines report through frame numbers, log lines, tick counters or a flag set
 * when their frame is destroyed. They write through references, so the fixture or the test body
 * has to own those targets for as long as the routine can run.
 */
#include <stdexcept>

#include <gmock/gmock.h>

#include "EngineTestUtil.h"
#include "core/Log.h"

namespace gf::test {
namespace {

using ::testing::ElementsAre;

class Host : public Component {};

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  Host* host = nullptr;
  std::vector<int> frames;  // frame counts at which a routine noted something
  int ticks = 0, ticks2 = 0;
  bool destroyed = false, destroyed2 = false;
};

// The coroutine frame keeps a reference to out, not a copy, so the vector must outlive the
// routine. The first note is made inside StartRoutine.
Routine NoteAfter(std::vector<int>& out, double seconds) {
  out.push_back(Time::FrameCount());
  co_await WaitSeconds(seconds);
  out.push_back(Time::FrameCount());
}

struct WaitCase {
  double seconds;
  int framesLater;  // at 60 frames per second
};
void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.seconds << " s"; }

class WaitSecondsTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSecondsTest, ResumesAtTheFirstFrameThatReachesTheTime) {
  Frames(2);
  host->StartRoutine(NoteAfter(frames, GetParam().seconds));
  // The five extra frames would reveal a late resumption, which still fails the difference check,
  // instead of ending the test before it happens.
  Frames(GetParam().framesLater + 5);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1] - frames[0], GetParam().framesLater);
}

// A wait that ends between two frames is rounded up: 0.51 s is 30.6 frames, so it resumes after
// 31.
INSTANTIATE_TEST_SUITE_P(Durations, WaitSecondsTest,
                         ::testing::Values(WaitCase{0.0, 1},      // never in the same frame
                                           WaitCase{1.0 / 60, 1}, WaitCase{0.5, 30}, WaitCase{0.51, 31},
                                           WaitCase{1.75, 105}));

TEST_F(RoutineTest, FrameWaitsResumeAtTheirPointsOfTheFrame) {
  std::vector<std::string> log;
  // The closure needs a name: a coroutine made from a lambda reaches its captures through the
  // closure object, which would dangle if it were a temporary.
  auto routine = [&]() -> Routine {
    log.push_back("start " + std::to_string(Time::FrameCount()));
    co_await NextFrame();
    log.push_back("next frame " + std::to_string(Time::FrameCount()));
    co_await EndOfFrame();
    log.push_back("end of frame " + std::to_string(Time::FrameCount()));
    co_await NextPhysicsStep();
    log.push_back("physics " + std::to_string(Time::FrameCount()));
    int polls = 0;
    // The condition is first tested at the await itself, in frame 2, and then once per frame, so
    // the third poll falls in frame 4.
    co_await WaitUntil([&] { return ++polls == 3; });
    log.push_back("until " + std::to_string(Time::FrameCount()));
    co_await WaitUntil([] { return true; });  // already true: no wait
    log.push_back("no wait " + std::to_string(Time::FrameCount()));
  };
  host->StartRoutine(routine());
  Frames(6);
  EXPECT_THAT(log, ElementsAre("start 0", "next frame 1", "end of frame 1", "physics 2", "until 4", "no wait 4"));
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner begins");
  co_await WaitSeconds(0.1);
  log.push_back("inner ends");
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsAStep) {
  std::vector<std::string> log;
  auto outer = [&]() -> Routine {
    log.push_back("outer begins");
    // The awaited routine starts at once, still inside the outer StartRoutine. Its 0.1 s are 6
    // frames, and the outer one goes on in the frame in which it ends.
    co_await Inner(log);
    log.push_back("outer ends");
  };
  host->StartRoutine(outer());
  EXPECT_THAT(log, ElementsAre("outer begins", "inner begins"));
  Frames(6);
  EXPECT_THAT(log, ElementsAre("outer begins", "inner begins", "inner ends", "outer ends"));
}

// A local whose destruction shows that the coroutine frame was destroyed.
struct Sentinel {
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

// The first tick happens on starting, so after n frames the count is n + 1.
Routine Forever(int& ticks, bool& destroyed) {
  Sentinel s{&destroyed};
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, RoutineEndsWithItsOwner) {
  host->StartRoutine(Forever(ticks, destroyed));
  Frames(3);
  EXPECT_EQ(ticks, 4);
  Destroy(&host->GetGameObject());
  // Destroy is deferred: the coroutine frame still exists here and goes away during the next
  // frame, without another tick.
  EXPECT_FALSE(destroyed);
  Frames(1);
  EXPECT_EQ(ticks, 4) << "no resumption once the owner is being destroyed";
  EXPECT_TRUE(destroyed);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
  host->StartRoutine(Forever(ticks, destroyed));
  host->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(ticks, 3);
  host->GetGameObject().SetActive(false);
  // No frame has run since SetActive, so deactivation destroys the coroutine at once, unlike
  // destroying the owner.
  EXPECT_TRUE(destroyed);

  LogCapture capture;
  // On an inactive object the returned handle tests false and a warning is logged.
  EXPECT_FALSE(host->StartRoutine(Forever(ticks, destroyed)));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "routine not started"));
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
  RoutineHandle first = host->StartRoutine(Forever(ticks, destroyed));
  host->StartRoutine(Forever(ticks2, destroyed2));
  host->StopRoutine(first);
  Frames(2);
  EXPECT_TRUE(destroyed);
  // The stopped routine keeps the one tick from its start; the other has 1 + 2.
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(ticks2, 3);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
  LogCapture capture;
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("bad data");
  };
  host->StartRoutine(failing());
  // The exception is thrown while a frame is running. It must end up in the log and not escape
  // from Frames, which would fail the test.
  Frames(2);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad data"));
}

}  // namespace
}  // namespace gf::test
