#pragma once
// Bounds checks of a TrueType face before stb_truetype reads it. The rasteriser trusts every
// offset, count and length in the file, so an empty, truncated or damaged face would make it read
// (and, for a glyph's points, write) out of bounds. These checks cover exactly what it reads: the
// table directory, cmap with the one subtable it picks, head, hhea, hmtx, maxp, loca, kern; glyph
// outlines are checked one at a time, the first time each glyph is drawn.
// Faces with CFF outlines are refused: stb reads those without the table's length.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gf::fontcheck {

// Where a checked face keeps its outlines, for CheckGlyph.
struct FaceLayout {
  uint32_t faceStart = 0;  // offset of the face in the file (non-zero inside a collection)
  uint32_t loca = 0, glyf = 0, glyfLength = 0;
  int locaFormat = 0;      // 0: 16-bit offsets / 2, 1: 32-bit offsets
  int numGlyphs = 0;
};

// Checks the first face of `file` (a font or a collection). Empty when stb may open it, else why
// not ("truncated: ...", "no cmap table", ...); `layout` is filled when it may.
std::string CheckFace(std::span<const unsigned char> file, FaceLayout& layout);

// Remembers which glyphs of one checked face are safe to measure and draw.
class GlyphChecks {
 public:
  static constexpr int k_MAX_COMPONENT_DEPTH = 8;  // compound glyphs nesting; fonts use 1 or 2
  static constexpr int k_MAX_POINTS = 1 << 16;     // points of one glyph, its components included

  GlyphChecks() = default;
  GlyphChecks(std::span<const unsigned char> file, const FaceLayout& layout);
  // True when glyph `index` and every glyph it is built from lie within the face and parse.
  bool Usable(int index);

 private:
  struct Verdict {
    uint8_t state = 0;  // 0 unchecked, 1 being checked (a cycle when met again), 2 usable, 3 not
    uint8_t depth = 0;
    int points = 0;
  };
  bool Check(int index, int depth);
  std::span<const unsigned char> m_file;
  FaceLayout m_layout;
  std::vector<Verdict> m_verdicts;
};

}  // namespace gf::fontcheck
