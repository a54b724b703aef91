#pragma once
// Observable values, observable lists and event streams: the game's small synchronous reactive layer.
//
//   ReactiveProperty<int> exp{0};
//   exp.Subscribe([](int v) { ... }).AddTo(m_subscriptions);   // called with 0 at once, then on changes
//   exp.SetValue(80);                                          // the subscriber runs inside this call
//
// Rules that hold for every type here:
// - Main thread only. Every notification runs synchronously inside the change that caused it.
// - Subscribers are called in the order they subscribed. One added during a notification first hears
//   the next one; one ended during a notification (even itself) is not called again, not even later
//   in the same notification.
// - A change made from inside a notification is delivered at once, depth first: subscribers later in
//   the outer notification then hear the outer value after the inner one. Don't set a value from its
//   own subscriber unless that order is fine.
// - A `Subscription` ends when it is disposed, destroyed, or when its source completes or is destroyed.
//   Ending it twice, or after the source is gone, is harmless.
// - Destroying a source completes it: its subscribers' completion callbacks run and their
//   subscriptions end.
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace gf {

// The value of streams that only say "it happened".
struct Unit {
  bool operator==(const Unit&) const = default;
};

class CompositeSubscription;

// Handle of one running subscription; ending it stops the calls. Move-only; destroying it ends it.
class Subscription {
 public:
  Subscription() = default;
  // `end` runs once, at the first Dispose (or destruction).
  explicit Subscription(std::function<void()> end) : m_end(std::move(end)) {}
  Subscription(Subscription&& other) noexcept : m_end(std::exchange(other.m_end, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Dispose();
      m_end = std::exchange(other.m_end, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  // Ends the subscription now. Safe from inside its own callback.
  void Dispose() {
    if (auto end = std::exchange(m_end, nullptr)) end();
  }
  // True until disposed (a source that completed does not clear it).
  bool IsHeld() const { return static_cast<bool>(m_end); }
  // Hands the subscription to `owner`: it then ends when the owner is cleared or destroyed.
  void AddTo(CompositeSubscription& owner) &&;

 private:
  std::function<void()> m_end;
};

// Owner of many subscriptions; destroying it (or Clear) ends them all, newest first. A scene component,
// screen or service keeps one as a member so that its subscriptions end with it.
class CompositeSubscription {
 public:
  CompositeSubscription() = default;
  CompositeSubscription(const CompositeSubscription&) = delete;
  CompositeSubscription& operator=(const CompositeSubscription&) = delete;
  ~CompositeSubscription() { Clear(); }

  void Add(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }
  // Ends every subscription held; the owner stays usable. Subscriptions added meanwhile end too.
  void Clear() {
    while (!m_subscriptions.empty()) {
      Subscription last = std::move(m_subscriptions.back());
      m_subscriptions.pop_back();
      last.Dispose();
    }
  }
  int Count() const { return static_cast<int>(m_subscriptions.size()); }

 private:
  std::vector<Subscription> m_subscriptions;
};

inline void Subscription::AddTo(CompositeSubscription& owner) && { owner.Add(std::move(*this)); }

// What a subscriber hands over: the value callback and, optionally, the completion callback.
template <typename T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void()> onCompleted;
};

// Two consecutive values of a stream (`Pairwise`).
template <typename T>
struct Pair {
  T previous;
  T current;
  bool operator==(const Pair&) const = default;
};

namespace detail {

// The subscriber list behind every source. Shared so that subscriptions and observables can outlive
// their source (they then do nothing).
template <typename T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
 public:
  Subscription Add(Observer<T> observer) { return Add(std::move(observer), nullptr); }

  // Adds `observer` and, when `replay` is given, calls it with that value before returning.
  Subscription Add(Observer<T> observer, const T* replay) {
    if (m_completed) {
      if (observer.onCompleted) observer.onCompleted();
      return {};
    }
    auto self = this->shared_from_this();  // the replay may destroy the source
    auto entry = std::make_shared<Entry>(Entry{std::move(observer), false});
    m_entries.push_back(entry);
    if (replay && entry->observer.onNext) {
      ++m_depth;
      entry->observer.onNext(*replay);
      --m_depth;
      Compact();
    }
    std::weak_ptr<ObserverList> list = self;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([list, weakEntry] {
      auto self = list.lock();
      auto e = weakEntry.lock();
      if (self && e) self->Remove(*e);
    });
  }

  void Next(const T& value) {
    auto keepAlive = this->shared_from_this();
    ++m_depth;
    // Index loop: entries added during the loop hear the next notification only.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
      std::shared_ptr<Entry> entry = m_entries[i];
      if (!entry->removed) entry->observer.onNext(value);
    }
    --m_depth;
    Compact();
  }

  void Complete() {
    if (m_completed) return;
    auto keepAlive = this->shared_from_this();
    m_completed = true;
    std::vector<std::shared_ptr<Entry>> entries;
    entries.swap(m_entries);
    for (auto& entry : entries) {
      if (entry->removed) continue;
      entry->removed = true;
      if (entry->observer.onCompleted) entry->observer.onCompleted();
    }
  }

  bool HasObservers() const {
    for (const auto& entry : m_entries)
      if (!entry->removed) return true;
    return false;
  }
  bool IsCompleted() const { return m_completed; }

 private:
  struct Entry {
    Observer<T> observer;
    bool removed;
  };

  void Remove(Entry& entry) {
    entry.removed = true;
    Compact();
  }
  void Compact() {
    if (m_depth > 0) return;
    std::erase_if(m_entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> m_entries;
  int m_depth = 0;
  bool m_completed = false;
};

}  // namespace detail

template <typename T>
class Observable;

template <typename T>
Observable<T> Merge(std::vector<Observable<T>> sources);

// A stream that can be subscribed to, and the operators that make new streams from it. Cheap to copy;
// it holds no values itself, and each subscription runs the operators with state of its own.
template <typename T>
class Observable {
 public:
  using SubscribeFunction = std::function<Subscription(Observer<T>)>;

  Observable() = default;  // never calls anything
  explicit Observable(SubscribeFunction subscribe) : m_subscribe(std::move(subscribe)) {}

  [[nodiscard]] Subscription Subscribe(Observer<T> observer) const {
    if (!m_subscribe) return {};
    return m_subscribe(std::move(observer));
  }
  [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> onNext,
                                       std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }

  // Drops each value equal to the one before it (the first always passes).
  Observable<T> DistinctUntilChanged() const {
    auto source = *this;
    return Observable<T>([source](Observer<T> down) {
      auto last = std::make_shared<std::optional<T>>();
      return source.Subscribe(
          [last, next = std::move(down.onNext)](const T& value) {
            if (*last && **last == value) return;
            *last = value;
            next(value);
          },
          std::move(down.onCompleted));
    });
  }

  // Passes the values for which `predicate` is true.
  Observable<T> Where(std::function<bool(const T&)> predicate) const {
    auto source = *this;
    return Observable<T>([source, predicate](Observer<T> down) {
      return source.Subscribe(
          [predicate, next = std::move(down.onNext)](const T& value) {
            if (predicate(value)) next(value);
          },
          std::move(down.onCompleted));
    });
  }

  // Maps each value through `map`.
  template <typename F, typename R = std::decay_t<std::invoke_result_t<F, const T&>>>
  Observable<R> Select(F map) const {
    auto source = *this;
    return Observable<R>([source, map](Observer<R> down) {
      return source.Subscribe(
          [map, next = std::move(down.onNext)](const T& value) { next(map(value)); },
          std::move(down.onCompleted));
    });
  }

  Observable<Unit> AsUnit() const {
    return Select([](const T&) { return Unit{}; });
  }

  // Drops the first `count` values of each subscription (`Skip(1)` on a value drops its replay).
  Observable<T> Skip(int count) const {
    auto source = *this;
    return Observable<T>([source, count](Observer<T> down) {
      auto left = std::make_shared<int>(count);
      return source.Subscribe(
          [left, next = std::move(down.onNext)](const T& value) {
            if (*left > 0) {
              --*left;
              return;
            }
            next(value);
          },
          std::move(down.onCompleted));
    });
  }

  // (previous, current) for each value after the first.
  Observable<Pair<T>> Pairwise() const {
    auto source = *this;
    return Observable<Pair<T>>([source](Observer<Pair<T>> down) {
      auto previous = std::make_shared<std::optional<T>>();
      return source.Subscribe(
          [previous, next = std::move(down.onNext)](const T& value) {
            std::optional<T> before = std::exchange(*previous, value);
            if (before) next(Pair<T>{std::move(*before), value});
          },
          std::move(down.onCompleted));
    });
  }

  // The first `count` values, then completion; the upstream subscription ends right after the last.
  Observable<T> Take(int count) const {
    auto source = *this;
    return Observable<T>([source, count](Observer<T> down) -> Subscription {
      struct State {
        int left;
        bool done = false;
        Subscription upstream;
        Observer<T> down;
      };
      auto state = std::make_shared<State>(State{count, false, {}, std::move(down)});
      auto finish = [](State& s) {
        s.done = true;
        s.upstream.Dispose();
        if (auto completed = std::exchange(s.down.onCompleted, nullptr)) completed();
      };
      if (count <= 0) {
        finish(*state);
        return {};
      }
      // The callbacks own the state: it lives as long as the upstream subscription does.
      state->upstream = source.Subscribe(
          [state, finish](const T& value) {
            State* s = state.get();
            if (s->done) return;
            --s->left;
            if (s->left <= 0) s->done = true;
            if (s->down.onNext) s->down.onNext(value);
            if (s->done) finish(*s);
          },
          [state, finish] {
            if (!state->done) finish(*state);
          });
      // A source that replays on subscription may have delivered everything already.
      if (state->done) state->upstream.Dispose();
      return Subscription([state] {
        state->done = true;
        state->upstream.Dispose();
      });
    });
  }

  Observable<T> First() const { return Take(1); }

  // This stream's values and `other`'s, as they come.
  Observable<T> Merge(const Observable<T>& other) const { return gf::Merge<T>({*this, other}); }

 private:
  SubscribeFunction m_subscribe;
};

// The values of all sources as they come; completes when every source has completed.
template <typename T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  return Observable<T>([sources](Observer<T> down) {
    auto remaining = std::make_shared<size_t>(sources.size());
    auto shared = std::make_shared<Observer<T>>(std::move(down));
    auto subscriptions = std::make_shared<std::vector<Subscription>>();
    for (const auto& source : sources) {
      subscriptions->push_back(source.Subscribe(
          [shared](const T& value) {
            if (shared->onNext) shared->onNext(value);
          },
          [shared, remaining] {
            if (--*remaining == 0 && shared->onCompleted) shared->onCompleted();
          }));
    }
    return Subscription([subscriptions] {
      for (auto& s : *subscriptions) s.Dispose();
    });
  });
}

// An event stream: values are pushed with OnNext and heard by the current subscribers only.
template <typename T>
class Subject {
 public:
  Subject() : m_list(std::make_shared<detail::ObserverList<T>>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  ~Subject() { m_list->Complete(); }

  void OnNext(const T& value) {
    if (!m_list->IsCompleted()) m_list->Next(value);
  }
  // Ends the stream: subscribers hear the completion, later subscribers hear only the completion.
  void OnCompleted() { m_list->Complete(); }
  bool HasObservers() const { return m_list->HasObservers(); }
  bool IsCompleted() const { return m_list->IsCompleted(); }

  [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> onNext,
                                       std::function<void()> onCompleted = {}) const {
    return m_list->Add(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }
  // The stream for subscribers that must not push; stays valid (silent) after the subject is gone.
  Observable<T> AsObservable() const {
    std::weak_ptr<detail::ObserverList<T>> weak = m_list;
    return Observable<T>([weak](Observer<T> observer) -> Subscription {
      if (auto list = weak.lock()) return list->Add(std::move(observer));
      if (observer.onCompleted) observer.onCompleted();
      return {};
    });
  }

 private:
  std::shared_ptr<detail::ObserverList<T>> m_list;
};

// An observable value: each new subscriber hears the current value at once, then every real change
// (a value equal to the current one notifies nobody). T needs ==.
template <typename T>
class ReactiveProperty {
 public:
  explicit ReactiveProperty(T initial = T{}) : m_state(std::make_shared<State>(std::move(initial))) {}
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;
  ~ReactiveProperty() { m_state->list->Complete(); }

  const T& Value() const { return m_state->value; }
  // Stores `value`; notifies when it differs from the current value.
  void SetValue(T value) {
    if (m_state->value == value) return;
    SetValueAndForceNotify(std::move(value));
  }
  // Stores `value` and notifies even when it equals the current value.
  void SetValueAndForceNotify(T value) {
    m_state->value = std::move(value);
    // A copy, so that a subscriber that destroys this property does not read freed memory.
    const T notified = m_state->value;
    m_state->list->Next(notified);
  }

  // Calls `onNext` with the current value now, then with each change.
  [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> onNext,
                                       std::function<void()> onCompleted = {}) const {
    return AsObservable().Subscribe(std::move(onNext), std::move(onCompleted));
  }
  // The value as a stream that replays the current value to each subscriber.
  Observable<T> AsObservable() const {
    std::weak_ptr<State> weak = m_state;
    return Observable<T>([weak](Observer<T> observer) -> Subscription {
      auto state = weak.lock();
      if (!state) {
        if (observer.onCompleted) observer.onCompleted();
        return {};
      }
      const T current = state->value;
      return state->list->Add(std::move(observer), &current);
    });
  }
  bool HasObservers() const { return m_state->list->HasObservers(); }

 private:
  struct State {
    explicit State(T initial) : value(std::move(initial)), list(std::make_shared<detail::ObserverList<T>>()) {}
    T value;
    std::shared_ptr<detail::ObserverList<T>> list;
  };
  std::shared_ptr<State> m_state;
};

template <typename T>
struct CollectionAddEvent {
  int index;
  T value;
};
template <typename T>
struct CollectionRemoveEvent {
  int index;
  T value;
};
template <typename T>
struct CollectionReplaceEvent {
  int index;
  T oldValue;
  T newValue;
};

// An observable list. Each change notifies its event (add, remove, replace, reset), then the new count
// when the count changed. Nothing is replayed on subscription.
template <typename T>
class ReactiveCollection {
 public:
  ReactiveCollection() = default;
  explicit ReactiveCollection(std::vector<T> items) : m_items(std::move(items)) {}
  ReactiveCollection(const ReactiveCollection&) = delete;
  ReactiveCollection& operator=(const ReactiveCollection&) = delete;
  ~ReactiveCollection() {
    *m_alive = false;
    m_add.OnCompleted();
    m_remove.OnCompleted();
    m_replace.OnCompleted();
    m_reset.OnCompleted();
    m_count.OnCompleted();
  }

  int Count() const { return static_cast<int>(m_items.size()); }
  const T& operator[](int index) const { return m_items.at(static_cast<size_t>(index)); }
  const std::vector<T>& Items() const { return m_items; }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  int IndexOf(const T& value) const {
    for (size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i] == value) return static_cast<int>(i);
    return -1;
  }
  bool Contains(const T& value) const { return IndexOf(value) >= 0; }

  void Add(T value) { Insert(Count(), std::move(value)); }
  // 0 ≤ index ≤ Count().
  void Insert(int index, T value) {
    assert(index >= 0 && index <= Count() && "ReactiveCollection::Insert index out of range");
    m_items.insert(m_items.begin() + index, value);
    const auto alive = m_alive;
    m_add.OnNext(CollectionAddEvent<T>{index, std::move(value)});
    if (*alive) m_count.OnNext(Count());
  }
  // Removes the first element equal to `value`; false when there is none.
  bool Remove(const T& value) {
    const int index = IndexOf(value);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }
  // 0 ≤ index < Count().
  void RemoveAt(int index) {
    assert(index >= 0 && index < Count() && "ReactiveCollection::RemoveAt index out of range");
    T removed = std::move(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    const auto alive = m_alive;
    m_remove.OnNext(CollectionRemoveEvent<T>{index, std::move(removed)});
    if (*alive) m_count.OnNext(Count());
  }
  // Replaces the element at `index` (0 ≤ index < Count()); notifies a replacement even for an equal value.
  void Set(int index, T value) {
    assert(index >= 0 && index < Count() && "ReactiveCollection::Set index out of range");
    T old = std::exchange(m_items[static_cast<size_t>(index)], value);
    m_replace.OnNext(CollectionReplaceEvent<T>{index, std::move(old), std::move(value)});
  }
  // Removes everything: a reset event, then the count 0 if the list was not empty.
  void Clear() {
    const bool hadItems = !m_items.empty();
    m_items.clear();
    const auto alive = m_alive;
    m_reset.OnNext(Unit{});
    if (hadItems && *alive) m_count.OnNext(0);
  }

  Observable<CollectionAddEvent<T>> ObserveAdd() const { return m_add.AsObservable(); }
  Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return m_remove.AsObservable(); }
  Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return m_replace.AsObservable(); }
  Observable<Unit> ObserveReset() const { return m_reset.AsObservable(); }
  // The new count after each change of it.
  Observable<int> ObserveCountChanged() const { return m_count.AsObservable(); }

 private:
  std::vector<T> m_items;
  // Lets a change notice that a subscriber destroyed the list before the count event.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  Subject<CollectionAddEvent<T>> m_add;
  Subject<CollectionRemoveEvent<T>> m_remove;
  Subject<CollectionReplaceEvent<T>> m_replace;
  Subject<Unit> m_reset;
  Subject<int> m_count;
};

}  // namespace gf
