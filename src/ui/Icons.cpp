/*
 * Draws the icons from formulas instead of image files. ShapeOf picks a function giving the signed
 * distance from a point to the icon's edge, and those functions are built from a few primitives
 * joined by Union and Cut. IconSprite samples the chosen one at each pixel's centre, turns the
 * distance into alpha and adds the white picture to the shared atlas. It keeps the resulting
 * sprite in a map, so an icon is drawn on its first request and looked up afterwards.
 */
#include "ui/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace gf {
namespace {

using glm::vec2;
// A shape as a signed distance in icon units (the icon spans -1 … 1, y up; negative inside).
using Shape = std::function<float(vec2)>;

constexpr int k_SIZE = 128;           // pixels
// 2 / 128 = 0.015625, which is also the width over which IconSprite fades an edge.
constexpr float k_PIXEL = 2.0f / k_SIZE;  // icon units per pixel
constexpr float k_PI = 3.14159265f;

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// w is half the band's width: r 0.56 with w 0.1 covers the radii from 0.46 to 0.66.
float Ring(vec2 p, vec2 c, float r, float w) { return std::abs(glm::length(p - c) - r) - w; }
float Box(vec2 p, vec2 c, vec2 half, float round = 0.0f) {
  // The box is shrunk by the rounding and grown back at the end, so `half` is the full outer
  // half-size and `round` must not exceed its smaller side. With half (0.3, 0.56) and round 0.1,
  // the point (0.5, 0) gives q = (0.3, -0.46) and a distance of 0.3 - 0.1 = 0.2.
  const vec2 q = glm::abs(p - c) - half + round;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - round;
}
// A capsule from a to b of half-width w.
float Segment(vec2 p, vec2 a, vec2 b, float w) {
  const vec2 pa = p - a, ba = b - a;
  // The nearest point on the line, held between the ends, which makes the caps round. a and b must
  // differ, or this divides by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - w;
}
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  // Inside when on the same side of all three edges; outside distance is the nearest edge's.
  auto edge = [&](vec2 e0, vec2 e1) {
    const vec2 e = e1 - e0, n = glm::normalize(vec2(e.y, -e.x));
    return glm::dot(p - e0, n);
  };
  // The edge normals point outward only for counter-clockwise corners; s flips them for clockwise
  // ones, so callers may list the corners either way round.
  const float s = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
  return std::max({edge(a, b) * s, edge(b, c) * s, edge(c, a) * s});
}
// An arc of a ring between angles a0 and a1 (radians, counter-clockwise from +x).
float Arc(vec2 p, vec2 c, float r, float w, float a0, float a1) {
  const vec2 d = p - c;
  // atan2 gives -pi to pi, while a span may run past pi, so the angle is raised by whole turns
  // until it reaches a0. For a span of 0.5 pi to 1.5 pi, a point at -0.75 pi becomes 1.25 pi and
  // counts as inside. The angle is never lowered, so a0 must not be below -pi.
  float a = std::atan2(d.y, d.x);
  while (a < a0) a += 2 * k_PI;
  if (a <= a1) return Ring(p, c, r, w);
  const vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0)), e1 = c + r * vec2(std::cos(a1), std::sin(a1));
  // Beside the span the nearer end point decides, which gives the arc round ends.
  return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
}
float Union(float a, float b) { return std::min(a, b); }
// Takes b out of a, so the order of the arguments matters: a point inside both, at a = -0.3 and b
// = -0.1, comes out at 0.1, outside.
float Cut(float a, float b) { return std::max(a, -b); }

float Gear(vec2 p) {
  const float a = std::atan2(p.y, p.x), r = glm::length(p);
  // The cosine peaks eight times a turn, giving eight teeth; above 0.25 it covers about 19 of each
  // 45 degrees, so the teeth are narrower than the gaps.
  const float teeth = std::cos(a * 8.0f) > 0.25f ? 0.86f : 0.66f;
  return Cut(r - teeth, Circle(p, vec2(0), 0.28f));
}

