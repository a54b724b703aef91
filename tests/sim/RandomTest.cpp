/*
 * Pins the generator bit for bit, then checks the weighted pick that draws from it. Expected draws
 * are worked out by hand from the raw 64-bit words of a second generator with the same seed, so
 * the order in which bits are spent is fixed too. bitCount counts the bits already used of the
 * current word.
 */
#include "sim/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace gf {

TEST(StandaloneRandom, SeedZeroMatchesKnownState) {
  StandaloneRandom r(0);
  EXPECT_EQ(r.s1, 0x936C1C00E7EC1DDEull);
  EXPECT_EQ(r.s2, 0x787F95DB2D4B866Aull);
  EXPECT_EQ(r.Next64(), 0x63DFCC1FFC916F73ull);
  EXPECT_EQ(r.Next64(), 0x69E982D76655DB7Eull);
}

TEST(StandaloneRandom, RangeConsumesOnlyTheBitsItNeeds) {
  StandaloneRandom r(7);
  EXPECT_EQ(r.Range(5, 6), 5);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.bitCount, 64);  // nothing drawn yet

  // Range(0, 6) takes 3 bits per attempt from the top of the buffer and rejects 6 and 7.
  StandaloneRandom probe(7);
  const uint64_t word = StandaloneRandom(7).Next64();
  int expected = -1, used = 0;
  // Shifts run 61, 58 ... 1, giving 21 attempts from one word; if all were rejected, expected
  // would stay -1 and the assert below would stop the test.
  for (int shift = 61; shift >= 0; shift -= 3) {
    used += 3;
    const int v = static_cast<int>((word >> shift) & 7);
    if (v < 6) { expected = v; break; }
  }
  ASSERT_GE(expected, 0);
  EXPECT_EQ(probe.Range(0, 6), expected);
  EXPECT_EQ(probe.bitCount, used);
}

TEST(StandaloneRandom, DrawsAcrossBufferBoundaryKeepHighBitsFirst) {
  StandaloneRandom a(3), b(3);
  const uint64_t w1 = StandaloneRandom(3).Next64();
  // Use 60 bits, then ask for 8: 4 come from the old word, 4 from the new one.
  for (int i = 0; i < 15; ++i) a.Range(0, 16);
  // A fresh generator replays the seed to reach the second word without disturbing a, which has
  // spent 15 x 4 = 60 bits; a span of 16 never rejects.
  StandaloneRandom c(3);
  c.Next64();
  const uint64_t w2 = c.Next64();
  const uint32_t v = static_cast<uint32_t>(a.Range(0, 256));
  EXPECT_EQ(v, static_cast<uint32_t>(((w1 & 0xF) << 4) | (w2 >> 60)));
  EXPECT_EQ(a.bitCount, 4);
  (void)b;
}

TEST(StandaloneRandom, RangeStaysInBoundsForNegativeAndFullSpans) {
  StandaloneRandom r(11);
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
  }
  r.Next();  // full span: must terminate
}

TEST(RandomExtension, WeightTables) {
  StandaloneRandom r(5);
  // Zero weights in front must be skipped, so index 2 is the only possible answer; a table with no
  // weight at all gives -1.
  const std::array<int32_t, 3> onlyLast{0, 0, 5};
  const std::array<int32_t, 7> items{2500, 0, 500, 1000, 2000, 2000, 2000};
  std::array<int, 7> seen{};
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(RandomExtension::GetRandomIndexFromWeightTable(r, onlyLast), 2);
    seen[RandomExtension::GetRandomIndexFromWeightTable(r, items)]++;
  }
  EXPECT_EQ(seen[1], 0);
  for (int k : {0, 2, 3, 4, 5, 6}) EXPECT_GT(seen[k], 0);
  const std::array<int32_t, 2> none{0, 0};
  EXPECT_EQ(RandomExtension::GetRandomIndexFromWeightTable(r, none), -1);
}

}  // namespace gf
