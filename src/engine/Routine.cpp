/*
 * Runs started coroutines as tasks held in m_tasks. StartRoutine runs a routine up to its first
 * wait, where Suspend records the wait and the coroutine to resume; ResumeRoutines then resumes
 * the tasks that are due for the given kind of wait. Awaiting another routine moves the task's
 * leaf to that child, and the child's final suspend moves it back. Ended tasks are first marked
 * dead, and their records are erased later, once no routine is running.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/RoutineTask.h"

namespace gf {

using routine_detail::Task;
using routine_detail::Wait;

// Coroutine plumbing ------------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  promise_type& p = self.promise();
  // A nested routine that threw has already set finished, so its awaiting parent is not resumed
  // and the whole task ends.
  if (p.task && p.continuation && !p.task->finished) {
    p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("[Routine] ended by an exception: ", e.what());
  } catch (...) {
    LogError("[Routine] ended by an exception?");
  }
  if (task) task->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(other.m_handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = m_handle.promise();
  // The child joins the parent's task, so its own waits are recorded there; returning its handle
  // starts it at once.
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) child.task->leaf = m_handle;
  return m_handle;
}

void routine_detail::Suspend(Routine::Handle h, Wait wait, double seconds, std::function<bool()> until) {
  Task* task = h.promise().task;
  assert(task && "co_await on a routine that was not started: pass it to StartRoutine");
  const Engine& engine = Engine::Get();
  task->leaf = h;
  task->wait = wait;
  task->resumeAt = engine.m_time + seconds;
  task->waitFrame = engine.m_frameCount;
  // A wait begun in pass 5 is due from pass 6 on, for the kinds that compare passes.
  task->waitPass = engine.m_routinePass;
  task->until = std::move(until);
}

// Scheduling --------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Routine routine, Component* owner) {
  if (!routine.m_handle) return {};
  // A refused routine is destroyed with the parameter, before any of its body has run.
  if (owner && (owner->IsDestroying() || !owner->GetGameObject().ActiveInHierarchy())) {
    LogWarning("[Routine] ", owner->GetGameObject().Name(), " is inactive or destroyed; routine not started?");
    return {};
  }
  auto record = std::make_unique<Task>(std::move(routine));
  Task& task = *record;
  task.id = m_nextTaskId++;
  task.owner = owner;
  task.leaf = task.root.m_handle;
  task.root.m_handle.promise().task = &task;
  // The record is listed before the first run, so a stop requested from inside the routine finds
  // it.
  m_tasks.push_back(std::move(record));
  ResumeTask(task);
  return {task.id};
}

void Engine::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (auto& task : m_tasks) {
    if (task->id != handle.id || task->dead) continue;
    task->stopped = true;
    // A running frame cannot be destroyed under its own code; ResumeTask does it once control
    // returns.
    if (!task->running) DestroyTask(*task);
    return;
  }
}

void Engine::StopRoutinesOf(const Component* owner) {
  // By index: destroying a frame runs destructors of its locals, which may start routines.
  for (size_t i = 0; i < m_tasks.size(); ++i) {
    Task& task = *m_tasks[i];
    if (task.owner != owner || task.dead) continue;
    task.stopped = true;
    if (!task.running) DestroyTask(task);
  }
}

void Engine::ResumeTask(Task& task) {
  task.running = true;
  task.wait = Wait::None;
  ++m_routineDepth;
  task.leaf.resume();
  --m_routineDepth;
  task.running = false;
  if (task.finished || task.stopped) DestroyTask(task);
}

void Engine::DestroyTask(Task& task) {
  if (task.dead) return;
  // Set before the frame goes, so a local's destructor that stops this same task returns early.
  task.dead = true;
  task.until = nullptr;
  Routine frames = std::move(task.root);  // destroyed here, with every nested frame
}

void Engine::ResumeRoutines(Wait kind) {
  const int pass = ++m_routinePass;
  // Routines started during the pass have already run to their first wait and are left for a later
  // pass.
  const size_t count = m_tasks.size();
  for (size_t i = 0; i < count; ++i) {
    Task& task = *m_tasks[i];
    if (task.dead || task.running || task.stopped || task.finished) continue;
    if (task.owner && task.owner->IsDestroying()) continue;  // ends with its owner at the end of the frame
    bool due = false;
    // A wait begun in frame 7 can end in frame 8 at the earliest, even with WaitSeconds(0).
    const bool laterFrame = m_frameCount > task.waitFrame;
    switch (task.wait) {
      case Wait::NextFrame: due = kind == Wait::NextFrame && laterFrame; break;
      case Wait::Seconds:
        due = kind == Wait::NextFrame && laterFrame && m_time >= task.resumeAt - k_TIME_TOLERANCE;
        break;
      case Wait::Until: due = kind == Wait::NextFrame && laterFrame && task.until(); break;
      case Wait::EndOfFrame: due = kind == Wait::EndOfFrame && task.waitPass < pass; break;
      case Wait::PhysicsStep: due = kind == Wait::PhysicsStep && task.waitPass < pass; break;
      case Wait::None: break;
    }
    if (due) ResumeTask(task);
  }
  // At a greater depth this pass was called from inside a routine, and erasing records would shift
  // the indices an outer loop is using.
  if (m_routineDepth == 0) CompactTasks();
}

void Engine::CompactTasks() {
  m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](const auto& t) { return t->dead && !t->running; }),
                m_tasks.end());
}

}  // namespace gf
