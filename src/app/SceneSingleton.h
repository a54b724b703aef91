#pragma once
// SceneSingleton<T>: base of scene components of which one instance is expected (derive as
// `class PostProcessController : public SceneSingleton<PostProcessController>`).
//
// The instance is held weakly: once it is freed, Instance() searches the scene again instead of
// handing out a dangling pointer.
#include "core/Log.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "core/Pool.h"

namespace gf {

template <typename T>
class SceneSingleton : public Component {
 public:
  // The registered instance; when there is none, searches the active objects for a T and keeps
  // it. Still none: logs "<T> is needed in the scene" and returns null.
  static T* Instance() {
    if (!s_instance) {
      s_instance = FindObjectOfType<T>();
      if (!s_instance) LogError(PoolTypeName<T>(), " is needed in the scene");
    }
    return s_instance.Get();
  }
  // The registered instance, or null: no search and no log, for readers to which absence is normal
  // (a view outside a match, a test without the object).
  static T* Current() { return s_instance.Get(); }

 protected:
  // Registers this object, or — when another instance is registered — warns and destroys this
  // component. A derived class with its own Awake calls RegisterInstance where its set-up is done;
  // false: this one is being destroyed, go no further.
  void Awake() override { RegisterInstance(); }
  bool RegisterInstance() {
    // One on its way out (destroyed this frame) gives way to its successor.
    if (!s_instance || s_instance->IsDestroying()) {
      s_instance = static_cast<T*>(this);
    } else if (Instance() != this) {
      LogWarning("[Singleton] object of type + ", PoolTypeName<T>(),
                 " was destroyed at set-up: the scene already has one");
      Destroy(this);
      return false;
    }
    return true;
  }

 private:
  static inline Ref<T> s_instance;
};

}  // namespace gf
