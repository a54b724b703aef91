#pragma once
// Small integer and float helpers that the match code and its views call.
#include <cstdint>

namespace gf::MathUtils {

constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
constexpr uint32_t Max(uint32_t a, uint32_t b) { return a > b ? a : b; }
constexpr uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }
// b when a > b, else a (so a NaN in a is returned as is).
constexpr float Min(float a, float b) { return a > b ? b : a; }
constexpr int32_t Abs(int32_t x) { return x < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(x)) : x; }
// a when x < a, else b when x > b, else x.
constexpr int32_t Clamp(int32_t x, int32_t a, int32_t b) { return x < a ? a : (x > b ? b : x); }
// The average rounded down, without overflow.
constexpr uint32_t SafeAverage(uint32_t a, uint32_t b) { return (a & b) + ((a ^ b) >> 1); }
// floor(log2 x) for x >= 1; 0 for x <= 1.
constexpr int32_t Log2(int32_t x) {
  int32_t r = 0;
  while (x > 1) { x >>= 1; ++r; }
  return r;
}
// ceil(log2 x); 0 for x <= 1; 32 above 2^31.
constexpr int32_t CeilLog2(uint32_t x) {
  if (x <= 1) return 0;
  int32_t r = 0;
  uint32_t v = x - 1;
  while (v) { v >>= 1; ++r; }
  return r;
}
constexpr float SmoothStep(float x) { return x * x * (3.0f - 2.0f * x); }

}  // namespace gf::MathUtils
