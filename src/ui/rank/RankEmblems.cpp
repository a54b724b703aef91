/*
 * Draws the emblems pixel by pixel from signed distances and registers them in the shared atlas.
 * Draw stacks shadow, rim, face, gem and step dots with Over, each weighted by Coverage, which
 * gives smooth edges. Atlas does this once for the whole tier table, while SpriteName derives the
 * same key from a RankData, so both must build names alike for Find to succeed. Star reuses the
 * outline for a separate sprite.
 */
#include "ui/rank/RankEmblems.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace gf::RankEmblems {
namespace {

// One row of the tier table. The name is the first half of the sprite key, so it has to equal the
// rank's name in lower case.
struct Tier {
  const char* name;
  Color face, rim, gem;
  int sides;  // outline: 0 a disc, else a polygon with this many corners (star when negative)
};

// Metal colours from dull to bright; the outline gains corners with each tier.
const Tier k_TIERS[] = {
    {"bronze", Color::Hex(0xC9824A), Color::Hex(0x7A4A26), Color::Hex(0xF2B27A), 0},
    {"silver", Color::Hex(0xC8D2DC), Color::Hex(0x6D7C8C), Color::Hex(0xFFFFFF), 0},
    {"gold", Color::Hex(0xFFCC3D), Color::Hex(0xB07A10), Color::Hex(0xFFF1A8), 6},
    {"diamond", Color::Hex(0x6FD8F5), Color::Hex(0x2A7FA8), Color::Hex(0xE6FBFF), 4},
    {"platinum", Color::Hex(0xB9F0D8), Color::Hex(0x3C9C7E), Color::Hex(0xFFFFFF), 8},
    {"master", Color::Hex(0xB07CFF), Color::Hex(0x5B2DA8), Color::Hex(0xF1E2FF), -5},
    {"legend", Color::Hex(0xFF6F5E), Color::Hex(0x9C2A2A), Color::Hex(0xFFE08A), -8},
};

// Turns a signed distance into an alpha across a one-pixel band: −0.5 or less gives 1, 0 gives
// 0.5, and 0.5 or more gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance (pixels, negative inside) to the tier's outline of radius r around the centre.
float OutlineDistance(glm::vec2 p, float r, int sides) {
  const float len = glm::length(p);
  if (sides == 0) return len - r;
  const float angle = std::atan2(p.x, p.y);  // 0 at the top
  const int n = std::abs(sides);
  const float sector = 6.2831853f / static_cast<float>(n);
  // Folds the angle into one sector, from −sector/2 to sector/2. The added full turn keeps fmod's
  // argument positive, as atan2 can be negative. With 4 sides, 100 degrees becomes (100 + 360 +
  // 45) mod 90 − 45 = 10.
  const float a = std::fmod(angle + 6.2831853f + sector * 0.5f, sector) - sector * 0.5f;
  // The middle of a side lies at a = 0 and the corners at a = ±sector/2, on radius r. For 4 sides
  // and r = 64 the sides are about 45.3 from the centre.
  if (sides > 0) return len * std::cos(a) - r * std::cos(sector * 0.5f);
  // A star: its radius swings between r and 0.62 r.
  const float t = std::abs(a) / (sector * 0.5f);
  return len - r * (1.0f - 0.38f * t);
}

// Source-over blending with straight alpha: the colours are weighted by their alphas, then divided
// by the combined alpha. Two clear inputs return early, which avoids dividing by zero.
Color Over(Color under, Color top, float alpha) {
  const float a = top.a * alpha;
  const float outA = a + under.a * (1.0f - a);
  if (outA <= 0.0f) return Color(1, 1, 1, 0);
  auto mix = [&](float u, float t) { return (t * a + u * under.a * (1.0f - a)) / outA; };
  return Color(mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), outA);
}

