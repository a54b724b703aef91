/*
 * Expands a 32-bit seed into a reproducible bit stream and draws ranged integers and weighted
 * choices from it. Range asks DrawBits for just enough bits to cover its span, and DrawBits
 * refills its 64-bit buffer from Next64. The weighted draw goes through Range, so the order and
 * spans of earlier calls decide what later ones return.
 */
#include "sim/Random.h"

#include <limits>
#include <random>

#include "sim/MathUtils.h"

namespace gf {

void StandaloneRandom::SetSeed(int32_t seed) {
  const uint32_t lo = static_cast<uint32_t>(seed);
  const uint32_t hi = static_cast<uint32_t>(seed | (seed >> 31));
  const uint64_t x = ((static_cast<uint64_t>(hi) << 32) | lo) ^ 0xCA426F87788092DDull;
  s1 = SmallStateRandom::Mix(x + 2 * SmallStateRandom::k_GAMMA);
  s2 = SmallStateRandom::Mix(x + 3 * SmallStateRandom::k_GAMMA);
  // Marks the buffer empty, so bits left over from the previous seed cannot leak into the new
  // stream.
  cur = 0;
  bitCount = 64;
}

uint64_t StandaloneRandom::Next64() {
  uint64_t a = s1;
  const uint64_t b = s2;
  s1 = b;
  a ^= a << 23;
  s2 = a ^ b ^ (a >> 17) ^ (b >> 26);
  return s2 + b;
}

// k is 1 ... 32. Shifts by 64 are avoided: they are undefined in C++.
uint32_t StandaloneRandom::DrawBits(int32_t k) {
  if (bitCount + k <= 64) {
    const uint64_t value = cur >> (64 - k);
    cur = k == 64 ? 0 : cur << k;
    bitCount += k;
    return static_cast<uint32_t>(value);
  }
  // The request straddles two words: with bitCount 60 and k 6, the last 4 old bits become the high
  // part and 2 fresh bits the low part.
  const int32_t have = 64 - bitCount;
  const int32_t j = k - have;
  const uint64_t high = have == 0 ? 0 : cur >> (64 - have);
  cur = Next64();
  const uint64_t low = cur >> (64 - j);
  cur <<= j;
  bitCount = j;
  return static_cast<uint32_t>((high << j) | low);
}

int32_t StandaloneRandom::Range(int32_t min, int32_t max) {
  // Unsigned subtraction keeps spans above 2^31 exact. A span of 5 draws 3 bits and redraws on 5,
  // 6 or 7.
  const uint32_t n = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
  if (n < 2) return min;
  const int32_t k = MathUtils::CeilLog2(n);
  uint32_t value;
  do {
    value = DrawBits(k);
  } while (value >= n);
  return static_cast<int32_t>(static_cast<uint32_t>(min) + value);
}

uint32_t StandaloneRandom::Next() {
  return static_cast<uint32_t>(Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t RandomExtension::GetRandomIndexFromWeightTable(IRandom& r, std::span<const int32_t> weights) {
  int32_t sum = 0;
  for (int32_t w : weights) sum += w;
  // With weights {2, 0, 3}, a is 1 to 5: 1 and 2 pick index 0, 3 to 5 pick index 2, and a zero
  // weight is skipped because a stays at least 1.
  int32_t a = r.Range(1, sum + 1);
  for (size_t j = 0; j < weights.size(); ++j) {
    if (weights[j] >= a) return static_cast<int32_t>(j);
    a -= weights[j];
  }
  return -1;
}

IRandom& RandomUtils::Shared() {
  static StandaloneRandom s_random = [] {
    std::random_device device;
    return StandaloneRandom(static_cast<int32_t>(device()));
  }();
  return s_random;
}

int32_t RandomUtils::RangeNonSync(int32_t start, int32_t end) { return Shared().Range(start, end); }

int32_t RandomUtils::GetRandomIndexFromWeightTableNonSync(std::span<const int32_t> weights) {
  return RandomExtension::GetRandomIndexFromWeightTable(Shared(), weights);
}

}  // namespace gf
