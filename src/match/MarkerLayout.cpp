/*
 * Places on-screen markers, a disc with a label each, along the canvas edges without covering the
 * given obstacles. LayOutMarkers assigns each visible placement to its nearest edge through
 * EdgeOf, and SpreadEdge handles one edge at a time: it finds free stretches in rows, deals the
 * markers out to them in order, then spaces them. EdgeFrame turns all four edges into the same
 * along and depth coordinates, so that logic is written once.
 */
#include "match/MarkerLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace gf {

MarkerBox MarkerBox::United(const MarkerBox& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }

MarkerBox MarkerSpot::Footprint(const MarkerShape& shape) const {
  return MarkerBox::Around(disc, shape.disc).United(MarkerBox::Around(label, shape.label));
}

// Picks the edge with the least room left; the border shrinks both axes equally and so does not
// sway the choice. On a 1000 × 600 canvas, (100, 280) is 20 from the top and 400 from the right:
// TOP. Ties go to top or bottom.
MarkerEdge EdgeOf(const MarkerPlacement& placement, glm::vec2 canvasSize) {
  const glm::vec2 half = canvasSize * 0.5f - glm::vec2(MarkerPlacement::k_BORDER);
  const glm::vec2 p = placement.position;
  if (half.y - std::fabs(p.y) <= half.x - std::fabs(p.x)) return p.y >= 0.0f ? MarkerEdge::TOP : MarkerEdge::BOTTOM;
  return p.x >= 0.0f ? MarkerEdge::RIGHT : MarkerEdge::LEFT;
}

namespace {

// One edge seen from inside: "along" runs with the edge, "depth" from the edge toward the centre.
struct EdgeFrame {
  MarkerEdge edge;
  glm::vec2 half;  // half the canvas

