#pragma once
// Sums of counters that a long-lived profile can push to the top of their range. They stop at the
// end of the range instead of wrapping: a wrapped experience total would load as a negative number
// and drop the player to the lowest rank.
#include <cstdint>
#include <limits>

namespace gf {

// a + b, held at INT32_MAX or INT32_MIN when the true sum lies beyond them.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  int32_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

}  // namespace gf
