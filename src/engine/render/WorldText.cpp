#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Font.h"

namespace gf {

void WorldText::Awake() {
  // The quad is a child so the owner may scale or turn this object freely.
  m_quad = GameObject::Create("TextQuad", &GetTransform());
  m_material = std::make_shared<Material>(ShaderKind::Unlit, Color::White());
  m_material->m_blend = BlendMode::Alpha;
  m_material->m_depthWrite = false;
  m_material->m_renderQueue = 3100;  // after the field's transparent effects
  // Flat: readable from whichever side its owner turns to the camera.
  static const auto k_QUAD = [] {
    auto quad = std::make_shared<Mesh>(Mesh::Quad());
    quad->twoSided = true;
    return std::shared_ptr<const Mesh>(std::move(quad));
  }();
  m_renderer = m_quad->AddComponent<MeshRenderer>(k_QUAD, m_material);
  m_renderer->m_castShadows = false;
  m_renderer->m_receiveShadows = false;
  m_renderer->SetEnabled(false);
  if (!m_text.empty()) Rebake();
}

void WorldText::SetText(const std::string& text) {
  m_text = text;
  if (m_renderer) Rebake();
}

void WorldText::SetColors(Color fill, Color outline) {
  m_fill = fill;
  m_outline = outline;
  if (m_renderer) Rebake();
}

void WorldText::SetHeight(float worldUnits) {
  m_height = std::max(worldUnits, 0.01f);
  if (m_renderer) Rebake();
}

void WorldText::Rebake() {
  const std::shared_ptr<Font> font = Font::Default();
  const std::u32string codepoints = DecodeUtf8(m_text);
  if (!font || codepoints.empty()) {
    m_renderer->SetEnabled(false);
    m_size = glm::vec2(0.0f);
    return;
  }
  // 1. Lay the glyphs out along the baseline, at the atlas's own size.
  float width = 0.0f;
  for (size_t i = 0; i < codepoints.size(); ++i) {
    width += font->GetGlyph(codepoints[i]).advance;
    if (i + 1 < codepoints.size()) width += font->Kerning(codepoints[i], codepoints[i + 1]);
  }
  const int pad = k_OUTLINE_PX + 2;
  const int w = std::max(1, static_cast<int>(std::ceil(width)) + 2 * pad);
  const int h = static_cast<int>(std::ceil(font->Ascent() - font->Descent())) + 2 * pad;
  const int baseline = pad + static_cast<int>(std::round(-font->Descent()));

  // 2. Copy each glyph's coverage out of the atlas (both are stored bottom row first).
  std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
  const Texture2D& atlas = *font->Atlas();
  const auto& src = atlas.Pixels();
  float pen = static_cast<float>(pad);
  for (size_t i = 0; i < codepoints.size(); ++i) {
    const Glyph& g = font->GetGlyph(codepoints[i]);
    const int ax = static_cast<int>(std::lround(g.uvMin.x * atlas.Width()));
    const int ay = static_cast<int>(std::lround(g.uvMin.y * atlas.Height()));
    const int gx0 = static_cast<int>(std::lround(pen + g.offset.x)), gy0 = baseline + static_cast<int>(g.offset.y);
    for (int y = 0; y < static_cast<int>(g.size.y); ++y) {
      for (int x = 0; x < static_cast<int>(g.size.x); ++x) {
        const int dx = gx0 + x, dy = gy0 + y;
        if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
        const uint8_t c = src[(static_cast<size_t>(ay + y) * atlas.Width() + ax + x) * 4];
        coverage[static_cast<size_t>(dy) * w + dx] = std::max(coverage[static_cast<size_t>(dy) * w + dx], c);
      }
    }
    pen += g.advance;
    if (i + 1 < codepoints.size()) pen += font->Kerning(codepoints[i], codepoints[i + 1]);
  }

  // 3. The outline is the coverage grown by a disc; the fill is laid over it. A disc is a stack of
  // rows of known half-widths, so each pixel takes the maximum of 2r + 1 row windows, read from
  // running maxima of every half-width (twelve boards are baked in the frame a match starts).
  const int r = k_OUTLINE_PX;
  const size_t plane = coverage.size();
  std::vector<uint8_t> spans(plane * (r + 1));  // spans[k]: max over [x - k, x + k] of the row
  std::copy(coverage.begin(), coverage.end(), spans.begin());
  for (int k = 1; k <= r; ++k) {
    const uint8_t* prev = &spans[plane * (k - 1)];
    uint8_t* cur = &spans[plane * k];
    for (int y = 0; y < h; ++y) {
      const size_t row = static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        uint8_t m = prev[row + x];
        if (x > 0) m = std::max(m, prev[row + x - 1]);
        if (x + 1 < w) m = std::max(m, prev[row + x + 1]);
        cur[row + x] = m;
      }
    }
  }
  std::vector<uint8_t> outline(plane, 0);
  for (int oy = -r; oy <= r; ++oy) {
    int half = 0;
    while ((half + 1) * (half + 1) + oy * oy <= r * r) ++half;
    const uint8_t* span = &spans[plane * half];
    for (int y = std::max(0, -oy); y < h && y + oy < h; ++y) {
      const uint8_t* src = span + static_cast<size_t>(y + oy) * w;
      uint8_t* dst = &outline[static_cast<size_t>(y) * w];
      for (int x = 0; x < w; ++x) dst[x] = std::max(dst[x], src[x]);
    }
  }
  if (!m_texture || m_texture->Width() != w || m_texture->Height() != h) {
    m_texture = std::make_shared<Texture2D>(w, h, Color(0, 0, 0, 0));
    m_texture->m_linearFilter = true;
  }
  auto& px = m_texture->Pixels();
  for (size_t i = 0; i < coverage.size(); ++i) {
    const float f = coverage[i] / 255.0f, o = outline[i] / 255.0f * m_outline.a;
    const float a = f + o * (1.0f - f);
    const float inv = a > 0.0f ? 1.0f / a : 0.0f;
    const Color c((m_fill.r * f + m_outline.r * o * (1.0f - f)) * inv, (m_fill.g * f + m_outline.g * o * (1.0f - f)) * inv,
                  (m_fill.b * f + m_outline.b * o * (1.0f - f)) * inv, a);
    px[i * 4 + 0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[i * 4 + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[i * 4 + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[i * 4 + 3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  m_texture->Apply();
  m_material->SetTexture("_MainTex", m_texture);

  // 4. The quad takes the texture's proportions at the asked line height.
  const float unitsPerPixel = m_height / static_cast<float>(h - 2 * pad);
  m_size = glm::vec2(w * unitsPerPixel, h * unitsPerPixel);
  m_quad->GetTransform().SetLocalScale({m_size.x, m_size.y, 1.0f});
  m_renderer->SetEnabled(true);
}

}  // namespace gf
