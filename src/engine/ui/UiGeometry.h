#pragma once

#include <glm/vec2.hpp>

namespace gf {

// An axis-aligned rectangle in canvas pixels, origin bottom left.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool operator==(const Rect&) const = default;
};

// The layout rule of a rect transform: anchors (fractions of the parent rectangle), a pivot
// (fraction of the own rectangle), the pivot's offset from the anchors' reference point, and the
// size beyond the anchors' span. Scale shrinks or grows the result around the pivot.
struct RectLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 scale{1.0f};

  Rect Resolve(const Rect& parent) const {
    const glm::vec2 aMin = parent.min + anchorMin * parent.size;
    const glm::vec2 aMax = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const glm::vec2 scaled = size * scale;
    return Rect{pivotPos - scaled * pivot, scaled};
  }
  // Stretch over the whole parent.
  static RectLayout Fill() {
    RectLayout r;
    r.anchorMin = glm::vec2(0.0f);
    r.anchorMax = glm::vec2(1.0f);
    r.sizeDelta = glm::vec2(0.0f);
    return r;
  }
  static RectLayout At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    RectLayout r;
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    r.pivot = pivot;
    return r;
  }
};

}  // namespace gf
