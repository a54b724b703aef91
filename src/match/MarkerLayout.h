#pragma once
// Where the off-screen markers go when several share an edge of the HUD: each keeps to the edge its
// line to the opponent meets, the markers of one edge are spread along it in their order so that
// none covers another, and all keep clear of the HUD's own pieces (the clock, the name strip).
// When an edge's free stretches cannot take them all side by side, the rest form a further row
// inside the first. Canvas units from the canvas centre throughout.
#include <vector>

#include <glm/vec2.hpp>

#include "match/MarkerPlacement.h"

namespace gf {

struct MarkerBox {
  glm::vec2 min{0.0f}, max{0.0f};

  static MarkerBox Around(glm::vec2 centre, glm::vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
  bool Overlaps(const MarkerBox& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  MarkerBox United(const MarkerBox& o) const;
};

enum class MarkerEdge { TOP, RIGHT, BOTTOM, LEFT };

// One marker's look: a disc (the arrow) on the border and its name plate beside it, inward.
struct MarkerShape {
  glm::vec2 disc{40.0f, 40.0f};
  glm::vec2 label{190.0f, 46.0f};
  float gap = 4.0f;  // between disc and plate, and between neighbours
};

struct MarkerSpot {
  bool visible = false;
  MarkerEdge edge = MarkerEdge::TOP;
  glm::vec2 disc{0.0f};   // the marker's centre
  glm::vec2 label{0.0f};  // the name plate's centre
  // What the marker covers: its disc and its plate.
  MarkerBox Footprint(const MarkerShape& shape) const;
};

// The edge a visible placement lies on (the nearer one at a corner).
MarkerEdge EdgeOf(const MarkerPlacement& placement, glm::vec2 canvasSize);

// One spot per placement (hidden ones stay hidden). `obstacles`: what no marker may cover.
std::vector<MarkerSpot> LayOutMarkers(const std::vector<MarkerPlacement>& placements, glm::vec2 canvasSize,
                                      const std::vector<MarkerBox>& obstacles, const MarkerShape& shape = {});

}  // namespace gf
