#pragma once
// FixedPoint: a signed 32-bit number with 8 fraction bits, the unit of every position (cells),
// speed (cells per frame) and duration (frames) in the match simulation.
//
// All arithmetic works on raw values in 32-bit two's complement and wraps silently: the search
// depends on bit-exact results, so overflow is part of the contract, not an error. Internally the
// operations go through uint32_t so that wrapping is defined behaviour in C++.
// Conversions from int are raw (FixedPoint(320) is 1.25); Create(n) scales by 256.
#include <cstdint>
#include <string>

namespace gf {

class FixedPoint {
 public:
  static constexpr int FP = 8;
  static constexpr int32_t INT_MASK = -256;
  static constexpr int32_t HALF_INTERNAL = 128;
  static constexpr int32_t CEIL_FACTOR = 255;

  int32_t v = 0;

  constexpr FixedPoint() = default;
  // Raw conversion: the int is the raw value, not scaled.
  constexpr explicit FixedPoint(int32_t raw) : v(raw) {}
  // Raw conversion keeping the low 32 bits.
  constexpr explicit FixedPoint(int64_t raw) : v(static_cast<int32_t>(static_cast<uint32_t>(raw))) {}

  static constexpr FixedPoint Create(int32_t n) { return FixedPoint(Wrap(U(n) << FP)); }
  static constexpr FixedPoint CreateFromRaw(int32_t raw) { return FixedPoint(raw); }

  constexpr explicit operator int32_t() const { return v >> FP; }
  constexpr explicit operator int64_t() const { return static_cast<int64_t>(v >> FP); }

  constexpr int32_t GetRaw() const { return v; }
  // Rounds toward minus infinity: raw -1 gives -1.
  constexpr int32_t ToInt() const { return v >> FP; }
  // Nearest, halves upward.
  constexpr int32_t RoundToInt() const { return Wrap(U(v) + HALF_INTERNAL) >> FP; }
  constexpr int32_t ToIntCeil() const { return Wrap(U(v) + CEIL_FACTOR) >> FP; }
  constexpr FixedPoint Floor() const { return FixedPoint(v & INT_MASK); }
  constexpr FixedPoint GetIntegerPart() const { return Floor(); }
  constexpr FixedPoint Ceil() const { return FixedPoint(Wrap(U(v) + CEIL_FACTOR) & INT_MASK); }
  constexpr int32_t GetFractionalPart() const { return v & 0xFF; }
  float ToFloat() const { return static_cast<float>(v) * (1.0f / 256.0f); }
  static constexpr bool AreIntegerPartsDifferent(FixedPoint a, FixedPoint b) { return (U(a.v) ^ U(b.v)) > 255u; }

  // Replaces the value by its absolute value and returns it (raw -MIN wraps to itself).
  constexpr FixedPoint Abs() {
    if (v < 0) v = Wrap(0u - U(v));
    return *this;
  }
  // min is tested first, so with min > max values below min give min and all others above max give max.
  constexpr FixedPoint Clamp(FixedPoint min, FixedPoint max) const {
    if (v < min.v) return min;
    if (v > max.v) return max;
    return *this;
  }
  constexpr FixedPoint Clone() const { return *this; }
  constexpr int32_t CompareTo(FixedPoint o) const { return Wrap(U(v) - U(o.v)); }
  constexpr int32_t GetHashCode() const { return v; }
  // "384(1.5)"
  std::string ToString() const;

  // Angle of (x, y) from the positive x axis in raw angle units (PI is 804), in [-PI, PI].
  static FixedPoint ATan2(FixedPoint x, FixedPoint y);

  static const FixedPoint ZERO, ONE, HALF, MINUS_HALF, TWO, THREE, MINUS_ONE, MAX_VALUE, MIN_VALUE,
      SMALLEST_FRACTION, HUNDRED, SQRT_2, INV_SQRT_2, SQRT_2_MINUS_1, PI, TWO_PI, HALF_PI, THIRD_PI,
      QUARTER_PI, THREE_HALVES_PI, EIGHT_OVER_PI, LN_10;
  // atan(i / 256) * 256 rounded, i = 0 ... 256.
  static const int32_t ATAN_LUT[257];

