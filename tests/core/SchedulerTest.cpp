/*
 * Checks a scheduler that has no clock of its own: time moves when Tick is given a new absolute
 * time. A tick runs the due timers in order of their due time and then the per-frame stream, while
 * EndOfFrame drives a separate stream. Timers end with their subscription, so the tests keep each
 * one in a variable.
 */
#include "core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gf {
namespace {

TEST(SchedulerTest, TimerFiresOnceAtItsTimeThenCompletes) {
  Scheduler scheduler(10.0);
  int fired = 0;
  bool completed = false;
  Subscription sub = scheduler.Timer(0.5).Subscribe([&](Unit) { ++fired; }, [&] { completed = true; });
  // Due times count from the start time of 10, and reaching 10.5 exactly is enough to fire.
  scheduler.Tick(10.49);
  EXPECT_EQ(fired, 0);
  scheduler.Tick(10.5);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(completed);
  scheduler.Tick(20.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST(SchedulerTest, IntervalCountsAndCatchesUpAfterALongFrame) {
  Scheduler scheduler;
  std::vector<int64_t> counts;
  Subscription sub = scheduler.Interval(1.0).Subscribe([&](int64_t n) { counts.push_back(n); });
  scheduler.Tick(0.9);
  scheduler.Tick(1.0);
  scheduler.Tick(4.2);  // periods at 2, 3 and 4 passed during one frame
  EXPECT_EQ(counts, (std::vector<int64_t>{0, 1, 2, 3}));
  // Had the interval been restarted from the late tick at 4.2, the next count would be due at 5.2
  // and this tick would deliver nothing.
  scheduler.Tick(5.0);
  EXPECT_EQ(counts.back(), 4);  // no drift: due times stay on whole periods
}

TEST(SchedulerTest, DueTimersRunInTimeOrderThenTheFrameStream) {
  Scheduler scheduler;
  std::vector<std::string> order;
  Subscription late = scheduler.Delay(0.3, [&] { order.push_back("0.3"); });
  Subscription early = scheduler.Delay(0.1, [&] { order.push_back("0.1"); });
  // Has the same due time as late but was made after it, so it runs second.
  Subscription tie = scheduler.Delay(0.3, [&] { order.push_back("0.3b"); });
  Subscription frame = scheduler.EveryUpdate().Subscribe([&](int64_t n) { order.push_back("frame" + std::to_string(n)); });
  scheduler.Tick(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"0.1", "0.3", "0.3b", "frame1"}));
}

TEST(SchedulerTest, CancelDuringTickAndTimersCreatedDuringTick) {
  Scheduler scheduler;
  std::vector<std::string> order;
  Subscription second;
  Subscription created;
  Subscription first = scheduler.Delay(0.1, [&] {
    order.push_back("first");
    // Both timers are due in this tick, yet the second is cancelled before its turn and must not
    // run.
    second.Dispose();
    // A timer made during a tick waits for the next one, even with no delay. Otherwise a callback
    // that rearms itself with zero delay could keep one tick going for ever.
    created = scheduler.Delay(0.0, [&] { order.push_back("created"); });
  });
  second = scheduler.Delay(0.2, [&] { order.push_back("second"); });
  scheduler.Tick(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  scheduler.Tick(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "created"}));
}

TEST(SchedulerTest, IntervalEndingItselfFromItsCallback) {
  Scheduler scheduler;
  int fired = 0;
  Subscription sub;
  sub = scheduler.Interval(0.25).Subscribe([&](int64_t) {
    if (++fired == 2) sub.Dispose();
  });
  // Forty periods have passed by 10.0, so the catching up has to stop as soon as the callback ends
  // its own subscription.
  scheduler.Tick(10.0);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST(SchedulerTest, TimeNeverRunsBackwardsAndObservablesOutliveTheScheduler) {
  Observable<Unit> timer;
  {
    Scheduler scheduler(5.0);
    // An earlier time leaves the clock at 5, but the call still counts as a frame.
    scheduler.Tick(3.0);
    EXPECT_EQ(scheduler.Now(), 5.0);
    EXPECT_EQ(scheduler.FrameCount(), 1);
    int endOfFrame = 0;
    Subscription sub = scheduler.EveryEndOfFrame().Subscribe([&](int64_t) { ++endOfFrame; });
    scheduler.EndOfFrame();
    EXPECT_EQ(endOfFrame, 1);
    timer = scheduler.Timer(1.0);
  }
  // With its scheduler gone the timer can never fire, so subscribing returns a subscription that
  // holds nothing.
  Subscription none = timer.Subscribe([](Unit) { FAIL(); });
  EXPECT_FALSE(none.IsHeld());
}

}  // namespace
}  // namespace gf
