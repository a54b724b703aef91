#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace gf {

// Places the active children of its object in cells of m_cellSize with m_spacing between them,
// from the top left corner (after the padding) along rows, or along columns with a fixed row
// count. Their rect layouts are rewritten at every layout pass; their Transform local positions
// still move them (drift, depth).
class GridLayoutGroup : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  glm::vec2 m_cellSize{100.0f};  // canvas units
  glm::vec2 m_spacing{0.0f};     // canvas units
  glm::vec2 m_padding{0.0f};     // left, top
  Constraint m_constraint = Constraint::Flexible;
  int m_constraintCount = 1;

  // Rewrites the children's layouts now (the layout pass calls it before visiting them).
  void Arrange();
  // Cells in a row and rows for `count` children in a parent `width` canvas units wide.
  glm::ivec2 GridSize(int count, float width) const;
};

}  // namespace gf
