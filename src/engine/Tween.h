#pragma once
// Tweens: values animated over engine time along an easing curve (Easing.h).
//
//   TweenScale(popup.GetTransform(), glm::vec3(1), 0.3).SetEase(Ease::OutBack).OnComplete([&] { ... });
//   Sequence s = MakeSequence();
//   s.Append(TweenScale(t, big, 0.2)).Append(TweenScale(t, glm::vec3(1), 0.2)).AppendCallback(done);
//
// Timing: a tween starts counting in the frame after the one it was created in (its first step
// is one frame time), so it ends `delay + duration × loops` seconds of engine time after its
// creation. It reads its start value when it starts (after its delay); on its last step it sets
// exactly the end value (the start value for Punch and even yoyo loops), then calls OnComplete.
// A tween with a target is killed, silently, when the target is freed; the transform helpers
// target the transform's object. Handles are cheap to copy; an empty handle ignores every call.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Easing.h"
#include "engine/Object.h"

namespace gf {

class Transform;
struct TweenCore;

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Seconds to wait before starting.
  Tween& SetDelay(double seconds);
  // Plays `loops` times (-1: until killed); Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Killed when `target` is freed (or by Tweens::Kill(target)).
  Tween& SetTarget(const Object* target);
  // Called once, after the last step (not when killed without completing).
  Tween& OnComplete(std::function<void()> callback);
  // Called after every step.
  Tween& OnUpdate(std::function<void()> callback);

  // Stops the tween; with `complete`, first jumps to its end, calling OnComplete (a tween that
  // loops forever is just stopped).
  void Kill(bool complete = false);
  // Playing or waiting for its delay: neither completed nor killed.
  bool IsActive() const;
  bool IsComplete() const;
  // Seconds of one loop (a sequence: its whole length), without the delay.
  double Duration() const;
  explicit operator bool() const { return m_core != nullptr; }

 protected:
  friend class TweenManager;
  friend class Sequence;
  friend Tween MakeTween(double, std::function<void()>, std::function<void(float)>);
  explicit Tween(std::shared_ptr<TweenCore> core) : m_core(std::move(core)) {}
  std::shared_ptr<TweenCore> m_core;
};

// Tweens played one after another (Append), side by side (Join, Insert), with waits and calls.
// A tween added to a sequence is played by it, no longer on its own; add it before it starts.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // After everything added so far.
  Sequence& Append(const Tween& tween);
  // At the same time as the last thing appended.
  Sequence& Join(const Tween& tween);
  // At `seconds` from the sequence's start.
  Sequence& Insert(double seconds, const Tween& tween);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(double seconds, std::function<void()> callback);

  Sequence& SetEase(Ease) = delete;  // sequences run in linear time
  Sequence& SetLoops(int, LoopType) = delete;

 private:
  friend Sequence MakeSequence();
  explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
  double m_lastStart = 0;
};

// The building block: `start` runs when the tween starts, `apply` receives the eased progress.
Tween MakeTween(double duration, std::function<void()> start, std::function<void(float eased)> apply);
Sequence MakeSequence();
// Calls `callback` after `seconds` of engine time.
Tween DelayedCall(double seconds, std::function<void()> callback);

// From the value `get` returns when the tween starts, to `end`. V: float or a glm vector.
template <typename V>
Tween TweenTo(std::function<V()> get, std::function<void(const V&)> set, V end, double duration) {
  auto from = std::make_shared<V>();
  return MakeTween(duration, [from, get] { *from = get(); },
                   [from, set, end](float e) { set(*from + (end - *from) * e); });
}
template <typename V>
Tween TweenFromTo(V from, V to, double duration, std::function<void(const V&)> set) {
  return MakeTween(duration, nullptr, [from, to, set](float e) { set(from + (to - from) * e); });
}
inline Tween TweenFloat(float from, float to, double duration, std::function<void(const float&)> set) {
  return TweenFromTo<float>(from, to, duration, std::move(set));
}

// Transform helpers (targets: the transform's object).
Tween TweenScale(Transform& transform, const glm::vec3& to, double duration);
Tween TweenLocalPosition(Transform& transform, const glm::vec3& to, double duration);
Tween TweenLocalPositionX(Transform& transform, float to, double duration);
Tween TweenLocalPositionY(Transform& transform, float to, double duration);
Tween TweenPosition(Transform& transform, const glm::vec3& to, double duration);
// Along the shortest arc.
Tween TweenLocalRotation(Transform& transform, const glm::quat& to, double duration);

// Owned by the engine; advances every tween once per frame, after the routines.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  void Add(std::shared_ptr<TweenCore> tween, int createdFrame);
  void Update(double frameTime, int frameCount);
  // Kills the tweens whose target is `target`; returns how many.
  int KillTarget(const Object* target, bool complete = false);
  void KillAll();
  // Tweens neither completed nor killed, sequence members excluded.
  int ActiveCount() const;

 private:
  std::vector<std::shared_ptr<TweenCore>> m_tweens;
};

struct Tweens {
  static int Kill(const Object* target, bool complete = false);
  static int ActiveCount();
};

}  // namespace gf
