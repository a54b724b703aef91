/*
 * Plays timed animations, alone or grouped on a timeline. The factories register a shared
 * TweenCore with the engine's TweenManager and hand out a handle to it; Update adds the frame time
 * to the core's clock, and GoTo turns that absolute time into a start call, an eased value, an
 * update call and finally a completion call. A sequence is the same kind of core, but its step
 * passes its time on to its children, so members leave the manager's list and are driven by their
 * parent. Callbacks run in the middle of these steps and may kill the tween, hence the repeated
 * Active() checks.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace gf {

// Slack for clocks that are sums of frame times: without it, a sum that rounds to just under a
// boundary would start or finish a frame late.
constexpr double k_TIME_EPSILON = Engine::k_TIME_TOLERANCE;

struct TweenCore {
  struct Child {
    // Counted from the end of the sequence's own delay.
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // or, for a call:
    std::function<void()> callback;
    bool done = false;
  };

  double duration = 0;
  double delay = 0;
  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::function<void()> start;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  Ref<Object> target;
  // Tells a target that was freed from one that was never set; the reference is null in both
  // cases.
  bool hasTarget = false;

  bool isSequence = false;
  std::vector<Child> children;

  double elapsed = 0;  // since creation, delay included
  int createdFrame = 0;
  bool started = false;
  bool complete = false;
  bool killed = false;
  bool inSequence = false;

  bool Active() const { return !complete && !killed; }
  bool TargetLost() const { return hasTarget && !target; }
  double Length() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * loops;
  }

  // Moves to `time` seconds after creation (delay included), applying values and callbacks.
  void GoTo(double time) {
    if (!Active()) return;
    elapsed = time;
    if (time < delay - k_TIME_EPSILON) return;
    if (!started) {
      // Set before the call, so a start callback that kills with completion re-enters GoTo without
      // starting twice.
      started = true;
      if (start) start();
      if (!Active()) return;  // the start callback killed it
    }
    // Inside the tolerance, time can still be slightly below the delay; the clamp keeps that from
    // becoming a negative position.
    const double active = std::max(0.0, time - delay);
    const bool finished = isSequence ? StepChildren(active) : StepValue(active);
    if (!Active()) return;
    if (onUpdate) onUpdate();
    if (finished && Active()) {
      // Set before the callback, so that a Kill inside onComplete does nothing. The Active() test
      // above skips this when onUpdate has already ended the tween, which keeps completion to a
      // single report.
      complete = true;
      if (onComplete) onComplete();
    }
  }

  // Applies the value for `active` seconds after the delay and returns true on the last step. With
  // duration 0.5, three Yoyo loops and active 0.7, loop is 1 and within is 0.2, so p is 0.4,
  // flipped to 0.6 because loop 1 runs backwards.
  bool StepValue(double active) {
    const bool finite = loops >= 0;
    if (duration <= 0 || (finite && active >= duration * loops - k_TIME_EPSILON)) {
      if (!finite && duration <= 0) return false;  // nothing to animate, forever
      // An even number of Yoyo loops ends where it began, so progress 0 is applied instead of 1.
      // Zero loops also end here, on the first step.
      const int n = finite ? loops : 1;
      const bool endsReversed = loopType == LoopType::Yoyo && n % 2 == 0;
      if (apply) apply(Evaluate(ease, endsReversed ? 0.0f : 1.0f));
      return true;
    }
    const double loop = std::floor(active / duration);
    const double within = std::clamp(active - loop * duration, 0.0, duration);
    float p = static_cast<float>(within / duration);
    if (loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) p = 1 - p;
    if (apply) apply(Evaluate(ease, p));
    return false;
  }

  // Steps the members in the order they were added, not by start time. Each gets its own clock: a
  // tween at 1.0 with active 1.25 goes to 0.25, from which its own delay is then taken.
  bool StepChildren(double active) {
    bool allDone = true;
    for (size_t i = 0; i < children.size(); ++i) {
      Child& c = children[i];
      if (c.done) continue;
      if (active < c.at - k_TIME_EPSILON) {
        allDone = false;
        continue;
      }
      if (c.tween) {
        TweenCore& t = *c.tween;
        // A member that lost its target counts as done, so the rest of the sequence plays on.
        if (t.TargetLost()) t.killed = true;
        t.GoTo(active - c.at);
        c.done = !t.Active();
      } else {
        // Marked first, so a callback that makes the sequence step again is not called a second
        // time.
        c.done = true;
        if (c.callback) c.callback();
      }
      if (!Active()) return false;
      allDone = allDone && c.done;
    }
    // The length check keeps the sequence running through a trailing interval after its last
    // member is done.
    return allDone && active >= duration - k_TIME_EPSILON;
  }
};

// Tween -------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  // Sequence deletes this setter, but a sequence held as a plain Tween still gets here, so the
  // core is checked too.
  if (m_core && !m_core->isSequence) m_core->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(double seconds) {
  // Insert reads a member's length once, so set the delay before adding the tween to a sequence.
  if (m_core) m_core->delay = std::max(0.0, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (m_core && !m_core->isSequence) {
    m_core->loops = loops < 0 ? -1 : loops;
    m_core->loopType = type;
  }
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (m_core) {
    m_core->target = Ref<Object>(const_cast<Object*>(target));
    m_core->hasTarget = target != nullptr;
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (m_core) m_core->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (m_core) m_core->onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!m_core || !m_core->Active()) return;
  // One second past the end clears the tolerance: delay 1 and two loops of 0.5 give a length of 2
  // and a jump to 3. A tween still in its delay starts and ends within this call. With a lost
  // target the jump is skipped, as apply may use the freed object.
  if (complete && m_core->loops >= 0 && !m_core->TargetLost()) m_core->GoTo(m_core->Length() + 1);
  m_core->killed = true;
}

bool Tween::IsActive() const { return m_core && m_core->Active(); }
bool Tween::IsComplete() const { return m_core && m_core->complete; }
double Tween::Duration() const { return m_core ? m_core->duration : 0; }

// Sequence ----------------------------------------------------------------------------------

Sequence MakeSequence() {
  auto core = std::make_shared<TweenCore>();
  core->isSequence = true;
  Engine::Get().Tweens().Add(core, Engine::Get().FrameCount());
  return Sequence(core);
}

Sequence& Sequence::Insert(double seconds, const Tween& tween) {
  // A sequence inside itself would own itself and step itself without end.
  if (!m_core || !tween.m_core || tween.m_core == m_core) return *this;
  TweenCore& child = *tween.m_core;
  child.inSequence = true;
  if (child.loops < 0) child.loops = 1;  // a sequence needs an end; endless members play once
  m_core->children.push_back({seconds, tween.m_core, nullptr, false});
  // Grows only if the member ends later: with length 0.5, a 0.3 tween at 0.4 gives 0.7, which is
  // where the next Append starts.
  m_core->duration = std::max(m_core->duration, seconds + child.Length());
  // Kept in the handle, not the core, and untouched by intervals and callbacks, so Join lines up
  // with the last tween added through this handle.
  m_lastStart = seconds;
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (!m_core) return *this;
  return Insert(m_core->duration, tween);
}

Sequence& Sequence::Join(const Tween& tween) { return Insert(m_lastStart, tween); }

Sequence& Sequence::AppendInterval(double seconds) {
  if (m_core) m_core->duration += std::max(0.0, seconds);
  return *this;
}

Sequence& Sequence::InsertCallback(double seconds, std::function<void()> callback) {
  if (!m_core) return *this;
  m_core->children.push_back({seconds, nullptr, std::move(callback), false});
  m_core->duration = std::max(m_core->duration, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (!m_core) return *this;
  return InsertCallback(m_core->duration, std::move(callback));
}

// Factories ---------------------------------------------------------------------------------

Tween MakeTween(double duration, std::function<void()> start, std::function<void(float)> apply) {
  auto core = std::make_shared<TweenCore>();
  // A zero duration is valid: the tween applies its end value on the first step after the delay.
  core->duration = std::max(0.0, duration);
  core->start = std::move(start);
  core->apply = std::move(apply);
  Engine::Get().Tweens().Add(core, Engine::Get().FrameCount());
  return Tween(core);
}

Tween DelayedCall(double seconds, std::function<void()> callback) {
  // A tween of no length completes on the first step that reaches its delay, so the completion
  // callback serves as the timer.
  return MakeTween(0, nullptr, nullptr).SetDelay(seconds).OnComplete(std::move(callback));
}

Tween TweenScale(Transform& transform, const glm::vec3& to, double duration) {
  // The lambdas hold the transform by reference; the target set below stops the tween once the
  // object is freed, before they run again.
  return TweenTo<glm::vec3>([&transform] { return transform.LocalScale(); },
                            [&transform](const glm::vec3& v) { transform.SetLocalScale(v); }, to, duration)
      .SetTarget(&transform.GetGameObject());
}

Tween TweenLocalPosition(Transform& transform, const glm::vec3& to, double duration) {
  return TweenTo<glm::vec3>([&transform] { return transform.LocalPosition(); },
                            [&transform](const glm::vec3& v) { transform.SetLocalPosition(v); }, to, duration)
      .SetTarget(&transform.GetGameObject());
}

Tween TweenLocalPositionX(Transform& transform, float to, double duration) {
  return TweenTo<float>([&transform] { return transform.LocalPosition().x; },
                        [&transform](const float& x) {
                          // Reads the position afresh on each step and replaces one axis, so an X
                          // and a Y tween can run on the same transform together.
                          glm::vec3 p = transform.LocalPosition();
                          p.x = x;
                          transform.SetLocalPosition(p);
                        },
                        to, duration)
      .SetTarget(&transform.GetGameObject());
}

Tween TweenLocalPositionY(Transform& transform, float to, double duration) {
  return TweenTo<float>([&transform] { return transform.LocalPosition().y; },
                        [&transform](const float& y) {
                          glm::vec3 p = transform.LocalPosition();
                          p.y = y;
                          transform.SetLocalPosition(p);
                        },
                        to, duration)
      .SetTarget(&transform.GetGameObject());
}

Tween TweenPosition(Transform& transform, const glm::vec3& to, double duration) {
  return TweenTo<glm::vec3>([&transform] { return transform.Position(); },
                            [&transform](const glm::vec3& v) { transform.SetPosition(v); }, to, duration)
      .SetTarget(&transform.GetGameObject());
}

Tween TweenLocalRotation(Transform& transform, const glm::quat& to, double duration) {
  // Built on MakeTween because TweenTo blends linearly, while rotations need slerp. Both lambdas
  // share `from`, which is filled at the start.
  auto from = std::make_shared<glm::quat>();
  return MakeTween(duration, [from, &transform] { *from = transform.LocalRotation(); },
                   [from, to, &transform](float e) { transform.SetLocalRotation(glm::slerp(*from, to, e)); })
      .SetTarget(&transform.GetGameObject());
}

// Manager -----------------------------------------------------------------------------------

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<TweenCore> tween, int createdFrame) {
  tween->createdFrame = createdFrame;
  m_tweens.push_back(std::move(tween));
}

void TweenManager::Update(double frameTime, int frameCount) {
  // By index over the tweens that existed before; callbacks may create or kill tweens.
  const size_t count = m_tweens.size();
  for (size_t i = 0; i < count; ++i) {
    // The copy keeps the core alive and in place if a callback adds a tween and the vector
    // reallocates.
    std::shared_ptr<TweenCore> t = m_tweens[i];
    // A tween created in frame 10 is skipped in frame 10 and takes its first step in frame 11.
    if (!t->Active() || t->inSequence || t->createdFrame >= frameCount) continue;
    if (t->TargetLost()) {
      t->killed = true;
      continue;
    }
    t->GoTo(t->elapsed + frameTime);
  }
  // Sequence members are dropped here too; the sequence's child list keeps them alive.
  m_tweens.erase(std::remove_if(m_tweens.begin(), m_tweens.end(),
                                [](const auto& t) { return !t->Active() || t->inSequence; }),
                 m_tweens.end());
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  const size_t count = m_tweens.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> t = m_tweens[i];
    if (!t->Active() || !t->hasTarget || t->target.Get() != target) continue;
    Tween(t).Kill(complete);
    ++killed;
  }
  return killed;
}

void TweenManager::KillAll() {
  // Flagged before the list is emptied, so handles held elsewhere report inactive. No completion
  // callback runs.
  for (auto& t : m_tweens) t->killed = true;
  m_tweens.clear();
}

int TweenManager::ActiveCount() const {
  // A tween added to a sequence stays in the list until the next Update, so members are filtered
  // out here as well.
  return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(),
                                        [](const auto& t) { return t->Active() && !t->inSequence; }));
}

int Tweens::Kill(const Object* target, bool complete) { return Engine::Get().Tweens().KillTarget(target, complete); }
int Tweens::ActiveCount() { return Engine::Get().Tweens().ActiveCount(); }

}  // namespace gf
