#pragma once
// LandscapeController: the theme's world beyond the board (trees, hills, water, mesas, pines,
// city blocks), so that the follow camera, which keeps the local player centred, shows
// surroundings near an edge instead of bare ground. The pieces are made in code by the theme's
// asset ("GameField/Prefabs/Stage<n>/Landscape"); this component only groups and places them.
//
// The floor's outer ring of panels reaches 21 units past the board's sides and 42 past its near
// and far rows, and most of those panels sink at a fall step: what stands on them has to sink
// with them. So pieces on the ring come per panel, and at the start of a match they are merged
// into one chunk per fall step and half of the floor (left or right of the board's middle, so a
// view of one side can skip the other); each chunk follows one panel of its group down (the
// whole group breaks, sinks and goes at once) and goes when that panel goes. Pieces beyond the
// panels stand on ground that never falls and come in a few fixed chunks (the asset's groups,
// strips beside the floor). Every chunk is one mesh and one draw, and none casts shadows: a match
// gains at most nine draws, about half of them once the frustum skips what a view misses.
#include <memory>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace gf {

class FloorController;
class GameObject;

class LandscapeController : public Component {
 public:
  static constexpr int k_BEYOND = -1;     // the panel of a piece that stands beyond the floor
  static constexpr int k_SPLIT_COLUMN = 7;  // ring panels from this column on form the right half

  // One piece of scene data: a mesh in the match's world units (the driver's space) that stands
  // either on one outer panel or beyond the floor, in fixed chunk `group`.
  struct Piece {
    int panel = k_BEYOND;  // row × 13 + column of the outer panel under it, or k_BEYOND
    int group = 0;         // beyond pieces: which fixed chunk; same group, same chunk
    std::shared_ptr<const Mesh> mesh;
  };

  // ---- Scene data (set by the landscape asset; m_floor by the scenery before it starts) ----
  std::vector<Piece> m_pieces;
  std::shared_ptr<Material> m_material;  // shared by every chunk
  FloorController* m_floor = nullptr;    // without one, ring pieces never sink

  // The 36 panels of the floor's outer ring, in order round it: the near row left to right, the
  // right column upward, the far row right to left, the left column downward.
  static std::vector<int> RingPanels();
  // The ring's panels grouped by their value in `breakMap` (every value 0 when it is empty) and
  // by half of the floor; groups in the order their first panel comes round the ring.
  static std::vector<std::vector<int>> RingGroups(std::span<const int> breakMap);

  // The chunks made at start, in order: the ring's groups, then the beyond groups.
  std::span<const Ref<GameObject>> Chunks() const { return m_chunks; }

 protected:
  // Merges the pieces into chunks under this object.
  void Start() override;
  // Each ring chunk at its anchor panel's depth, switched off once the panel is gone.
  void LateUpdate() override;

 private:
  struct Follow {
    Ref<GameObject> chunk;
    Ref<GameObject> panel;
    float restY = 0;        // the panel's height when the chunk was made
    bool following = true;  // false once the panel is gone and the chunk with it
  };
  std::vector<Ref<GameObject>> m_chunks;
  std::vector<Follow> m_follows;
};

}  // namespace gf
