/*
 * Keeps timers as shared tasks in Core and fires the due ones from Tick. Timer, Interval and Delay
 * all go through Core::Add, whose Subscription cancels its task. Cancelling only sets a flag:
 * NextDue passes over flagged tasks, and Compact removes them at once, or after the timer loop
 * when called from inside it. Tick sets the time, runs the timers, then publishes the frame count.
 */
#include "core/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace gf {

struct Scheduler::Core {
  struct Task {
    double due;
    double period;  // 0 for a one-shot timer
    uint64_t order;
    int64_t fired;
    bool cancelled;
    std::function<void(int64_t)> fire;
  };

  double now;
  int64_t frameCount = 0;
  uint64_t nextOrder = 0;
  bool ticking = false;
  std::vector<std::shared_ptr<Task>> tasks;

  Subscription Add(double delay, double period, std::function<void(int64_t)> fire,
                   const std::shared_ptr<Core>& self) {
    // The delay counts from the last Tick's time, and a negative one counts as zero: at now 10, a
    // delay of 0.3 is due at 10.3.
    auto task = std::make_shared<Task>(Task{now + std::max(delay, 0.0), period, nextOrder++, 0, false,
                                            std::move(fire)});
    tasks.push_back(task);
    // Weak references let a Subscription outlive both its task and the scheduler; disposing it
    // then does nothing.
    std::weak_ptr<Core> weakCore = self;
    std::weak_ptr<Task> weakTask = task;
    return Subscription([weakCore, weakTask] {
      auto t = weakTask.lock();
      if (!t) return;
      t->cancelled = true;
      if (auto core = weakCore.lock()) core->Compact();
    });
  }

  void Compact() {
    if (ticking) return;
    std::erase_if(tasks, [](const std::shared_ptr<Task>& t) { return t->cancelled; });
  }

  // The earliest task due at `limitTime` among those created before `orderLimit`.
  std::shared_ptr<Task> NextDue(uint64_t orderLimit) const {
    std::shared_ptr<Task> best;
    for (const auto& t : tasks) {
      if (t->cancelled || t->order >= orderLimit || t->due > now) continue;
      if (!best || t->due < best->due || (t->due == best->due && t->order < best->order)) best = t;
    }
    return best;
  }
};

Scheduler::Scheduler(double startTime) : m_core(std::make_shared<Core>()) { m_core->now = startTime; }

Scheduler::~Scheduler() {
  for (auto& t : m_core->tasks) t->cancelled = true;
}

Scheduler& Scheduler::Main() {
  static Scheduler s_main;
  return s_main;
}

double Scheduler::Now() const { return m_core->now; }
int64_t Scheduler::FrameCount() const { return m_core->frameCount; }

void Scheduler::Tick(double now) {
  auto core = m_core;
  assert(!core->ticking && "Scheduler::Tick called from inside a Tick?");
  core->now = std::max(core->now, now);
  ++core->frameCount;

  // Timers, earliest due first; each interval fires once per period passed.
  core->ticking = true;
  // Tasks added by a callback get an order at or past this limit, so a callback that keeps adding
  // zero-delay timers cannot hold this loop open.
  const uint64_t orderLimit = core->nextOrder;
  while (auto task = core->NextDue(orderLimit)) {
    const int64_t count = task->fired++;
    if (task->period > 0) {
      // Steps from the old due time, not from now, so late frames cause no drift: period 1, due 1
      // and now 3.5 fires counts 0, 1 and 2, leaving due at 4.
      task->due += task->period;
    } else {
      task->cancelled = true;
    }
    task->fire(count);
  }
  core->ticking = false;
  core->Compact();

  m_update.OnNext(core->frameCount);
}

void Scheduler::EndOfFrame() { m_endOfFrame.OnNext(m_core->frameCount); }

Observable<Unit> Scheduler::Timer(double seconds) {
  // Held weakly, so a stored Observable does not keep Core alive; subscribing once it is gone adds
  // no task.
  std::weak_ptr<Core> weak = m_core;
  return Observable<Unit>([weak, seconds](Observer<Unit> observer) -> Subscription {
    auto core = weak.lock();
    if (!core) return {};
    return core->Add(
        seconds, 0,
        [observer = std::move(observer)](int64_t) {
          if (observer.onNext) observer.onNext(Unit{});
          if (observer.onCompleted) observer.onCompleted();
        },
        core);
  });
}

Observable<int64_t> Scheduler::Interval(double periodSeconds) {
  assert(periodSeconds > 0 && "Scheduler::Interval needs a period above zero");
  std::weak_ptr<Core> weak = m_core;
  return Observable<int64_t>([weak, periodSeconds](Observer<int64_t> observer) -> Subscription {
    auto core = weak.lock();
    if (!core) return {};
    return core->Add(
        periodSeconds, periodSeconds,
        [onNext = std::move(observer.onNext)](int64_t count) {
          if (onNext) onNext(count);
        },
        core);
  });
}

Subscription Scheduler::Delay(double seconds, std::function<void()> action) {
  return m_core->Add(seconds, 0, [action = std::move(action)](int64_t) { action(); }, m_core);
}

int Scheduler::PendingCount() const {
  return static_cast<int>(std::count_if(m_core->tasks.begin(), m_core->tasks.end(),
                                        [](const auto& t) { return !t->cancelled; }));
}

void Scheduler::CancelAll() {
  // The flags stop the remaining tasks even when a timer callback calls this, where Compact
  // returns early.
  for (auto& t : m_core->tasks) t->cancelled = true;
  m_core->Compact();
}

}  // namespace gf
