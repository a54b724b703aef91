/*
 * Pins the exact results of the fixed-point type, where 256 raw units make one whole. The
 * constructor takes raw units while Create takes whole numbers, so most cases build values from
 * raw units and compare the raw result. Rounding direction and 32-bit wrapping are part of the
 * contract here, and a change of one unit fails.
 */
#include "sim/FixedPoint.h"

#include <gtest/gtest.h>

#include "sim/MathUtils.h"

namespace gf {
namespace {
FixedPoint R(int32_t raw) { return FixedPoint(raw); }
}  // namespace

TEST(FixedPoint, CeilOfExactIntegersAndZeroIsTheNumberItself) {
  for (const int32_t whole : {0, 1, -1, 3, -3, 100}) {
    EXPECT_EQ(R(whole * 256).Ceil().v, whole * 256) << whole;
    EXPECT_EQ(R(whole * 256).ToIntCeil(), whole) << whole;
  }
}

TEST(FixedPoint, ConversionsRoundAsDocumented) {
  // ToInt rounds down, not towards zero: -1/256 becomes -1.
  EXPECT_EQ(R(-1).ToInt(), -1);
  EXPECT_EQ(R(255).ToInt(), 0);
  EXPECT_EQ(R(128).RoundToInt(), 1);
  // Halves round up: -0.5 plus 0.5 is 0.
  EXPECT_EQ(R(-128).RoundToInt(), 0);
  EXPECT_EQ(R(257).ToIntCeil(), 2);
  EXPECT_EQ(R(-1).Floor().v, -256);
  EXPECT_EQ(R(1).Ceil().v, 256);
  // The fraction counts up from the floor: -256 + 255 = -1.
  EXPECT_EQ(R(-1).GetFractionalPart(), 255);
  EXPECT_EQ(FixedPoint(320).v, 320);
  EXPECT_FLOAT_EQ(FixedPoint(320).ToFloat(), 1.25f);
  EXPECT_EQ(FixedPoint::Create(320).v, 320 * 256);
  EXPECT_EQ(FixedPoint(int64_t{0x1'0000'0005}).v, 5);
  EXPECT_EQ(R(384).ToString(), "384(1.5)");
  EXPECT_TRUE(FixedPoint::AreIntegerPartsDifferent(R(255), R(256)));
  EXPECT_FALSE(FixedPoint::AreIntegerPartsDifferent(R(256), R(511)));
}

TEST(FixedPoint, ArithmeticWrapsAndTruncatesLikeTheRawTables) {
  // A product is divided by 256 rounding down, so 9 gives 0 and -9 gives -1. Division by a plain
  // integer truncates instead: -7 / 2 is -3 below.
  EXPECT_EQ((R(3) * R(3)).v, 0);
  EXPECT_EQ((R(-3) * R(3)).v, -1);
  // The raw product is 2^32, which wraps to 0 before the scaling.
  EXPECT_EQ((R(65536) * R(65536)).v, 0);
  // The dividend is scaled first: 256 * 256 / 30 = 2184.
  EXPECT_EQ((R(256) / R(30)).v, 2184);
  EXPECT_EQ((R(1) / 30).v, 0);
  EXPECT_EQ((R(-7) / 2).v, -3);
  EXPECT_EQ((2 / R(512)).v, 256);
  EXPECT_EQ((R(-300) / 65535u).v, 0);
  EXPECT_EQ((FixedPoint::Create(4) / 3u).v, 341);
  EXPECT_EQ((R(0x7FFFFFFF) + R(1)).v, INT32_MIN);
  EXPECT_EQ((3 - R(256)).v, 512);
  // Only the low five bits of the shift count matter, so 33 shifts by 1.
  EXPECT_EQ((R(5) << 33).v, 10);
  EXPECT_EQ((R(-512) >> 1).v, -256);
  EXPECT_LT((R(-5) ^ R(7)).v, 0);
  EXPECT_GE((R(0) ^ R(7)).v, 0);
  EXPECT_TRUE(R(512) == 2);
  EXPECT_TRUE(R(511) < 2);
  FixedPoint a = R(-9);
  // Abs changes the object itself as well as returning the result.
  EXPECT_EQ(a.Abs().v, 9);
  EXPECT_EQ(a.v, 9);
}

TEST(FixedPoint, ClampTestsMinFirst) {
  const FixedPoint lo = R(100), hi = R(50);  // min above max
  EXPECT_EQ(R(10).Clamp(lo, hi).v, 100);
  // 150 is not below the minimum of 100, so the maximum test applies and gives 50.
  EXPECT_EQ(R(150).Clamp(lo, hi).v, 50);
  EXPECT_EQ(R(75).Clamp(hi, lo).v, 75);
}

// The x part comes first, then y. Angles are radians in raw units: a quarter turn is 1.5708 * 256
// = 402, and the results run from -pi to pi.
TEST(FixedPoint, ATan2Quadrants) {
  const FixedPoint one = FixedPoint::ONE, zero = FixedPoint::ZERO;
  EXPECT_EQ(FixedPoint::ATan2(one, zero).v, 0);
  EXPECT_EQ(FixedPoint::ATan2(zero, one).v, 402);
  EXPECT_EQ(FixedPoint::ATan2(one, one).v, 201);
  EXPECT_EQ(FixedPoint::ATan2(zero, zero).v, 0);
  EXPECT_EQ(FixedPoint::ATan2(-one, zero).v, 804);
  EXPECT_EQ(FixedPoint::ATan2(-one, -one).v, -603);
  EXPECT_EQ(FixedPoint::ATan2(one, -one).v, -201);
  // The table index is the ratio in raw units, so 128 stands for atan(0.5), about 0.4636 * 256 =
  // 119.
  EXPECT_EQ(FixedPoint::ATAN_LUT[128], 119);
  EXPECT_EQ(FixedPoint::ATAN_LUT[256], 201);
}

TEST(MathUtils, IntegerHelpers) {
  EXPECT_EQ(MathUtils::Log2(1), 0);
  EXPECT_EQ(MathUtils::Log2(0), 0);
  EXPECT_EQ(MathUtils::Log2(-5), 0);
  EXPECT_EQ(MathUtils::Log2(7), 2);
  EXPECT_EQ(MathUtils::Log2(8), 3);
  EXPECT_EQ(MathUtils::CeilLog2(1u), 0);
  EXPECT_EQ(MathUtils::CeilLog2(6u), 3);
  EXPECT_EQ(MathUtils::CeilLog2(8u), 3);
  EXPECT_EQ(MathUtils::CeilLog2(0x80000001u), 32);
  // The plain sum would overflow 32 bits; the average must still be exact, and it rounds down as
  // in the next case.
  EXPECT_EQ(MathUtils::SafeAverage(0xFFFFFFFFu, 0xFFFFFFFDu), 0xFFFFFFFEu);
  EXPECT_EQ(MathUtils::SafeAverage(3u, 4u), 3u);
  EXPECT_EQ(MathUtils::Clamp(5, 10, 1), 10);
  EXPECT_EQ(MathUtils::Abs(-4), 4);
  EXPECT_FLOAT_EQ(MathUtils::SmoothStep(0.5f), 0.5f);
}

}  // namespace gf
