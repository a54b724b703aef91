#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>

#include "core/Log.h"
#include "engine/io/ResourceFiles.h"
#include "engine/render/FontCheck.h"

namespace gf {
namespace {
constexpr const char* k_SYSTEM_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr int k_PADDING = 4;  // pixels around each glyph against bleeding under filtering and mipmaps
}  // namespace

struct Font::FontInfo {
  std::vector<unsigned char> data;  // stb reads the face from here; it must outlive `info`
  stbtt_fontinfo info;
  fontcheck::GlyphChecks glyphs;    // reads `data`
  float scale = 1.0f;               // for k_BASE_SIZE pixels per em
};

std::unique_ptr<Font::FontInfo> Font::Open(std::vector<unsigned char> data, std::string& why) {
  auto f = std::make_unique<FontInfo>();
  f->data = std::move(data);
  // stb checks no bounds: every table it reads is checked first, each glyph before its first use.
  fontcheck::FaceLayout layout;
  why = fontcheck::CheckFace(f->data, layout);
  if (!why.empty()) return nullptr;
  if (!stbtt_InitFont(&f->info, f->data.data(), static_cast<int>(layout.faceStart))) {
    why = "refused by the rasteriser";
    return nullptr;
  }
  // GPOS pair kerning is left unread: its lookups would need a checker of their own, and the faces
  // the game ships and falls back to carry none (kern pairs, which are checked, still apply).
  f->info.gpos = 0;
  f->glyphs = fontcheck::GlyphChecks(f->data, layout);
  f->scale = stbtt_ScaleForMappingEmToPixels(&f->info, k_BASE_SIZE);
  return f;
}

Font::FontInfo* Font::Fallback() {
  if (!m_fallbackTried && !m_isSystemFace) {
    m_fallbackTried = true;
    std::string why;
    if (auto data = ResourceFiles::ReadAll(k_SYSTEM_GOTHIC)) m_fallback = Open(std::move(*data), why);
    if (!why.empty()) LogWarning("[Font] ", k_SYSTEM_GOTHIC, " is not a usable TrueType font: ", why);
  }
  return m_fallback.get();
}

Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::string& fileName) {
  auto data = ResourceFiles::ReadAll(fileName);
  if (!data) return nullptr;
  std::shared_ptr<Font> font(new Font());
  if (std::string why = font->Init(std::move(*data)); !why.empty()) {
    LogWarning("[Font] ", fileName, " is not a usable TrueType font: ", why);
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  const auto file = ResourceFiles::Find(path, {".ttf", ".otf"});
  if (file) {
    if (auto font = FromFile(*file)) return font;
  }
  if (auto font = FromFile(k_SYSTEM_GOTHIC)) {
    font->m_isSystemFace = true;
    LogWarning("[Font] ", file ? *file : path, file ? " is unusable" : " not found", "; texts use ", k_SYSTEM_GOTHIC);
    return font;
  }
  LogError("[Font] neither ", path, " nor ", k_SYSTEM_GOTHIC, " could be loaded; texts stay empty");
  return nullptr;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> s_font = Load("Fonts/GridfireGothic");
  return s_font;
}

std::string Font::Init(std::vector<unsigned char> data) {
  std::string why;
  m_info = Open(std::move(data), why);
  if (!m_info) return why;
  m_scale = m_info->scale;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&m_info->info, &ascent, &descent, &gap);
  m_ascent = ascent * m_scale;
  m_descent = descent * m_scale;
  m_lineGap = gap * m_scale;
  m_atlas = std::make_shared<Texture2D>(k_ATLAS_SIZE, k_ATLAS_SIZE, Color::Clear());
  m_atlas->m_alphaOnly = true;
  m_atlas->m_mipmaps = true;  // small labels minify the 64 px glyphs a lot
  return {};
}

float Font::Kerning(char32_t a, char32_t b) const {
  return stbtt_GetCodepointKernAdvance(&m_info->info, static_cast<int>(a), static_cast<int>(b)) * m_scale;
}

const Glyph& Font::GetGlyph(char32_t cp) {
  auto it = m_glyphs.find(cp);
  if (it != m_glyphs.end()) return it->second;
  Glyph& g = m_glyphs[cp];
  // A glyph the face lacks, or whose outline is damaged, comes from the fallback face.
  const auto find = [cp](FontInfo* face) {
    const int index = face ? stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp)) : 0;
    return face && face->glyphs.Usable(index) ? index : 0;
  };
  FontInfo* face = m_info.get();
  int index = find(face);
  if (index == 0 && cp != 0) {
    face = Fallback();
    index = find(face);
    if (index == 0) return g;
  }
  if (!face->glyphs.Usable(index)) return g;  // the character has no glyph and .notdef is damaged
  const float scale = face->scale;
  g.present = true;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
  g.advance = advance * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return g;  // a space
  if (w + 2 * k_PADDING > k_ATLAS_SIZE || h + 2 * k_PADDING > k_ATLAS_SIZE) return g;  // a damaged box
  // Shelf packing: left to right, a new row when the line is full.
  if (m_penX + w + k_PADDING > k_ATLAS_SIZE) {
    m_penX = 1;
    m_penY += m_rowHeight + k_PADDING;
    m_rowHeight = 0;
  }
  if (m_penY + h + k_PADDING > k_ATLAS_SIZE) {
    if (!m_full) LogWarning("[Font] glyph atlas is full; further characters are not drawn");
    m_full = true;
    return g;
  }
  std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
  stbtt_MakeGlyphBitmap(&face->info, bitmap.data(), w, h, w, scale, scale, index);
  // The atlas is stored bottom row first; stb draws top row first.
  auto& px = m_atlas->Pixels();
  for (int y = 0; y < h; ++y) {
    const int row = m_penY + (h - 1 - y);
    for (int x = 0; x < w; ++x) px[(static_cast<size_t>(row) * k_ATLAS_SIZE + m_penX + x) * 4] = bitmap[y * w + x];
  }
  m_atlas->ApplyRows(m_penY, m_penY + h);
  g.size = glm::vec2(w, h);
  g.offset = glm::vec2(x0, -y1);
  g.uvMin = glm::vec2(static_cast<float>(m_penX) / k_ATLAS_SIZE, static_cast<float>(m_penY) / k_ATLAS_SIZE);
  g.uvMax = glm::vec2(static_cast<float>(m_penX + w) / k_ATLAS_SIZE, static_cast<float>(m_penY + h) / k_ATLAS_SIZE);
  m_penX += w + k_PADDING;
  m_rowHeight = std::max(m_rowHeight, h);
  return g;
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

}  // namespace gf
