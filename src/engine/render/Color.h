#pragma once

#include <glm/vec4.hpp>

namespace gf {

// Linear RGBA, each channel 0..1 (values above 1 are allowed for glowing colours).
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  // From 0xRRGGBB, as art is usually written down.
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    return Color(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha);
  }
  static constexpr Color White() { return Color(1, 1, 1, 1); }
  static constexpr Color Black() { return Color(0, 0, 0, 1); }
  static constexpr Color Clear() { return Color(0, 0, 0, 0); }

  constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
  constexpr Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
  constexpr Color operator*(float s) const { return Color(r * s, g * s, b * s, a); }
  constexpr bool operator==(const Color&) const = default;
  glm::vec4 ToVec4() const { return glm::vec4(r, g, b, a); }

  // Straight interpolation of all four channels, t clamped to 0..1.
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return Color(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t);
  }
};

}  // namespace gf
