#pragma once
// The read side of InstanceHolder<T>, for code that names it as an interface.
#include "core/Reactive.h"

namespace gf {

template <typename T>
class IReactiveSingleton {
 public:
  virtual ~IReactiveSingleton() = default;
  virtual T* Instance() const = 0;
  virtual Observable<T*> InstanceAsObservable() const = 0;
};

}  // namespace gf
