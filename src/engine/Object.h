#pragma once
// Object: what scene objects and components share — an instance id, the destroy mark and a life
// token that weak references watch. Ref<T>: a pointer that reads null once its object was freed.
//
// Objects are freed by the engine at the end of the frame in which Destroy was called, so a raw
// pointer is safe within the frame it was obtained in; anything kept across frames (layout
// references, pooled effects, targets) is kept as a Ref.
#include <memory>

namespace gf {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the run, counting from 1 in creation order.
  int InstanceId() const { return m_instanceId; }
  // True once Destroy was called; the object is still readable until the end of the frame.
  bool IsDestroying() const { return m_destroying; }

 protected:
  Object();

 private:
  friend class Engine;
  template <typename T> friend class Ref;

  std::shared_ptr<Object*> m_life;  // released when the object is freed; Refs watch it
  int m_instanceId;
  bool m_destroying = false;
};

// A weak pointer to an engine object. Get() is null when the object has been freed (or was never
// set). Cheap to copy; it does not keep the object alive.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : m_object(object) {
    if (object) m_life = static_cast<const Object*>(object)->m_life;
  }
  template <typename U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return m_life.expired() ? nullptr : m_object; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* m_object = nullptr;
  std::weak_ptr<Object*> m_life;
};

}  // namespace gf