float Speaker(vec2 p) {
  const float body = Box(p, vec2(-0.62f, 0), vec2(0.16f, 0.22f), 0.04f);
  // The cone has four corners, so it is split into two triangles sharing a diagonal. Its narrow
  // end at x = -0.56 lies inside the body, which reaches -0.46, so no seam shows.
  const float cone = Union(Triangle(p, vec2(-0.56f, 0.22f), vec2(-0.1f, 0.62f), vec2(-0.1f, -0.62f)),
                           Triangle(p, vec2(-0.56f, 0.22f), vec2(-0.1f, -0.62f), vec2(-0.56f, -0.22f)));
  return Union(body, cone);
}

float SoundOn(vec2 p) {
  float d = Speaker(p);
  d = Union(d, Arc(p, vec2(-0.05f, 0), 0.38f, 0.07f, -0.9f, 0.9f));
  d = Union(d, Arc(p, vec2(-0.05f, 0), 0.7f, 0.07f, -0.9f, 0.9f));
  return d;
}

float SoundOff(vec2 p) {
  float d = Speaker(p);
  d = Union(d, Segment(p, vec2(0.22f, 0.3f), vec2(0.78f, -0.3f), 0.08f));
  d = Union(d, Segment(p, vec2(0.22f, -0.3f), vec2(0.78f, 0.3f), 0.08f));
  return d;
}

float Phone(vec2 p) {
  const float body = Box(p, vec2(0), vec2(0.3f, 0.56f), 0.1f);
  const float screen = Box(p, vec2(0, 0.04f), vec2(0.2f, 0.38f), 0.03f);
  return Union(Cut(body, screen), Circle(p, vec2(0, -0.46f), 0.05f));
}

float VibrationOn(vec2 p) {
  float d = Phone(p);
  for (float side : {-1.0f, 1.0f}) {
    d = Union(d, Segment(p, vec2(side * 0.48f, 0.3f), vec2(side * 0.48f, -0.3f), 0.055f));
    d = Union(d, Segment(p, vec2(side * 0.7f, 0.18f), vec2(side * 0.7f, -0.18f), 0.055f));
  }
  return d;
}

float VibrationOff(vec2 p) {
  float d = Phone(p);
  // The wide cut comes first and the thinner slash is drawn into it, leaving a clear strip of 0.09
  // on either side. Cutting last would erase the slash as well.
  d = Cut(d, Segment(p, vec2(-0.7f, 0.7f), vec2(0.7f, -0.7f), 0.16f));
  return Union(d, Segment(p, vec2(-0.7f, 0.7f), vec2(0.7f, -0.7f), 0.07f));
}

float Trophy(vec2 p) {
  float cup = Box(p, vec2(0, 0.36f), vec2(0.42f, 0.3f), 0.06f);
  cup = Union(cup, Circle(p, vec2(0, 0.12f), 0.42f) + 0.0f);
  cup = std::max(cup, p.y - 0.66f);
  float d = cup;
  d = Union(d, Arc(p, vec2(-0.44f, 0.36f), 0.2f, 0.06f, 0.5f * k_PI, 1.5f * k_PI));
  d = Union(d, Arc(p, vec2(0.44f, 0.36f), 0.2f, 0.06f, -0.5f * k_PI, 0.5f * k_PI));
  d = Union(d, Box(p, vec2(0, -0.38f), vec2(0.09f, 0.16f)));
  d = Union(d, Box(p, vec2(0, -0.64f), vec2(0.36f, 0.1f), 0.04f));
  return d;
}

float Skin(vec2 p) {
  float d = Circle(p, vec2(0, -0.08f), 0.58f);
  d = Union(d, Circle(p, vec2(-0.5f, 0.52f), 0.22f));
  d = Union(d, Circle(p, vec2(0.5f, 0.52f), 0.22f));
  d = Cut(d, Circle(p, vec2(-0.22f, 0.0f), 0.09f));
  d = Cut(d, Circle(p, vec2(0.22f, 0.0f), 0.09f));
  // The rounding equals the half-height, so the mouth's ends are half circles.
  d = Cut(d, Box(p, vec2(0, -0.32f), vec2(0.14f, 0.05f), 0.05f));
  return d;
}

