#pragma once
// Component: behaviour attached to a GameObject. Derive from it and override the callbacks the
// behaviour needs; the engine calls them in this order:
//
//   Awake        once, when created — or, if its object is inactive then, when first activated.
//                Components made by one Instantiate or scene build wake together after the build.
//   OnEnable     each time it becomes enabled and its object active in the hierarchy
//   Start        once, before the first physics step or frame it takes part in (and only while
//                enabled); never in the frame pass during which it was created
//   FixedUpdate  every physics step (1/60 s of engine time; zero or more per frame, before Update)
//   Update       every rendered frame
//   LateUpdate   every rendered frame, after every Update, the routines and the tweens
//   OnFrameDrawn every rendered frame, after the frame has been drawn
//   OnDisable    each time it stops taking part (disabled, deactivated, or about to be destroyed)
//   OnDestroy    once, at the end of the frame in which it or its object was destroyed (only if it
//                had woken); its routines have stopped, its Subscriptions() end right after
//
// Per-frame callbacks go to components that are enabled, whose object is active in the hierarchy,
// that have started and are not being destroyed. Components created or destroyed during a pass
// join or leave the passes after it.
#include "core/Reactive.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace gf {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject& GetGameObject() const { return *m_gameObject; }
  Transform& GetTransform() const;

  bool Enabled() const { return m_enabled; }
  // Calls OnEnable / OnDisable at once when that changes whether the component takes part.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Runs `routine` at once up to its first wait; it then belongs to this component (see Routine.h).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Subscriptions that end with the component, right after its OnDestroy:
  //   source.Subscribe(...).AddTo(Subscriptions());
  CompositeSubscription& Subscriptions() { return m_subscriptions; }

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnFrameDrawn() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class GameObject;

  // Whether per-frame callbacks may reach the component now (started or not).
  bool TakesPart() const;
  void CallAwake();
  void CallEnable();
  void CallDisable();

  CompositeSubscription m_subscriptions;
  GameObject* m_gameObject = nullptr;
  bool m_enabled = true;
  bool m_awake = false;
  bool m_started = false;
  bool m_enableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool m_startQueued = false;
  bool m_tornDown = false;      // OnDisable / OnDestroy of its destruction have run
};

}  // namespace gf
