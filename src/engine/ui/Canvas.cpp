/*
 * Turns canvas settings into a pixel scale, and the fields of images and texts into style structs
 * that the painter draws within a pixel rectangle.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace gf {

float Canvas::ScaleFactor(glm::ivec2 screen) const {
  // A zero or negative size would break the divisions and logarithms below, so the scale falls
  // back to 1.
  if (m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  if (m_expand) return std::min(screen.x / m_referenceResolution.x, screen.y / m_referenceResolution.y);
  // Blending logarithms weighs ratios evenly: width ratio 1, height ratio 2 and match 0.5 give
  // 2^0.5, about 1.41.
  const float w = std::log2(screen.x / m_referenceResolution.x);
  const float h = std::log2(screen.y / m_referenceResolution.y);
  return std::exp2(w + (h - w) * m_matchWidthOrHeight);
}

void Image::Paint(UiPainter& painter, const Rect& rect, float alpha, float) {
  ImageStyle s;
  s.color = m_color;
  s.sprite = m_sprite;
  s.type = m_type;
  s.fillAmount = m_fillAmount;
  s.origin = m_fillOrigin;
  s.clockwise = m_fillClockwise;
  s.rotation = m_rotation;
  painter.DrawImage(rect, s, alpha);
}

Text::Text() { m_raycastTarget = false; }

void Text::Paint(UiPainter& painter, const Rect& rect, float alpha, float scale) {
  Font* font = m_font ? m_font.get() : Font::Default().get();
  if (!font || m_text.empty()) return;
  TextStyle s;
  // Canvas units become pixels here, since `rect` is already in pixels.
  s.fontSize = m_fontSize * scale;
  s.color = m_color;
  s.alignment = m_alignment;
  s.lineSpacing = m_lineSpacing;
  s.wrap = m_wrap;
  s.bestFit = m_bestFit;
  s.minSize = m_minSize * scale;
  s.shadowOffset = m_shadowOffset * scale;
  s.shadowColor = m_shadowColor;
  painter.DrawText(*font, m_text, s, rect, alpha);
}

}  // namespace gf
