#pragma once
// SceneSingleton<T>: base of scene components of which one instance is expected (derive as
// `class PostProcessController : public SceneSingleton<PostProcessController>`, or put it between
// a component and its own base: `SceneSingleton<SkinPopupUIController, CommonPopupUIController>`).
// The one way to reach such an instance from elsewhere: Instance() where it must exist, Current()
// where its absence is normal.
//
// The instance is held weakly: once it is freed, Instance() searches the scene again instead of
// handing out a dangling pointer.
#include <type_traits>

#include "core/Log.h"
#include "core/Pool.h"
#include "engine/Component.h"
#include "engine/Engine.h"

namespace gf {

template <typename T, typename Base = Component>
class SceneSingleton : public Base {
  static_assert(std::is_base_of_v<Component, Base>, "a scene singleton is a component");

 public:
  // The registered instance; when there is none, searches the active objects for a T and keeps
  // it. Still none: logs "<T> is needed in the scene" and returns null.
  static T* Instance() {
    if (!s_registered) {
      s_registered = FindObjectOfType<T>();
      if (!s_registered) LogError(PoolTypeName<T>(), " is needed in the scene");
    }
    return s_registered.Get();
  }
  // The registered instance, or null: no search and no log, for readers to which absence is normal
  // (a view outside a match, a test without the object).
  static T* Current() { return s_registered.Get(); }

 protected:
  // Registers this object, or — when another instance is registered — warns and destroys this
  // component. A derived class with its own Awake calls RegisterInstance where its set-up is done;
  // false: this one is being destroyed, go no further.
  void Awake() override {
    Base::Awake();
    RegisterInstance();
  }
  bool RegisterInstance() {
    if (ClaimInstance()) return true;
    if (Instance() != this) {
      LogWarning("[Singleton] object of type + ", PoolTypeName<T>(),
                 " was destroyed at set-up: the scene already has one");
      Destroy(static_cast<Component*>(this));
      return false;
    }
    return true;
  }
  // Registers this object when no other is registered or the registered one is on its way out
  // (destroyed this frame: it gives way to its successor); otherwise changes nothing. For a kind
  // whose second instance waits for the first to go instead of being destroyed.
  bool ClaimInstance() {
    if (s_registered && s_registered.Get() != this && !s_registered->IsDestroying()) return false;
    s_registered = static_cast<T*>(this);
    return true;
  }
  // This object stops being the instance (before it is freed, where a successor must not wait
  // for the end of the frame).
  void ReleaseInstance() {
    if (s_registered.Get() == this) s_registered = nullptr;
  }

 private:
  static inline Ref<T> s_registered;
};

}  // namespace gf
