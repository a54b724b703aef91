#pragma once
// Routines: C++20 coroutines that the engine resumes on its frame loop.
//
//   Routine Blink(Image& image) {
//     for (int i = 0; i < 3; ++i) {
//       image.SetVisible(false);
//       co_await WaitSeconds(0.2);
//       image.SetVisible(true);
//       co_await NextFrame();
//     }
//   }
//   StartRoutine(Blink(image));        // from a component: ends with it
//
// A routine runs at once up to its first wait. Waits (all measured from the moment of waiting):
//   NextFrame()        — the next frame, after the per-frame callbacks
//   WaitSeconds(s)     — the first frame at which engine time has advanced by s (never this frame)
//   WaitUntil(f)       — the first frame, from the next one on, in which f() is true; no wait when
//                        it is true already
//   EndOfFrame()       — after the current frame has been drawn
//   NextPhysicsStep()  — after the next physics step's callbacks
//   co_await Other()   — runs another routine as a step of this one
// A routine owned by a component stops when the component is destroyed or its object deactivated
// (disabling the component alone does not stop it). Stopping destroys the coroutine frame, so
// locals are destroyed and nothing after the current wait runs. Main thread only.
#include <coroutine>
#include <functional>
#include <utility>

namespace gf {

class Component;

namespace routine_detail {
enum class Wait { None, NextFrame, Seconds, Until, EndOfFrame, PhysicsStep };
struct Task;
}  // namespace routine_detail

class Routine {
 public:
  struct promise_type {
    routine_detail::Task* task = nullptr;
    std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine from another one runs it in place; the outer one goes on when it ends.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class Engine;
  explicit Routine(Handle handle) : m_handle(handle) {}
  Handle m_handle;
};

// Identifies a started routine for StopRoutine; 0 is "none".
struct RoutineHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
};

// The awaitable waits --------------------------------------------------------------------------

namespace routine_detail {
// Registers the waiting coroutine with its task; shared by every awaitable below.
void Suspend(Routine::Handle h, Wait wait, double seconds, std::function<bool()> until);
}  // namespace routine_detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { routine_detail::Suspend(h, routine_detail::Wait::NextFrame, 0, {}); }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { routine_detail::Suspend(h, routine_detail::Wait::Seconds, seconds, {}); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> f) : condition(std::move(f)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) {
    routine_detail::Suspend(h, routine_detail::Wait::Until, 0, std::move(condition));
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { routine_detail::Suspend(h, routine_detail::Wait::EndOfFrame, 0, {}); }
  void await_resume() const noexcept {}
};

struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { routine_detail::Suspend(h, routine_detail::Wait::PhysicsStep, 0, {}); }
  void await_resume() const noexcept {}
};

}  // namespace gf
