#pragma once
// InstanceHolder<T>: holds the one instance of a T (a static member of the kind it serves) and hands
// it exactly once to each subscriber, whether it subscribed before or after the instance was set.
#include <memory>
#include <type_traits>

#include "core/Log.h"
#include "core/Reactive.h"
#include "core/Pool.h"

namespace gf {

template <typename T>
class InstanceHolder {
 public:
  // Holds nothing. Meant for class types; a scalar T logs an error (the holder still works).
  InstanceHolder() : m_instance(std::make_unique<ReactiveProperty<T*>>(nullptr)) {
    if constexpr (k_IS_VALUE_TYPE)
      LogError("[InstanceHolder] ", PoolTypeName<T>(), " is ValueType? Why are weholding an instance?");
  }
  InstanceHolder(const InstanceHolder&) = delete;
  InstanceHolder& operator=(const InstanceHolder&) = delete;

  // The instance held now, or null.
  T* Instance() const { return m_instance ? m_instance->Value() : nullptr; }

  // Yields the held instance once and completes: at once when one is held, otherwise when one is
  // first set. Never yields null. After Destroy it completes without a value.
  Observable<T*> InstanceAsObservable() const {
    if (!m_instance) return Observable<T*>([](Observer<T*> o) {
      if (o.onCompleted) o.onCompleted();
      return Subscription();
    });
    return m_instance->AsObservable().Where([](T* const& t) { return t != nullptr; }).First();
  }

  // Publishes `instance` when nothing is held. When something is, the first instance stays and a
  // warning is logged (an error for scalar types).
  void SetInstance(T* instance) {
    LogInfo("[InstanceHolder] set instance: ", PoolTypeName<T>());
    if (!m_instance) return;
    if (!m_instance->Value()) {
      m_instance->SetValue(instance);
    } else if constexpr (k_IS_VALUE_TYPE) {
      LogError("[InstanceHolder] ", PoolTypeName<T>(), " is ValueType? Why are we setting an instance?");
    } else {
      LogWarning("[InstanceHolder] attempted to set instance for ", PoolTypeName<T>(), " more than once?");
    }
  }

  // Empties the holder, so that a later SetInstance is accepted; an empty holder only warns. Every
  // match ends this way, so emptying a full holder is news, not a warning.
  void DestroyInstance() {
    LogInfo("[InstanceHolder] destroy instance: ", PoolTypeName<T>());
    if (!m_instance || !m_instance->Value()) {
      LogWarning("[InstanceHolder] Attempted to destroy a null instance?");
      return;
    }
    m_instance->SetValue(nullptr);
  }

  // Completes every pending subscription and drops the cell: the holder holds nothing for good.
  void Destroy() { m_instance.reset(); }

 private:
  static constexpr bool k_IS_VALUE_TYPE = std::is_scalar_v<T>;
  std::unique_ptr<ReactiveProperty<T*>> m_instance;
};

}  // namespace gf
