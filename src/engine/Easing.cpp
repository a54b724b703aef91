/*
 * Maps progress from 0 to 1 onto a curve chosen by Ease. Input is clamped first, and the In-Out
 * forms join two halves at 0.5. Back and elastic curves leave the 0 to 1 range on the way, and
 * Punch ends at 0 rather than 1.
 */
#include "engine/Easing.h"

#include <algorithm>
#include <cmath>

namespace gf {
namespace {

constexpr float k_PI = 3.14159265358979f;
constexpr float k_BACK = 1.70158f;            // overshoot of the back curves (about 10 %)
// Each half of the in-out curve is drawn at half height, so the larger factor, about 2.595, is
// what keeps its overshoot near 10 %.
constexpr float k_BACK_IN_OUT = k_BACK * 1.525f;
constexpr float k_ELASTIC = 2 * k_PI / 3;     // one period of the elastic wobble: 0.3
// Used with 20 * t, so one period is 4.5 / 20 = 0.225.
constexpr float k_ELASTIC_IN_OUT = 2 * k_PI / 4.5f;
// Punch: a decaying sine with period 0.3, divided by its first peak so that peak is 1.
constexpr float k_PUNCH_PERIOD = 0.3f;
// The value of 2^(-10t) * sin(2πt / 0.3) at its first maximum, near t = 0.06.
constexpr float k_PUNCH_PEAK = 0.6274736f;

// Four parabolas of the same steepness that meet at 1. Since n = d * d, the first reaches 1 at t =
// 1 / d; the second is 0.5 / d from its centre at either end, giving 0.25 + 0.75 = 1. The last
// ends at 1 when t = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The second half mirrors the first: with power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, float power) {
  return t < 0.5f ? std::pow(2.0f, power - 1) * std::pow(t, power) : 1 - std::pow(-2 * t + 2, power) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The circular curves need this too: beyond the range their square roots would get negative
  // arguments.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * k_PI / 2);
    case Ease::OutSine: return std::sin(t * k_PI / 2);
    case Ease::InOutSine: return -(std::cos(k_PI * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return InOutPower(t, 5);
    // The formula alone gives 2^-10, about 0.001, at t = 0, so the end is pinned; the other
    // exponential curves do likewise.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return (k_BACK + 1) * t * t * t - k_BACK * t * t;
    case Ease::OutBack: {
      // Runs from -1 to 0; at t = 0.5 the result is already about 1.088, past the target.
      const float u = t - 1;
      return 1 + (k_BACK + 1) * u * u * u + k_BACK * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = k_BACK_IN_OUT;
      if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
      const float u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * k_ELASTIC);
    case Ease::OutElastic:
      // Without this the curve would end at about 1.0005.
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * k_ELASTIC) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * k_ELASTIC_IN_OUT)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * k_ELASTIC_IN_OUT)) / 2 + 1;
    case Ease::Punch:
      // Both ends are 0, so whatever is offset by this curve returns to rest.
      if (t == 0 || t == 1) return 0;
      return std::pow(2.0f, -10 * t) * std::sin(2 * k_PI * t / k_PUNCH_PERIOD) / k_PUNCH_PEAK;
  }
  // A value without a case above falls back to linear.
  return t;
}

}  // namespace gf