  bool Horizontal() const { return edge == MarkerEdge::TOP || edge == MarkerEdge::BOTTOM; }
  float AlongHalf() const { return Horizontal() ? half.x : half.y; }
  float DepthHalf() const { return Horizontal() ? half.y : half.x; }
  float Along(glm::vec2 p) const { return Horizontal() ? p.x : p.y; }
  glm::vec2 Inward() const {
    switch (edge) {
      case MarkerEdge::TOP: return {0.0f, -1.0f};
      case MarkerEdge::BOTTOM: return {0.0f, 1.0f};
      case MarkerEdge::RIGHT: return {-1.0f, 0.0f};
      case MarkerEdge::LEFT: return {1.0f, 0.0f};
    }
    return {0.0f, 0.0f};
  }
  glm::vec2 Point(float along, float depth) const {
    switch (edge) {
      case MarkerEdge::TOP: return {along, half.y - depth};
      case MarkerEdge::BOTTOM: return {along, -half.y + depth};
      case MarkerEdge::RIGHT: return {half.x - depth, along};
      case MarkerEdge::LEFT: return {-half.x + depth, along};
    }
    return {0.0f, 0.0f};
  }
  // A box's extent along the edge and in depth.
  void Extent(const MarkerBox& b, float& a0, float& a1, float& d0, float& d1) const {
    a0 = Horizontal() ? b.min.x : b.min.y;
    a1 = Horizontal() ? b.max.x : b.max.y;
    switch (edge) {
      case MarkerEdge::TOP: d0 = half.y - b.max.y, d1 = half.y - b.min.y; break;
      case MarkerEdge::BOTTOM: d0 = b.min.y + half.y, d1 = b.max.y + half.y; break;
      case MarkerEdge::RIGHT: d0 = half.x - b.max.x, d1 = half.x - b.min.x; break;
      case MarkerEdge::LEFT: d0 = b.min.x + half.x, d1 = b.max.x + half.x; break;
    }
  }
};

// One free piece of a row; capacity is how many markers fit at full pitch.
struct Stretch {
  int lane;
  float lo, hi;  // where marker centres may go
  int capacity;
  std::vector<size_t> markers;  // indexes into the edge's markers, in order along the edge
};

void SpreadEdge(const EdgeFrame& frame, const std::vector<size_t>& indexes, const std::vector<MarkerPlacement>& placements,
                const std::vector<MarkerBox>& obstacles, const MarkerShape& shape, std::vector<MarkerSpot>& spots) {
  const bool horizontal = frame.Horizontal();
  const float discAlong = horizontal ? shape.disc.x : shape.disc.y, discDepth = horizontal ? shape.disc.y : shape.disc.x;
  const float labelAlong = horizontal ? shape.label.x : shape.label.y, labelDepth = horizontal ? shape.label.y : shape.label.x;
  const float width = std::max(discAlong, labelAlong);
  const float pitch = width + shape.gap;
  const float depth = discDepth + shape.gap + labelDepth;
  const float step = depth + shape.gap;
  // Keeps a marker's centre far enough from the corner for its wider part plus a gap, and never
  // closer than the border.
  const float end = frame.AlongHalf() - std::max(MarkerPlacement::k_BORDER, width * 0.5f + shape.gap);

  // The edge's markers in order along it.
  std::vector<size_t> order = indexes;
  // Stable, so markers at equal positions keep their input order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return frame.Along(placements[a].position) < frame.Along(placements[b].position);
  });

  // Rows from the edge inward until they can take every marker (never past the middle).
  std::vector<Stretch> stretches;
  int total = 0;
  for (int lane = 0; total < static_cast<int>(order.size()); ++lane) {
    // Depth of the disc's outer side; the disc's centre lies at k_BORDER plus the row's offset, as
    // in discDepthAt below. Row 0 is tried even on a canvas too shallow for it.
    const float near = MarkerPlacement::k_BORDER - discDepth * 0.5f + lane * step;
    if (lane > 0 && near + depth > frame.DepthHalf()) break;
    std::vector<std::pair<float, float>> free{{-end, end}};
    for (const MarkerBox& box : obstacles) {
      float a0 = 0, a1 = 0, d0 = 0, d1 = 0;
      frame.Extent(box, a0, a1, d0, d1);
      if (d1 <= near - shape.gap || d0 >= near + depth + shape.gap) continue;
      // The free ranges hold marker centres, so an obstacle is widened by half a marker and a gap
      // on each side. With width 60 and gap 10, one from 100 to 200 cuts out 60 to 240, and a
      // range of -400 to 400 splits into -400 to 60 and 240 to 400.
      const float cut0 = a0 - width * 0.5f - shape.gap, cut1 = a1 + width * 0.5f + shape.gap;
      std::vector<std::pair<float, float>> left;
      for (auto [lo, hi] : free) {
        if (cut1 <= lo || cut0 >= hi) {
          left.emplace_back(lo, hi);
          continue;
        }
        if (cut0 > lo) left.emplace_back(lo, cut0);
        if (cut1 < hi) left.emplace_back(cut1, hi);
      }
      free = std::move(left);
    }
    for (auto [lo, hi] : free) {
      // The +1 counts the marker at the starting end: a length of 160 at pitch 70 holds 3, and a
      // length of 0 still holds 1.
      const int capacity = static_cast<int>(std::floor((hi - lo) / pitch)) + 1;
      stretches.push_back({lane, lo, hi, capacity, {}});
      total += capacity;
    }
  }
  if (stretches.empty()) return;  // nowhere free at all: the markers stay hidden
  // Too many for the room there is: the longest stretch takes the rest, closer together.
  if (total < static_cast<int>(order.size())) {
    auto longest = std::max_element(stretches.begin(), stretches.end(),
                                    [](const Stretch& a, const Stretch& b) { return a.hi - a.lo < b.hi - b.lo; });
    longest->capacity += static_cast<int>(order.size()) - total;
  }
  // Ordered by midpoint, the sum being twice that, with the row nearer the edge first on a tie.
  std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) {
    return a.lo + a.hi < b.lo + b.hi || (a.lo + a.hi == b.lo + b.hi && a.lane < b.lane);
  });

  // Each marker, in order, to the nearest stretch not before the previous one's that leaves room
  // for the markers after it.
  std::vector<int> roomFrom(stretches.size() + 1, 0);
  // roomFrom[i] is the total capacity from stretch i to the last; the extra entry at the end stays
  // 0.
  for (size_t i = stretches.size(); i-- > 0;) roomFrom[i] = roomFrom[i + 1] + stretches[i].capacity;
  size_t first = 0;
  for (size_t j = 0; j < order.size(); ++j) {
    const int after = static_cast<int>(order.size() - j);
    const float a = frame.Along(placements[order[j]].position);
    size_t best = stretches.size();
    float bestDistance = 0.0f;
    for (size_t i = first; i < stretches.size(); ++i) {
      const Stretch& s = stretches[i];
      // Room in this stretch and all later ones must cover this marker and those after it. With
      // two stretches of 2 and three markers all nearest the second, the first marker is refused
      // there (2 < 3) and goes to the first stretch; the other two then fit in the second.
      const int room = s.capacity - static_cast<int>(s.markers.size()) + roomFrom[i + 1];
      if (static_cast<int>(s.markers.size()) >= s.capacity || room < after) continue;
      const float distance = a < s.lo ? s.lo - a : a > s.hi ? a - s.hi : 0.0f;
      if (best == stretches.size() || distance < bestDistance) best = i, bestDistance = distance;
    }
    if (best == stretches.size()) best = stretches.size() - 1;
    stretches[best].markers.push_back(order[j]);
    // Later markers may not go back to an earlier stretch, which keeps them in order.
    first = best;
  }

  // Within a stretch, as near their own points as a pitch apart allows.
  for (const Stretch& s : stretches) {
    const size_t m = s.markers.size();
    if (m == 0) continue;
    // Tightens when the stretch is overfull: 3 markers over a length of 100 stand 50 apart even if
    // the pitch is 70.
    const float spacing = m > 1 ? std::min(pitch, (s.hi - s.lo) / static_cast<float>(m - 1)) : pitch;
    std::vector<float> x(m);
    // The forward pass pushes markers up to keep the spacing, and the backward pass pulls them
    // back below hi. On 0 to 100 at spacing 50, points 80, 90, 95 become 80, 130, 180 and then 0,
    // 50, 100.
    for (size_t j = 0; j < m; ++j) {
      x[j] = std::clamp(frame.Along(placements[s.markers[j]].position), s.lo, s.hi);
      if (j > 0) x[j] = std::max(x[j], x[j - 1] + spacing);
    }
    x[m - 1] = std::min(x[m - 1], s.hi);
    for (size_t j = m - 1; j-- > 0;) x[j] = std::min(x[j], x[j + 1] - spacing);
    const float discDepthAt = MarkerPlacement::k_BORDER + s.lane * step;
    for (size_t j = 0; j < m; ++j) {
      MarkerSpot& spot = spots[s.markers[j]];
      spot.visible = true;
      spot.edge = frame.edge;
      // The max catches rounding in the backward pass that could slip just below lo.
      spot.disc = frame.Point(std::max(x[j], s.lo), discDepthAt);
      spot.label = spot.disc + frame.Inward() * (discDepth * 0.5f + shape.gap + labelDepth * 0.5f);
    }
  }
}

}  // namespace

// The result runs parallel to `placements`: spots[i] belongs to placements[i], and a placement
// that is not visible keeps its default spot.
std::vector<MarkerSpot> LayOutMarkers(const std::vector<MarkerPlacement>& placements, glm::vec2 canvasSize,
                                      const std::vector<MarkerBox>& obstacles, const MarkerShape& shape) {
  std::vector<MarkerSpot> spots(placements.size());
  for (MarkerEdge edge : {MarkerEdge::TOP, MarkerEdge::RIGHT, MarkerEdge::BOTTOM, MarkerEdge::LEFT}) {
    std::vector<size_t> onEdge;
    for (size_t i = 0; i < placements.size(); ++i)
      if (placements[i].visible && EdgeOf(placements[i], canvasSize) == edge) onEdge.push_back(i);
    if (!onEdge.empty()) SpreadEdge({edge, canvasSize * 0.5f}, onEdge, placements, obstacles, shape, spots);
  }
  return spots;
}

}  // namespace gf