// One emblem: the rimmed outline, a lit face, a gem in the middle and `pips` dots (the step).
std::shared_ptr<Texture2D> Draw(const Tier& tier, int pips) {
  auto tex = std::make_shared<Texture2D>(k_SIZE, k_SIZE, Color(1, 1, 1, 0));
  // The centre sits above the middle, at y 89.6 of 160, to leave room for the dots. With radius 64
  // the outline still ends at 153.6, inside the texture.
  const glm::vec2 centre(k_SIZE * 0.5f, k_SIZE * 0.56f);
  const float outer = k_SIZE * 0.40f, inner = outer - 9.0f;
  for (int y = 0; y < k_SIZE; ++y)
    for (int x = 0; x < k_SIZE; ++x) {
      const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - centre;
      Color c(1, 1, 1, 0);
      // Adding 6 to p.y moves the shape 6 pixels down, so this bottom layer shows as a shadow
      // under the rim.
      c = Over(c, Color(0.05f, 0.1f, 0.2f, 0.35f), Coverage(OutlineDistance(p + glm::vec2(0, 6), outer, tier.sides)));
      c = Over(c, tier.rim, Coverage(OutlineDistance(p, outer, tier.sides)));
      // Face lit from the top left.
      const float light = std::clamp(0.85f + (p.y - p.x) / (outer * 4.0f), 0.6f, 1.15f);
      Color face = tier.face * light;
      face.a = 1.0f;
      c = Over(c, face, Coverage(OutlineDistance(p, inner, tier.sides)));
      c = Over(c, tier.gem, Coverage(OutlineDistance(p, outer * 0.30f, 4)));
      // The absolute distance less 1.5 makes a ring about 3 pixels wide along the gem's edge.
      c = Over(c, tier.rim, 0.5f * Coverage(std::abs(OutlineDistance(p, outer * 0.30f, 4)) - 1.5f));
      tex->SetPixel(x, y, c);
    }
  // The step: a row of dots on a ribbon under the emblem.
  if (pips > 0) {
    const float spacing = 22.0f, dotR = 8.0f, rowY = k_SIZE * 0.12f;
    // Centres the row: 5 dots start at 80 − 22 · 4 / 2 = 36 and end at 124.
    const float startX = k_SIZE * 0.5f - spacing * (pips - 1) * 0.5f;
    for (int y = 0; y < k_SIZE * 0.3f; ++y)
      for (int x = 0; x < k_SIZE; ++x) {
        Color c = tex->GetPixel(x, y);
        for (int i = 0; i < pips; ++i) {
          const glm::vec2 d(x + 0.5f - (startX + spacing * i), y + 0.5f - rowY);
          c = Over(c, tier.rim, Coverage(glm::length(d) - (dotR + 2.5f)));
          c = Over(c, tier.gem, Coverage(glm::length(d) - dotR));
        }
        tex->SetPixel(x, y, c);
      }
  }
  tex->Apply();
  return tex;
}

}  // namespace

std::string SpriteName(const RankData& rank) {
  std::string name = rank.Name;
  // The unsigned char parameter matters, since std::tolower is undefined for negative characters.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return name + "_" + std::to_string(rank.IsOverRank ? 0 : rank.Rank);
}

SpriteAtlas& Atlas() {
  static const bool s_drawn = [] {
    for (const Tier& tier : k_TIERS) {
      const bool legend = std::string(tier.name) == "legend";
      // Legend gets the single step 0, drawn without dots; the other six tiers get steps 1 to 5,
      // which makes 31 sprites.
      for (int step = legend ? 0 : 1; step <= (legend ? 0 : 5); ++step)
        SpriteAtlas::Shared().Add(std::string(tier.name) + "_" + std::to_string(step), *Draw(tier, step));
    }
    return true;
  }();
  (void)s_drawn;
  return SpriteAtlas::Shared();
}

const Sprite* Find(const SpriteAtlas& atlas, const RankData& rank) { return atlas.Find(SpriteName(rank)); }

}  // namespace gf::RankEmblems

namespace gf::RankEmblems {

const Sprite& Star() {
  static const Sprite& s_star = []() -> const Sprite& {
    const int size = 64;
    auto tex = std::make_shared<Texture2D>(size, size, Color(1, 1, 1, 0));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const glm::vec2 p(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
        tex->SetPixel(x, y, Color(1, 1, 1, Coverage(OutlineDistance(p, size * 0.48f, -5))));
      }
    tex->Apply();
    return SpriteAtlas::Shared().Add("ExpStar", *tex);
  }();
  // The static keeps a reference to what Add returned, so it relies on the atlas keeping that
  // sprite in place.
  return s_star;
}

}  // namespace gf::RankEmblems
