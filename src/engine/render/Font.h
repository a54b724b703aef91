#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

namespace gf {

struct Glyph {
  bool present = false;       // the font has this character
  glm::vec2 size{0.0f};       // bitmap size at the base size, pixels
  glm::vec2 offset{0.0f};     // from the pen position on the baseline to the bitmap's bottom left
  float advance = 0.0f;       // pen advance at the base size, pixels
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

// A TrueType face rasterised on demand into one coverage atlas (stb_truetype), so any text of
// the game (Latin, full-width forms, kana, kanji) draws without a fixed glyph list. Glyphs are
// drawn at k_BASE_SIZE and scaled; metrics below are at the base size.
class Font {
 public:
  static constexpr float k_BASE_SIZE = 64.0f;  // pixels per em of the atlas
  static constexpr int k_ATLAS_SIZE = 2048;

  // Loads the face at resource path `path` (".ttf"/".otf" under the resource roots) or, when
  // that is missing or fails its bounds checks (an empty, truncated or damaged file), the system's
  // IPA Gothic, saying so in the log. nullptr (logged) when neither loads. Characters the
  // face lacks (the packaged face is cut to the game's own texts; a typed name may hold others)
  // are taken from the system's IPA Gothic when it is installed.
  static std::shared_ptr<Font> Load(const std::string& path);
  static std::shared_ptr<Font> FromFile(const std::string& fileName);
  // The font the UI uses when a text names none ("Fonts/GridfireGothic").
  static std::shared_ptr<Font> Default();

  const Glyph& GetGlyph(char32_t codepoint);
  float Ascent() const { return m_ascent; }
  float Descent() const { return m_descent; }  // negative
  float LineHeight() const { return m_ascent - m_descent + m_lineGap; }
  float Kerning(char32_t a, char32_t b) const;
  const std::shared_ptr<Texture2D>& Atlas() const { return m_atlas; }

  ~Font();

 private:
  struct FontInfo;
  Font() = default;
  std::string Init(std::vector<unsigned char> data);  // empty, or why the face is refused
  static std::unique_ptr<FontInfo> Open(std::vector<unsigned char> data, std::string& why);
  FontInfo* Fallback();

  std::unique_ptr<FontInfo> m_info;
  std::unique_ptr<FontInfo> m_fallback;
  bool m_fallbackTried = false;
  bool m_isSystemFace = false;
  float m_scale = 1.0f;
  float m_ascent = 0, m_descent = 0, m_lineGap = 0;
  std::shared_ptr<Texture2D> m_atlas;
  std::unordered_map<char32_t, Glyph> m_glyphs;
  int m_penX = 1, m_penY = 1, m_rowHeight = 0;
  bool m_full = false;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace gf
