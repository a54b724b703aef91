#pragma once
// Array mapping for the match views.
#include <span>
#include <type_traits>
#include <vector>

namespace gf::ArrayUtils {

// A new array holding func of each element, in order.
template <typename T1, typename Func>
auto Extract(std::span<const T1> array, Func func) {
  std::vector<std::invoke_result_t<Func, const T1&>> out;
  out.reserve(array.size());
  for (const T1& e : array) out.push_back(func(e));
  return out;
}

}  // namespace gf::ArrayUtils