  // Raw helpers shared by the operators.
  static constexpr uint32_t U(int32_t x) { return static_cast<uint32_t>(x); }
  static constexpr int32_t Wrap(uint32_t x) { return static_cast<int32_t>(x); }
};

constexpr FixedPoint operator+(FixedPoint a, FixedPoint b) { return FixedPoint(FixedPoint::Wrap(FixedPoint::U(a.v) + FixedPoint::U(b.v))); }
constexpr FixedPoint operator-(FixedPoint a, FixedPoint b) { return FixedPoint(FixedPoint::Wrap(FixedPoint::U(a.v) - FixedPoint::U(b.v))); }
constexpr FixedPoint operator+(FixedPoint a, int32_t n) { return a + FixedPoint::Create(n); }
constexpr FixedPoint operator-(FixedPoint a, int32_t n) { return a - FixedPoint::Create(n); }
constexpr FixedPoint operator+(int32_t n, FixedPoint a) { return FixedPoint::Create(n) + a; }
constexpr FixedPoint operator-(int32_t n, FixedPoint a) { return FixedPoint::Create(n) - a; }
constexpr FixedPoint operator-(FixedPoint a) { return FixedPoint(FixedPoint::Wrap(0u - FixedPoint::U(a.v))); }
// Product of the raws in 32 bits, then an arithmetic shift (toward minus infinity).
constexpr FixedPoint operator*(FixedPoint a, FixedPoint b) {
  return FixedPoint(FixedPoint::Wrap(FixedPoint::U(a.v) * FixedPoint::U(b.v)) >> FixedPoint::FP);
}
constexpr FixedPoint operator*(FixedPoint a, int32_t n) { return FixedPoint(FixedPoint::Wrap(FixedPoint::U(a.v) * FixedPoint::U(n))); }
constexpr FixedPoint operator*(int32_t n, FixedPoint a) { return a * n; }
// (a << 8) / b with the shift in 32 bits, truncating toward zero. Divisors are never zero.
constexpr FixedPoint operator/(FixedPoint a, FixedPoint b) {
  const int32_t num = FixedPoint::Wrap(FixedPoint::U(a.v) << FixedPoint::FP);
  if (b.v == -1) return FixedPoint(FixedPoint::Wrap(0u - FixedPoint::U(num)));  // INT_MIN / -1 wraps
  return FixedPoint(num / b.v);
}
constexpr FixedPoint operator/(FixedPoint a, int32_t n) {
  if (n == -1) return -a;
  return FixedPoint(a.v / n);
}
constexpr FixedPoint operator/(int32_t n, FixedPoint a) {
  const int32_t num = FixedPoint::Wrap(FixedPoint::U(n) << 16);
  if (a.v == -1) return FixedPoint(FixedPoint::Wrap(0u - FixedPoint::U(num)));
  return FixedPoint(num / a.v);
}
// 64-bit signed division by an unsigned divisor.
constexpr FixedPoint operator/(FixedPoint a, uint32_t u) {
  return FixedPoint(static_cast<int64_t>(a.v) / static_cast<int64_t>(u));
}
constexpr FixedPoint operator<<(FixedPoint a, int k) { return FixedPoint(FixedPoint::Wrap(FixedPoint::U(a.v) << (k & 31))); }
constexpr FixedPoint operator>>(FixedPoint a, int k) { return FixedPoint(a.v >> (k & 31)); }
constexpr FixedPoint operator^(FixedPoint a, FixedPoint b) { return FixedPoint(a.v ^ b.v); }
constexpr FixedPoint operator^(FixedPoint a, int32_t n) { return FixedPoint(a.v ^ n); }

constexpr FixedPoint& operator+=(FixedPoint& a, FixedPoint b) { return a = a + b; }
constexpr FixedPoint& operator-=(FixedPoint& a, FixedPoint b) { return a = a - b; }
constexpr FixedPoint& operator*=(FixedPoint& a, FixedPoint b) { return a = a * b; }
constexpr FixedPoint& operator/=(FixedPoint& a, FixedPoint b) { return a = a / b; }
constexpr FixedPoint& operator+=(FixedPoint& a, int32_t n) { return a = a + n; }
constexpr FixedPoint& operator-=(FixedPoint& a, int32_t n) { return a = a - n; }

constexpr bool operator==(FixedPoint a, FixedPoint b) { return a.v == b.v; }
constexpr bool operator!=(FixedPoint a, FixedPoint b) { return a.v != b.v; }
constexpr bool operator<(FixedPoint a, FixedPoint b) { return a.v < b.v; }
constexpr bool operator<=(FixedPoint a, FixedPoint b) { return a.v <= b.v; }
constexpr bool operator>(FixedPoint a, FixedPoint b) { return a.v > b.v; }
constexpr bool operator>=(FixedPoint a, FixedPoint b) { return a.v >= b.v; }
// Comparisons with an int compare against n << 8 (wrapping like Create).
constexpr bool operator==(FixedPoint a, int32_t n) { return a.v == FixedPoint::Create(n).v; }
constexpr bool operator!=(FixedPoint a, int32_t n) { return a.v != FixedPoint::Create(n).v; }
constexpr bool operator<(FixedPoint a, int32_t n) { return a.v < FixedPoint::Create(n).v; }
constexpr bool operator<=(FixedPoint a, int32_t n) { return a.v <= FixedPoint::Create(n).v; }
constexpr bool operator>(FixedPoint a, int32_t n) { return a.v > FixedPoint::Create(n).v; }
constexpr bool operator>=(FixedPoint a, int32_t n) { return a.v >= FixedPoint::Create(n).v; }

inline constexpr FixedPoint FixedPoint::ZERO{0};
inline constexpr FixedPoint FixedPoint::ONE{256};
inline constexpr FixedPoint FixedPoint::HALF{128};
inline constexpr FixedPoint FixedPoint::MINUS_HALF{-128};
inline constexpr FixedPoint FixedPoint::TWO{512};
inline constexpr FixedPoint FixedPoint::THREE{768};
inline constexpr FixedPoint FixedPoint::MINUS_ONE{-256};
inline constexpr FixedPoint FixedPoint::MAX_VALUE{0x7FFFFFFF};
inline constexpr FixedPoint FixedPoint::MIN_VALUE{-0x7FFFFFFF};
inline constexpr FixedPoint FixedPoint::SMALLEST_FRACTION{1};
inline constexpr FixedPoint FixedPoint::HUNDRED{25600};
inline constexpr FixedPoint FixedPoint::SQRT_2{362};
inline constexpr FixedPoint FixedPoint::INV_SQRT_2{181};
inline constexpr FixedPoint FixedPoint::SQRT_2_MINUS_1{106};
inline constexpr FixedPoint FixedPoint::PI{804};
inline constexpr FixedPoint FixedPoint::TWO_PI{1608};
inline constexpr FixedPoint FixedPoint::HALF_PI{402};
inline constexpr FixedPoint FixedPoint::THIRD_PI{268};
inline constexpr FixedPoint FixedPoint::QUARTER_PI{201};
inline constexpr FixedPoint FixedPoint::THREE_HALVES_PI{1206};
inline constexpr FixedPoint FixedPoint::EIGHT_OVER_PI{652};
inline constexpr FixedPoint FixedPoint::LN_10{589};

static_assert(sizeof(FixedPoint) == 4);

}  // namespace gf
