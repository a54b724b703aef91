#pragma once
// Main-thread timers, intervals, delays and per-frame streams, run by the frame loop.
//
// The scheduler has no clock of its own: the frame loop calls Tick(now) once per rendered frame with
// the engine time in seconds, and tests call it with whatever time they need. `Scheduler::Main()` is
// the one the game's frame loop drives; tests may also make their own.
//
//   Scheduler::Main().Interval(1.0).Subscribe([](int64_t n) { ... }).AddTo(m_subscriptions);
//   Scheduler::Main().Delay(0.3, [this] { Open(); }).AddTo(m_subscriptions);
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Reactive.h"

namespace gf {

class Scheduler {
 public:
  // `startTime`: the time, in seconds, before the first Tick.
  explicit Scheduler(double startTime = 0.0);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // The scheduler of the game's main thread, driven by the engine's frame loop.
  static Scheduler& Main();

  // Advances to `now` (seconds; a time before the current one counts as no time passing). Runs every
  // timer due at or before `now` in order of due time (equal times: in order of creation), each
  // interval once per period passed, so a long frame catches up; then publishes EveryUpdate. Timers
  // created during a Tick are first considered by the next one.
  void Tick(double now);
  // Publishes EveryEndOfFrame; the frame loop calls it after the frame is drawn.
  void EndOfFrame();

  // Time of the last Tick, seconds.
  double Now() const;
  // Number of Ticks so far.
  int64_t FrameCount() const;

  // Per subscription: one Unit `seconds` after subscribing (at the first Tick at or after it), then
  // completion.
  Observable<Unit> Timer(double seconds);
  // Per subscription: 0, 1, 2 … every `periodSeconds` (> 0) after subscribing; never completes.
  Observable<int64_t> Interval(double periodSeconds);
  // The frame count at each Tick.
  Observable<int64_t> EveryUpdate() const { return m_update.AsObservable(); }
  // The frame count at each EndOfFrame.
  Observable<int64_t> EveryEndOfFrame() const { return m_endOfFrame.AsObservable(); }
  // Runs `action` once, `seconds` from now; disposing the subscription first cancels it.
  [[nodiscard]] Subscription Delay(double seconds, std::function<void()> action);

  // Number of timers and intervals waiting.
  int PendingCount() const;
  // Cancels every timer and interval (per-frame subscribers stay); for tests that share Main().
  void CancelAll();

 private:
  struct Core;
  std::shared_ptr<Core> m_core;
  Subject<int64_t> m_update;
  Subject<int64_t> m_endOfFrame;
};

}  // namespace gf