float RankList(vec2 p) {
  float d = Box(p, vec2(0, -0.2f), vec2(0.24f, 0.5f), 0.04f);
  d = Union(d, Box(p, vec2(-0.56f, -0.38f), vec2(0.24f, 0.32f), 0.04f));
  d = Union(d, Box(p, vec2(0.56f, -0.48f), vec2(0.24f, 0.22f), 0.04f));
  // A star over the top step.
  const vec2 q = p - vec2(0, 0.58f);
  // Turned by a quarter so that one of the five points looks straight up. The radius swings
  // between 0.08 and 0.32, which keeps the star above the top step, whose upper edge is at 0.3.
  const float a = std::atan2(q.y, q.x) - k_PI / 2, r = glm::length(q);
  const float spikes = 0.2f + 0.12f * std::cos(a * 5.0f);
  return Union(d, r - spikes);
}

float Record(vec2 p) {
  float d = Box(p, vec2(-0.46f, -0.3f), vec2(0.13f, 0.3f), 0.03f);
  d = Union(d, Box(p, vec2(-0.06f, -0.12f), vec2(0.13f, 0.48f), 0.03f));
  d = Union(d, Box(p, vec2(0.34f, -0.22f), vec2(0.13f, 0.38f), 0.03f));
  d = Union(d, Box(p, vec2(0, -0.7f), vec2(0.74f, 0.05f)));
  d = Union(d, Segment(p, vec2(-0.7f, 0.2f), vec2(-0.7f, -0.7f), 0.05f));
  d = Union(d, Segment(p, vec2(-0.5f, 0.32f), vec2(-0.06f, 0.62f), 0.05f));
  d = Union(d, Segment(p, vec2(-0.06f, 0.62f), vec2(0.62f, 0.4f), 0.05f));
  return d;
}

float Help(vec2 p) {
  // The hook starts at the bottom of its circle, at 0.28 - 0.34 = -0.06, just where the stem below
  // begins, and runs counter-clockwise over the top to the left.
  float d = Arc(p, vec2(0, 0.28f), 0.34f, 0.11f, -0.5f * k_PI, 1.05f * k_PI);
  d = Union(d, Segment(p, vec2(0, -0.06f), vec2(0, -0.28f), 0.11f));
  return Union(d, Circle(p, vec2(0, -0.62f), 0.13f));
}

float Reset(vec2 p) {
  float d = Arc(p, vec2(0), 0.56f, 0.1f, 0.35f * k_PI, 1.95f * k_PI);
  return Union(d, Triangle(p, vec2(0.12f, 0.82f), vec2(0.5f, 0.5f), vec2(0.06f, 0.26f)));
}

float Finger(vec2 p) {
  float d = Segment(p, vec2(0, 0.55f), vec2(0, -0.1f), 0.17f);
  d = Union(d, Box(p, vec2(0.1f, -0.45f), vec2(0.36f, 0.38f), 0.22f));
  for (float x : {0.22f, 0.4f}) d = Union(d, Segment(p, vec2(x, 0.05f), vec2(x, -0.2f), 0.13f));
  return Cut(d, Circle(p, vec2(0, 0.62f), 0.06f));
}

float Arrow(vec2 p) {
  return Union(Box(p, vec2(-0.25f, 0), vec2(0.5f, 0.17f), 0.05f), Triangle(p, vec2(0.15f, 0.55f), vec2(0.85f, 0), vec2(0.15f, -0.55f)));
}

float Cross(vec2 p) {
  return Union(Segment(p, vec2(-0.6f, 0.6f), vec2(0.6f, -0.6f), 0.17f), Segment(p, vec2(-0.6f, -0.6f), vec2(0.6f, 0.6f), 0.17f));
}

