/*
 * Records interface drawing as vertices, indices and batches. DrawImage and DrawText call Begin,
 * which extends the last batch or opens one for the current clip and stencil, and then append
 * geometry whose indices are counted on that last batch, so Begin has to come before any geometry.
 * Batches cover consecutive runs of indices, which keeps the painting order, and Models puts its
 * groups into the same sequence. LayoutText keeps no state and serves both for measuring and for
 * placing glyphs.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace gf {
namespace {

// Characters that may break a line on either side: CJK, kana and full-width forms.
bool IsWide(char32_t c) { return c >= 0x2E80; }

// Trailing spaces stay in the range, but width leaves them out so that they do not shift centred
// or right-aligned text.
struct Line {
  size_t begin, end;  // [begin, end) into the text
  float width;
};

// Greedy wrapping: characters are added until one overflows, then the line is cut at the last
// allowed break and the rest carried over. At 10 units a character and a maxWidth of 45, "ab cd"
// overflows at d; the first line is "ab " with width 20, and c starts the next.
std::vector<Line> BreakLines(Font& font, const std::u32string& text, float scale, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  size_t begin = 0;
  float width = 0.0f;
  size_t lastBreak = std::u32string::npos;  // a line may end before this index
  auto advanceOf = [&](size_t i) {
    float a = font.GetGlyph(text[i]).advance * scale;
    if (i > 0 && text[i - 1] != U'\n') a += font.Kerning(text[i - 1], text[i]) * scale;
    return a;
  };
  // Width of [b, e) without trailing spaces.
  auto trimmedWidth = [&](size_t b, size_t e) {
    while (e > b && text[e - 1] == U' ') --e;
    float w = 0.0f;
    for (size_t i = b; i < e; ++i) w += advanceOf(i);
    return w;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      lines.push_back({begin, i, trimmedWidth(begin, i)});
      begin = i + 1;
      width = 0.0f;
      lastBreak = std::u32string::npos;
      continue;
    }
    if (i > begin && (text[i - 1] == U' ' || IsWide(c) || IsWide(text[i - 1]))) {
      lastBreak = i;
    }
    const float a = advanceOf(i);
    // A space never forces a cut, so spaces may hang past the edge. i > begin leaves at least one
    // character on a cut line, however narrow the rectangle, and 0.01 absorbs rounding.
    if (wrap && i > begin && c != U' ' && width + a > maxWidth + 0.01f) {
      const size_t cut = lastBreak != std::u32string::npos && lastBreak > begin ? lastBreak : i;
      lines.push_back({begin, cut, trimmedWidth(begin, cut)});
      begin = cut;
      while (begin < text.size() && text[begin] == U' ' && begin < i) ++begin;
      width = 0.0f;
      // Characters passed since the cut belong to the new line, so their width is added up again.
      for (size_t k = begin; k < i; ++k) width += advanceOf(k);
      lastBreak = std::u32string::npos;
    }
    width += a;
  }
  // Runs even for empty text or after a final line feed, so there is at least one line and
  // lines.size() - 1 in LayoutText cannot wrap around.
  lines.push_back({begin, text.size(), trimmedWidth(begin, text.size())});
  return lines;
}

}  // namespace

glm::vec2 LayoutText(Font& font, const std::u32string& text, const TextStyle& style, float fontSize, const Rect& rect,
                     std::vector<GlyphQuad>* out) {
  const float scale = fontSize / Font::k_BASE_SIZE;
  const std::vector<Line> lines = BreakLines(font, text, scale, rect.size.x, style.wrap);
  const float lineHeight = font.LineHeight() * scale * style.lineSpacing;
  const float textHeight = (font.Ascent() - font.Descent()) * scale + lineHeight * (lines.size() - 1);
  float maxWidth = 0.0f;
  for (const Line& l : lines) maxWidth = std::max(maxWidth, l.width);
  if (!out) return glm::vec2(maxWidth, textHeight);

  // Reads the enum as three rows of three: 5 gives column 2 and row 1, so right and middle.
  const int a = static_cast<int>(style.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = rect.Max().y;
  if (row == 1) top = rect.min.y + (rect.size.y + textHeight) * 0.5f;
  if (row == 2) top = rect.min.y + textHeight;
  float baseline = top - font.Ascent() * scale;
  for (const Line& line : lines) {
    float x = rect.min.x;
    if (column == 1) x = rect.min.x + (rect.size.x - line.width) * 0.5f;
    if (column == 2) x = rect.Max().x - line.width;
    for (size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) x += font.Kerning(text[i - 1], text[i]) * scale;
      const Glyph& g = font.GetGlyph(text[i]);
      if (g.size.x > 0.0f) {
        // Whole pixels keep small text sharp.
        const glm::vec2 p(std::round(x + g.offset.x * scale), std::round(baseline + g.offset.y * scale));
        out->push_back({Rect{p, g.size * scale}, g.uvMin, g.uvMax});
      }
      x += g.advance * scale;
    }
    baseline -= lineHeight;
  }
  return glm::vec2(maxWidth, textHeight);
}

// Makes sure the last batch can take the coming geometry. Merging is tried only with that one,
// since joining an earlier batch would change the painting order.
void UiPainter::Begin(const Texture2D* texture, const Texture2D* font) {
  const bool hasClip = !m_clips.empty();
  const glm::vec4 clip = hasClip ? glm::vec4(m_clips.back().min, m_clips.back().size) : glm::vec4(0.0f);
  if (!m_list.batches.empty()) {
    UiBatch& last = m_list.batches.back();
    const bool sameStencil = last.stencilRef == m_stencilRef && last.stencilOp == m_stencilOp;
    if (last.modelGroup < 0 && sameStencil) {
      // An empty batch, such as a radial image with fill 0 leaves behind, is reused; its
      // firstIndex still fits because no indices were added since.
      if (last.indexCount == 0) {
        last.texture = font ? nullptr : texture;
        last.font = font;
        last.hasImages = !font;
        last.hasClip = hasClip;
        last.clip = clip;
        return;
      }
      if (last.hasClip == hasClip && last.clip == clip) {
        // Glyphs fit any batch without other glyphs or with the same atlas; images one whose
        // texture is theirs or not yet used.
        if (font && (!last.font || last.font == font)) {
          last.font = font;
          return;
        }
        // A null texture alone would be ambiguous: the batch may hold untextured images or only
        // glyphs. hasImages tells the two apart.
        if (!font && (last.texture == texture || !last.hasImages)) {
          last.texture = texture;
          last.hasImages = true;
          return;
        }
      }
    }
  }
  UiBatch b;
  b.texture = font ? nullptr : texture;
  b.font = font;
  b.hasImages = !font;
  b.firstIndex = static_cast<uint32_t>(m_list.indices.size());
  b.hasClip = hasClip;
  b.clip = clip;
  b.stencilRef = m_stencilRef;
  b.stencilOp = m_stencilOp;
  m_list.batches.push_back(b);
}

void UiPainter::Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, Color c) {
  const uint32_t base = static_cast<uint32_t>(m_list.vertices.size());
  m_list.vertices.push_back({{p0.x, p0.y}, {uv0.x, uv0.y}, c});
  m_list.vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, c});
  m_list.vertices.push_back({{p1.x, p1.y}, {uv1.x, uv1.y}, c});
  m_list.vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, c});
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m_list.indices.push_back(base + k);
  m_list.batches.back().indexCount += 6;
}

void UiPainter::DrawImage(const Rect& rect, const ImageStyle& style, float alpha) {
  Color c = style.color;
  c.a *= alpha;
  // Returning before Begin keeps invisible images from splitting a batch.
  if (c.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  const Texture2D* tex = style.sprite ? style.sprite->texture.get() : nullptr;
  Begin(tex);
  // Rotation applies only to the plain quad in the last branch; a Sliced style without a sprite
  // ends up there too.
  if (style.type == ImageType::Filled) {
    DrawRadial(rect, style, c);
  } else if (style.type == ImageType::Sliced && style.sprite) {
    DrawSliced(rect, *style.sprite, c);
  } else {
    const glm::vec2 uv0 = style.sprite ? glm::vec2(style.sprite->uvMinX, style.sprite->uvMinY) : glm::vec2(0.0f);
    const glm::vec2 uv1 = style.sprite ? glm::vec2(style.sprite->uvMaxX, style.sprite->uvMaxY) : glm::vec2(1.0f);
    if (style.rotation == 0.0f) {
      Quad(rect.min, rect.Max(), uv0, uv1, c);
      return;
    }
    const float a = style.rotation * 0.017453293f;
    const glm::vec2 centre = rect.min + rect.size * 0.5f, h = rect.size * 0.5f;
    // The rectangle's own axes after the turn, counter-clockwise for positive degrees; at 90 they
    // are (0, 1) and (-1, 0).
    const glm::vec2 ax(std::cos(a), std::sin(a)), ay(-std::sin(a), std::cos(a));
    const uint32_t base = static_cast<uint32_t>(m_list.vertices.size());
    m_list.vertices.push_back({centre - ax * h.x - ay * h.y, {uv0.x, uv0.y}, c});
    m_list.vertices.push_back({centre + ax * h.x - ay * h.y, {uv1.x, uv0.y}, c});
    m_list.vertices.push_back({centre + ax * h.x + ay * h.y, {uv1.x, uv1.y}, c});
    m_list.vertices.push_back({centre - ax * h.x + ay * h.y, {uv0.x, uv1.y}, c});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m_list.indices.push_back(base + k);
    m_list.batches.back().indexCount += 6;
  }
}

void UiPainter::DrawSliced(const Rect& rect, const Sprite& s, Color c) {
  // Nine quads: corners keep their pixel size (shrunk when the rectangle is smaller).
  const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 1.0f;
  float l = s.borderLeft / ppu, r = s.borderRight / ppu, b = s.borderBottom / ppu, t = s.borderTop / ppu;
  // Opposite borders shrink by the same share: two of 26 in a width of 40 become 20 each, and the
  // middle column is left out.
  const float fx = (l + r) > rect.size.x ? rect.size.x / (l + r) : 1.0f;
  const float fy = (b + t) > rect.size.y ? rect.size.y / (b + t) : 1.0f;
  l *= fx;
  r *= fx;
  b *= fy;
  t *= fy;
  const float tw = s.texture ? static_cast<float>(s.texture->Width()) : 1.0f;
  const float th = s.texture ? static_cast<float>(s.texture->Height()) : 1.0f;
  const float xs[4] = {rect.min.x, rect.min.x + l, rect.Max().x - r, rect.Max().x};
  const float ys[4] = {rect.min.y, rect.min.y + b, rect.Max().y - t, rect.Max().y};
  // UV borders use the unshrunk pixels over the whole texture's size, because the sprite may be
  // just a part of an atlas page.
  const float us[4] = {s.uvMinX, s.uvMinX + s.borderLeft / tw, s.uvMaxX - s.borderRight / tw, s.uvMaxX};
  const float vs[4] = {s.uvMinY, s.uvMinY + s.borderBottom / th, s.uvMaxY - s.borderTop / th, s.uvMaxY};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    }
}

// Builds a fan of triangles from the centre over the swept part of the rectangle. Angles are
// worked out in a square and the points scaled to the rectangle afterwards, so an eighth of a turn
// from +x reaches a corner at any aspect ratio.
void UiPainter::DrawRadial(const Rect& rect, const ImageStyle& style, Color c) {
  const float amount = std::clamp(style.fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  const glm::vec2 uv0 = style.sprite ? glm::vec2(style.sprite->uvMinX, style.sprite->uvMinY) : glm::vec2(0.0f);
  const glm::vec2 uv1 = style.sprite ? glm::vec2(style.sprite->uvMaxX, style.sprite->uvMaxY) : glm::vec2(1.0f);
  const glm::vec2 centre = rect.Center(), half = rect.size * 0.5f;
  // Angles in "square space" (the rectangle mapped to -1..1), counter-clockwise from +x.
  const float start = glm::half_pi<float>() * (static_cast<int>(style.origin) == 0 ? -1.0f
                                               : static_cast<int>(style.origin) == 1 ? 0.0f
                                               : static_cast<int>(style.origin) == 2 ? 1.0f
                                                                                      : 2.0f);
  const float dir = style.clockwise ? -1.0f : 1.0f;
  const float sweep = amount * glm::two_pi<float>();
  std::vector<float> steps;
  const int n = 48;
  for (int i = 0; i <= n; ++i) steps.push_back(sweep * i / n);
  // The rectangle's corners, so the fan follows the edges exactly.
  for (int k = 0; k < 4; ++k) {
    // The turn from start to this corner in the fill direction. From a start of 0, the corner at
    // 45 degrees is 45 away counter-clockwise and 315 clockwise; a quarter fill counter-clockwise
    // takes in just that one.
    const float corner = glm::quarter_pi<float>() * (2 * k + 1);
    float a = std::fmod((corner - start) * dir, glm::two_pi<float>());
    if (a < 0) a += glm::two_pi<float>();
    if (a < sweep) steps.push_back(a);
  }
  // The corners were appended last, but the fan joins neighbouring steps, so they have to be in
  // order.
  std::sort(steps.begin(), steps.end());
  auto point = [&](float s) {
    const float a = start + dir * s;
    const glm::vec2 d(std::cos(a), std::sin(a));
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;  // on the square's boundary
  };
  auto emit = [&](glm::vec2 q) {
    const glm::vec2 t = q * 0.5f + 0.5f;
    m_list.vertices.push_back({centre + q * half, uv0 + (uv1 - uv0) * t, c});
  };
  const uint32_t base = static_cast<uint32_t>(m_list.vertices.size());
  emit(glm::vec2(0.0f));
  for (float s : steps) emit(point(s));
  for (uint32_t i = 1; i + 1 < static_cast<uint32_t>(steps.size() + 1); ++i) {
    m_list.indices.push_back(base);
    m_list.indices.push_back(base + i);
    m_list.indices.push_back(base + i + 1);
    m_list.batches.back().indexCount += 3;
  }
}

void UiPainter::DrawText(Font& font, const std::string& utf8, const TextStyle& style, const Rect& rect, float alpha) {
  if (utf8.empty() || alpha <= 0.0f) return;
  const std::u32string text = DecodeUtf8(utf8);
  float size = style.fontSize;
  // Runs a full layout for each size, one unit smaller at a time, since wrapping changes with the
  // size. Once minSize is reached the text is drawn whether it fits or not.
  if (style.bestFit) {
    while (size > style.minSize) {
      const glm::vec2 extent = LayoutText(font, text, style, size, rect, nullptr);
      if (extent.x <= rect.size.x + 0.5f && extent.y <= rect.size.y + 0.5f) break;
      size = std::max(style.minSize, size - 1.0f);
    }
  }
  std::vector<GlyphQuad> quads;
  LayoutText(font, text, style, size, rect, &quads);
  Begin(nullptr, font.Atlas().get());
  // Glyph and image quads can share a batch; this shift in u is what sets the glyph vertices
  // apart.
  const glm::vec2 glyphs(k_UI_GLYPH_U_OFFSET, 0.0f);
  // The shadows all come before the glyphs, so none covers a neighbouring letter. Their alpha
  // follows the text: 0.5 each for shadow, text colour and element gives 0.125.
  if (style.shadowOffset != glm::vec2(0.0f)) {
    Color sc = style.shadowColor;
    sc.a *= alpha * style.color.a;
    for (const GlyphQuad& q : quads)
      Quad(q.rect.min + style.shadowOffset, q.rect.Max() + style.shadowOffset, q.uvMin + glyphs, q.uvMax + glyphs, sc);
  }
  Color c = style.color;
  c.a *= alpha;
  for (const GlyphQuad& q : quads) Quad(q.rect.min, q.rect.Max(), q.uvMin + glyphs, q.uvMax + glyphs, c);
}

void UiPainter::PushClip(const Rect& rect) {
  Rect r = rect;
  if (!m_clips.empty()) {
    const Rect& p = m_clips.back();
    const glm::vec2 mn = glm::max(r.min, p.min), mx = glm::min(r.Max(), p.Max());
    // Rectangles that do not overlap would give a negative size; zero makes the clip empty
    // instead. A clip of 0 to 100 inside one of 50 to 200 leaves 50 to 100.
    r = Rect{mn, glm::max(mx - mn, glm::vec2(0.0f))};
  }
  m_clips.push_back(r);
}

void UiPainter::SetStencil(int ref, UiStencilOp op) {
  m_stencilRef = ref;
  m_stencilOp = op;
}

// Returns the last batch's group if nothing else was drawn since and the stencil reference and the
// compared view fields match. Otherwise it starts a new batch, which takes its place in the
// painting order.
UiModelGroup& UiPainter::Models(const CameraView& view) {
  if (!m_list.batches.empty()) {
    const UiBatch& last = m_list.batches.back();
    if (last.modelGroup >= 0 && last.stencilRef == m_stencilRef) {
      UiModelGroup& g = m_list.models[last.modelGroup];
      if (g.view.m_position == view.m_position && g.view.m_rotation == view.m_rotation &&
          g.view.m_orthographic == view.m_orthographic)
        return g;
    }
  }
  UiBatch b;
  b.firstIndex = static_cast<uint32_t>(m_list.indices.size());
  b.stencilRef = m_stencilRef;
  b.modelGroup = static_cast<int>(m_list.models.size());
  m_list.batches.push_back(b);
  m_list.models.push_back(UiModelGroup{view, {}, {}});
  return m_list.models.back();
}

// Recorded batches hold a copy of their clip, so popping affects only what is drawn later.
void UiPainter::PopClip() {
  if (!m_clips.empty()) m_clips.pop_back();
}

}  // namespace gf
