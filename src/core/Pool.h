#pragma once
// Pool<T>: one first-in first-out store of reusable T objects per type, filled once at start-up
// so that the match and the search never allocate.
//
// Overflow policy: Get on an empty pool warns and constructs a fresh object (the game goes on,
// a little slower); freeing it later adds it to the pool for good. Objects are not reset on Get or
// Free; users overwrite them. The pool owns every object it ever made, so nothing leaks at exit.
// Single-threaded; one pool per type.
#include <memory>
#include <string_view>
#include <vector>

#include "core/Log.h"

namespace gf {

// The unqualified type name, for log messages ("Got GameState from empty pool!").
template <typename T>
constexpr std::string_view PoolTypeName() {
  std::string_view name = __PRETTY_FUNCTION__;
  const auto start = name.find("T = ") + 4;
  name = name.substr(start, name.find_first_of(";]", start) - start);
  const auto colon = name.rfind("::");
  return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

template <typename T>
class Pool {
 public:
  // Creates the queue with `amount` new objects; a second call warns and starts a new queue.
  static void Initialize(int amount) {
    State& s = Get_();
    if (s.initialized) LogWarning("Initializing Pool<", PoolTypeName<T>(), "> twice?");
    s.initialized = true;
    s.queue.assign(static_cast<size_t>(amount) + 1, nullptr);
    s.head = s.count = 0;
    s.owned.reserve(s.owned.size() + amount);
    for (int i = 0; i < amount; ++i) Push(s, Make(s));
  }

  // The oldest object of the queue, or (with a warning) a newly constructed one.
  static T* Get() {
    State& s = Get_();
    if (s.count == 0) {
      LogWarning("Got ", PoolTypeName<T>(), " from empty pool!");
      return Make(s);
    }
    T* elem = s.queue[s.head];
    s.head = (s.head + 1) % s.queue.size();
    --s.count;
    return elem;
  }

  // Puts elem at the end of the queue; null is refused with a warning.
  static void Free(T* elem) {
    if (!elem) {
      LogWarning("Tried to free null ", PoolTypeName<T>(), " pool elem ?");
      return;
    }
    Push(Get_(), elem);
  }

  static int Count() { return static_cast<int>(Get_().count); }
  static bool IsInitialized() { return Get_().initialized; }

 private:
  struct State {
    bool initialized = false;
    std::vector<T*> queue;  // ring buffer, one slot kept spare
    size_t head = 0, count = 0;
    std::vector<std::unique_ptr<T>> owned;
  };
  static State& Get_() {
    static State s_state;
    return s_state;
  }
  static T* Make(State& s) {
    s.owned.push_back(std::make_unique<T>());
    return s.owned.back().get();
  }
  // Grows only when more objects are freed than the pool ever held (after empty-pool Gets).
  static void Push(State& s, T* elem) {
    if (s.count + 1 >= s.queue.size()) {
      std::vector<T*> bigger(s.queue.size() * 2 + 2, nullptr);
      for (size_t i = 0; i < s.count; ++i) bigger[i] = s.queue[(s.head + i) % s.queue.size()];
      s.queue = std::move(bigger);
      s.head = 0;
    }
    s.queue[(s.head + s.count) % s.queue.size()] = elem;
    ++s.count;
  }
};

}  // namespace gf
