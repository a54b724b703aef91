#pragma once
// A growable array list whose Clear keeps its storage, so a list reused every frame stops
// allocating once it has reached its working size. The indexer is unchecked against Size().
#include <cstddef>
#include <memory>

namespace gf {

template <typename T>
class ClearableList {
 public:
  ClearableList() = default;
  explicit ClearableList(int startingSize) : m_buffer(std::make_unique<T[]>(startingSize)), m_capacity(startingSize) {}

  // Grows to max(2 x capacity, 32) when full, keeping the elements.
  void Add(const T& item) {
    if (m_size == m_capacity) Grow();
    m_buffer[m_size++] = item;
  }
  // Size becomes 0; the buffer and its old contents stay.
  void Clear() { m_size = 0; }

  T& operator[](int i) { return m_buffer[i]; }
  const T& operator[](int i) const { return m_buffer[i]; }
  int Size() const { return m_size; }
  int Capacity() const { return m_capacity; }
  bool Empty() const { return m_size == 0; }

  T* begin() { return m_buffer.get(); }
  T* end() { return m_buffer.get() + m_size; }
  const T* begin() const { return m_buffer.get(); }
  const T* end() const { return m_buffer.get() + m_size; }

 private:
  void Grow() {
    const int capacity = m_capacity * 2 > 32 ? m_capacity * 2 : 32;
    auto next = std::make_unique<T[]>(capacity);
    for (int i = 0; i < m_size; ++i) next[i] = m_buffer[i];
    m_buffer = std::move(next);
    m_capacity = capacity;
  }

  std::unique_ptr<T[]> m_buffer;
  int m_capacity = 0;
  int m_size = 0;
};

}  // namespace gf
