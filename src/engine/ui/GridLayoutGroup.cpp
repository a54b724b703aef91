/*
 * Computes a column and row count, then writes each active child's layout as a fixed-size cell.
 * Arrange reads this object's own rectangle for the width, so that has to be laid out first for
 * Flexible to fit the current size.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace gf {

glm::ivec2 GridLayoutGroup::GridSize(int count, float width) const {
  if (count <= 0) return {0, 0};
  const int n = std::max(m_constraintCount, 1);
  int columns = 1;
  switch (m_constraint) {
    case Constraint::FixedColumnCount:
      columns = n;
      break;
    case Constraint::FixedRowCount:
      columns = (count + n - 1) / n;
      break;
    case Constraint::Flexible: {
      const float step = m_cellSize.x + m_spacing.x;
      // The last cell needs no spacing after it, so one spacing is added to the width. With width
      // 1000, no padding, cells of 100 and spacing 10, 1010 / 110 gives 9 columns.
      columns = step > 0 ? static_cast<int>(std::floor((width - m_padding.x + m_spacing.x) / step)) : count;
      break;
    }
  }
  columns = std::clamp(columns, 1, count);
  return {columns, (count + columns - 1) / columns};
}

void GridLayoutGroup::Arrange() {
  std::vector<RectTransform*> cells;
  Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    GameObject& child = t.GetChild(i)->GetGameObject();
    if (!child.ActiveSelf() || child.IsDestroying()) continue;
    if (RectTransform* rt = child.GetComponent<RectTransform>()) cells.push_back(rt);
  }
  const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
  const float width = own ? own->WorldRect().size.x : 0.0f;
  const glm::ivec2 grid = GridSize(static_cast<int>(cells.size()), width);
  const bool byColumn = m_constraint == Constraint::FixedRowCount;
  for (size_t i = 0; i < cells.size(); ++i) {
    const int index = static_cast<int>(i);
    const int rows = std::max(grid.y, 1);
    // With a fixed row count, cells fill downwards first: in a grid of 3 rows, index 4 lands in
    // column 1, row 1.
    const int column = byColumn ? index / rows : index % std::max(grid.x, 1);
    const int row = byColumn ? index % rows : index / std::max(grid.x, 1);
    RectLayout& l = cells[i]->m_layout;
    l.anchorMin = l.anchorMax = glm::vec2(0.0f, 1.0f);
    l.pivot = glm::vec2(0.5f);
    l.sizeDelta = m_cellSize;
    // Positions refer to the cell's centre, hence the half cell; y is negative because it runs
    // down from the parent's top edge.
    l.anchoredPosition = glm::vec2(m_padding.x + column * (m_cellSize.x + m_spacing.x) + m_cellSize.x * 0.5f,
                                   -(m_padding.y + row * (m_cellSize.y + m_spacing.y) + m_cellSize.y * 0.5f));
  }
}

}  // namespace gf
