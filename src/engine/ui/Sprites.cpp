/*
 * Draws each shape pixel by pixel into a temporary texture, white with the shape in the alpha
 * channel, and hands it to the shared atlas. A shape is built on its first request and kept in a
 * function static, so later calls draw nothing. Pixels are sampled at their centres, hence the +
 * 0.5.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/ui/SpriteAtlas.h"

namespace gf::Sprites {
namespace {

// Coverage of a pixel by a shape given as a signed distance (negative inside), 1 px smoothing.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Into the shared atlas, so interface images batch together.
const Sprite& MakeSprite(const std::shared_ptr<Texture2D>& tex, float border, const std::string& name) {
  return SpriteAtlas::Shared().Add(name, *tex, border);
}

}  // namespace

const Sprite& RoundedRect(int radius) {
  static std::map<int, const Sprite*> s_cache;
  auto it = s_cache.find(radius);
  if (it != s_cache.end()) return *it->second;
  // For radius 24 the side is 52 and half is 26; inner is then 2, the distance of the corner
  // centres from the middle on each axis.
  const int size = radius * 2 + 4;
  auto tex = std::make_shared<Texture2D>(size, size, Color(1, 1, 1, 0));
  const float half = size * 0.5f, inner = half - radius;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = std::abs(x + 0.5f - half) - inner, py = std::abs(y + 0.5f - half) - inner;
      const float ox = std::max(px, 0.0f), oy = std::max(py, 0.0f);
      // Outside the inner square the first term is the distance to it; inside, the second is
      // negative. Taking off the radius rounds the corners.
      const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(px, py), 0.0f) - radius;
      tex->SetPixel(x, y, Color(1, 1, 1, Coverage(d)));
    }
  tex->Apply();
  // The border of radius + 2 is half the side, so opposite borders meet in the middle and the
  // stretched parts sample that line.
  return *s_cache.emplace(radius, &MakeSprite(tex, static_cast<float>(radius + 2), "RoundedRect" + std::to_string(radius))).first->second;
}

const Sprite& Circle() {
  static const Sprite& s_sprite = []() -> const Sprite& {
    const int size = 128;
    auto tex = std::make_shared<Texture2D>(size, size, Color(1, 1, 1, 0));
    const float r = size * 0.5f - 1.0f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
        tex->SetPixel(x, y, Color(1, 1, 1, Coverage(std::sqrt(dx * dx + dy * dy) - r)));
      }
    tex->Apply();
    return MakeSprite(tex, 0.0f, "Circle");
  }();
  return s_sprite;
}

const Sprite& SoftSpot() {
  static const Sprite& s_sprite = []() -> const Sprite& {
    const int size = 64;
    auto tex = std::make_shared<Texture2D>(size, size, Color(1, 1, 1, 0));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // Squaring makes the spot fall off faster: halfway out, alpha is 0.25 instead of 0.5.
        tex->SetPixel(x, y, Color(1, 1, 1, a * a));
      }
    tex->Apply();
    return MakeSprite(tex, 0.0f, "SoftSpot");
  }();
  return s_sprite;
}

const Sprite& Arrow() {
  static const Sprite s_sprite = [] {
    const int size = 64;
    auto tex = std::make_shared<Texture2D>(size, size, Color(1, 1, 1, 0));
    // Inside the triangle (0.5, 0.95) - (0.1, 0.1) - (0.9, 0.1), with a notch at the base.
    auto inside = [](float x, float y) {
      if (y < 0.1f || y > 0.95f) return 0.0f;
      const float half = 0.4f * (0.95f - y) / 0.85f;
      const float edge = half - std::fabs(x - 0.5f);
      // The notch rises to y = 0.35 in the middle and meets the base at x = 0.1 and 0.9.
      const float notch = y - (0.1f + 0.25f * (1.0f - std::fabs(x - 0.5f) / 0.4f));
      // Alpha climbs from 0 to 1 over 1/40 of the side, which is 1.6 pixels here.
      return std::clamp(std::min(edge, notch) * 40.0f, 0.0f, 1.0f);
    };
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) tex->SetPixel(x, y, Color(1, 1, 1, inside((x + 0.5f) / size, (y + 0.5f) / size)));
    tex->Apply();
    return MakeSprite(tex, 0.0f, "Arrow");
  }();
  return s_sprite;
}

}  // namespace gf::Sprites