float Check(vec2 p) {
  return Union(Segment(p, vec2(-0.62f, 0.02f), vec2(-0.18f, -0.46f), 0.17f), Segment(p, vec2(-0.18f, -0.46f), vec2(0.66f, 0.54f), 0.17f));
}

float Pencil(vec2 p) {
  const vec2 a(-0.5f, -0.5f), b(0.55f, 0.55f);
  float d = Segment(p, a + vec2(0.16f), b, 0.2f);
  d = Union(d, Triangle(p, vec2(-0.72f, -0.72f), vec2(-0.2f, -0.52f), vec2(-0.52f, -0.2f)));
  return Cut(d, Segment(p, vec2(0.28f, 0.48f), vec2(0.5f, 0.26f), 0.035f));
}

float Boost(vec2 p) {
  // A start well outside the shape: it draws nothing, and the union with the first stroke replaces
  // it near the edge.
  float d = 1.0f;
  for (float y : {0.36f, -0.2f}) {
    d = Union(d, Segment(p, vec2(-0.56f, y - 0.4f), vec2(0, y + 0.14f), 0.15f));
    d = Union(d, Segment(p, vec2(0, y + 0.14f), vec2(0.56f, y - 0.4f), 0.15f));
  }
  return d;
}

Shape ShapeOf(Icon icon) {
  switch (icon) {
    case Icon::GEAR: return Gear;
    case Icon::SOUND_ON: return SoundOn;
    case Icon::SOUND_OFF: return SoundOff;
    case Icon::VIBRATION_ON: return VibrationOn;
    case Icon::VIBRATION_OFF: return VibrationOff;
    case Icon::TROPHY: return Trophy;
    case Icon::SKIN: return Skin;
    case Icon::RANK_LIST: return RankList;
    case Icon::RECORD: return Record;
    case Icon::HELP: return Help;
    case Icon::RESET: return Reset;
    case Icon::FINGER: return Finger;
    case Icon::ARROW: return Arrow;
    // Mirrored by sampling the right arrow at -x, so both arrows stay alike when that one changes.
    case Icon::ARROW_LEFT: return [](vec2 p) { return Arrow(vec2(-p.x, p.y)); };
    case Icon::CROSS: return Cross;
    case Icon::CHECK: return Check;
    case Icon::PENCIL: return Pencil;
    case Icon::BOOST: return Boost;
  }
  // Reached only by a value outside the enum, since each named icon has its case.
  return Gear;
}

}  // namespace

const Sprite& IconSprite(Icon icon) {
  // Holds plain pointers into the atlas, so the atlas must keep a sprite at its address once
  // added.
  static std::map<Icon, const Sprite*> s_made;
  if (auto it = s_made.find(icon); it != s_made.end()) return *it->second;
  const Shape shape = ShapeOf(icon);
  Texture2D image(k_SIZE, k_SIZE, Color(1, 1, 1, 0));
  for (int y = 0; y < k_SIZE; ++y)
    for (int x = 0; x < k_SIZE; ++x) {
      // The half steps to the pixel's centre, so the samples run evenly from -0.9921875 to
      // 0.9921875 and the picture stays centred.
      const vec2 p((x + 0.5f) * k_PIXEL - 1.0f, (y + 0.5f) * k_PIXEL - 1.0f);
      // The distance in pixels becomes alpha: 0.5 on the edge, 1 from half a pixel inside, 0 from
      // half a pixel outside. A quarter pixel inside gives 0.75.
      const float coverage = std::clamp(0.5f - shape(p) / k_PIXEL, 0.0f, 1.0f);
      image.SetPixel(x, y, Color(1, 1, 1, coverage));
    }
  image.Apply();
  const Sprite& sprite = SpriteAtlas::Shared().Add("Icon" + std::to_string(static_cast<int>(icon)), image);
  s_made.emplace(icon, &sprite);
  return sprite;
}

}  // namespace gf
