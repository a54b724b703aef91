#include "engine/render/FontCheck.h"

#include <algorithm>
#include <cmath>

namespace gf::fontcheck {
namespace {

using Bytes = std::span<const unsigned char>;

uint16_t U16(Bytes b, uint64_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
uint32_t U32(Bytes b, uint64_t at) { return static_cast<uint32_t>(U16(b, at)) << 16 | U16(b, at + 2); }

constexpr uint32_t Tag(const char* t) {
  return static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 | static_cast<uint32_t>(t[2]) << 8 |
         static_cast<uint32_t>(t[3]);
}

struct Table {
  uint64_t offset = 0, length = 0;
  bool Present() const { return offset != 0; }  // stb takes offset 0 for a missing table
};

// The first directory entry tagged `tag`, as stb's look-up picks it; the directory is in bounds.
Table Find(Bytes file, uint64_t faceStart, int numTables, uint32_t tag) {
  for (int i = 0; i < numTables; ++i) {
    const uint64_t entry = faceStart + 12 + 16 * static_cast<uint64_t>(i);
    if (U32(file, entry) == tag) return {U32(file, entry + 8), U32(file, entry + 12)};
  }
  return {};
}

// The character map subtable stb picks (the last Unicode one) is one it reads and lies within `cmap`.
std::string CheckCharacterMap(Bytes file, Table cmap) {
  if (cmap.length < 4) return "cmap table too short";
  const uint64_t records = U16(file, cmap.offset + 2);
  if (4 + 8 * records > cmap.length) return "cmap encoding records run past the table";
  uint64_t chosen = 0;
  bool found = false;
  for (uint64_t i = 0; i < records; ++i) {
    const uint64_t record = cmap.offset + 4 + 8 * i;
    const uint16_t platform = U16(file, record), encoding = U16(file, record + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      chosen = U32(file, record + 4);
      found = true;
    }
  }
  if (!found) return "no Unicode character map";
  if (chosen + 2 > cmap.length) return "character map outside the cmap table";
  const uint64_t at = cmap.offset + chosen, room = cmap.length - chosen;
  switch (U16(file, at)) {
    case 0:
      if (room < 6 || U16(file, at + 2) > room) return "character map (format 0) runs past the table";
      return {};
    case 6:
      if (room < 10 || 10 + 2 * static_cast<uint64_t>(U16(file, at + 8)) > room)
        return "character map (format 6) runs past the table";
      return {};
    case 12:
    case 13:
      if (room < 16 || 16 + 12 * static_cast<uint64_t>(U32(file, at + 12)) > room)
        return "character map (format 12) runs past the table";
      return {};
    case 4: break;
    default: return "character map format " + std::to_string(U16(file, at)) + " is not read";
  }
  if (room < 14) return "character map (format 4) too short";
  const uint64_t segments = U16(file, at + 6) / 2;
  if (segments == 0 || 16 + 8 * segments > room) return "character map (format 4) segments run past the table";
  // stb's binary search follows the stored search fields; the farthest segment it can land on is
  // rangeShift plus every halving of searchRange, which must stay among the segments.
  uint64_t range = U16(file, at + 8) >> 1, reach = U16(file, at + 12) >> 1;
  for (int step = U16(file, at + 10); step > 0 && range > 0; --step) {
    range >>= 1;
    reach += range;
  }
  if (reach >= segments) return "character map (format 4) search fields point past its segments";
  for (uint64_t i = 0; i < segments; ++i) {
    const uint16_t end = U16(file, at + 14 + 2 * i), start = U16(file, at + 16 + 2 * segments + 2 * i);
    const uint64_t rangeOffsetAt = 16 + 6 * segments + 2 * i;
    const uint16_t rangeOffset = U16(file, at + rangeOffsetAt);
    if (rangeOffset != 0 && start <= end && rangeOffsetAt + rangeOffset + 2 * static_cast<uint64_t>(end - start) + 2u > room)
      return "character map (format 4) glyph list runs past the table";
  }
  return {};
}

struct Box {
  int32_t min[2] = {0, 0}, max[2] = {0, 0};
  bool empty = true;
};

// The box a glyph's header gives (x then y); `glyph` holds at least the 10-byte header.
Box HeaderBox(Bytes glyph) {
  Box box;
  box.min[0] = static_cast<int16_t>(U16(glyph, 2));
  box.min[1] = static_cast<int16_t>(U16(glyph, 4));
  box.max[0] = static_cast<int16_t>(U16(glyph, 6));
  box.max[1] = static_cast<int16_t>(U16(glyph, 8));
  box.empty = false;
  return box;
}

// The header box of glyph `index` of a checked face; empty for a glyph without outline.
Box ComponentBox(Bytes file, const FaceLayout& layout, int index) {
  const uint64_t entry = layout.locaFormat == 0 ? 2 : 4;
  const uint64_t at = layout.loca + static_cast<uint64_t>(index) * entry;
  const auto offsetAt = [&](uint64_t p) {
    return layout.locaFormat == 0 ? 2 * uint64_t{U16(file, p)} : uint64_t{U32(file, p)};
  };
  const uint64_t from = offsetAt(at), to = offsetAt(at + entry);
  if (from >= to) return {};
  return HeaderBox(file.subspan(layout.glyf + from, to - from));
}

// A component's transform as stb applies it: x' = m (a x + c y + e), y' = n (b x + d y + f), with
// m and n the lengths of (a, b) and (c, d).
struct Placement {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Placement ReadPlacement(Bytes glyph, uint64_t at, uint16_t flags) {
  const auto s16 = [&](uint64_t p) { return static_cast<float>(static_cast<int16_t>(U16(glyph, p))); };
  Placement t;
  uint64_t p = at + 4;
  if (flags & 1) {
    t.e = s16(p);
    t.f = s16(p + 2);
    p += 4;
  } else {
    t.e = static_cast<float>(static_cast<int8_t>(glyph[p]));
    t.f = static_cast<float>(static_cast<int8_t>(glyph[p + 1]));
    p += 2;
  }
  if (flags & 8) {
    t.a = t.d = s16(p) / 16384.0f;
  } else if (flags & 0x40) {
    t.a = s16(p) / 16384.0f;
    t.d = s16(p + 2) / 16384.0f;
  } else if (flags & 0x80) {
    t.a = s16(p) / 16384.0f;
    t.b = s16(p + 2) / 16384.0f;
    t.c = s16(p + 4) / 16384.0f;
    t.d = s16(p + 6) / 16384.0f;
  }
  return t;
}

// Whether the corners of `part`, placed, stay within `whole` (a unit of give for rounding). The
// placement is linear, so the part's points stay within its placed corners.
bool InsideAfterPlacing(const Box& part, const Placement& t, const Box& whole) {
  if (part.empty) return true;
  const float m = std::sqrt(t.a * t.a + t.b * t.b), n = std::sqrt(t.c * t.c + t.d * t.d);
  for (int corner = 0; corner < 4; ++corner) {
    const float x = static_cast<float>(corner & 1 ? part.max[0] : part.min[0]);
    const float y = static_cast<float>(corner & 2 ? part.max[1] : part.min[1]);
    const float px = m * (t.a * x + t.c * y + t.e), py = n * (t.b * x + t.d * y + t.f);
    if (px < whole.min[0] - 1.0f || px > whole.max[0] + 1.0f || py < whole.min[1] - 1.0f || py > whole.max[1] + 1.0f)
      return false;
  }
  return true;
}

}  // namespace

std::string CheckFace(Bytes file, FaceLayout& layout) {
  if (file.size() < 12) return "truncated: " + std::to_string(file.size()) + " bytes, shorter than a font header";
  uint64_t faceStart = 0;
  const uint32_t kind = U32(file, 0);
  if (kind == Tag("ttcf")) {
    const uint32_t version = U32(file, 4);
    if (file.size() < 16 || (version != 0x00010000 && version != 0x00020000) || U32(file, 8) == 0)
      return "damaged font collection header";
    faceStart = U32(file, 12);
  } else if (kind == Tag("OTTO") || kind == Tag("typ1")) {
    return "outlines other than TrueType's are not read";
  } else if (kind != 0x00010000 && kind != Tag("true") && kind != 0x31000000) {
    return "not a TrueType font";
  }
  if (faceStart + 12 > file.size()) return "truncated: the face header lies past the end";
  const int numTables = U16(file, faceStart + 4);
  if (faceStart + 12 + 16 * static_cast<uint64_t>(numTables) > file.size())
    return "truncated: the table directory runs past the end";

  struct Need {
    const char* tag;
    uint64_t minLength;
    Table table;
  } need[] = {{"cmap", 4, {}}, {"head", 54, {}}, {"hhea", 36, {}}, {"hmtx", 4, {}},
              {"maxp", 6, {}}, {"loca", 2, {}}, {"glyf", 0, {}}};
  for (auto& n : need) {
    n.table = Find(file, faceStart, numTables, Tag(n.tag));
    if (!n.table.Present()) {
      if (n.tag[0] == 'g') return "no glyf table (outlines other than TrueType's are not read)";
      return std::string("no ") + n.tag + " table";
    }
    if (n.table.offset + n.table.length > file.size())
      return std::string("truncated: the ") + n.tag + " table runs past the end";
    if (n.table.length < n.minLength) return std::string(n.tag) + " table too short";
  }
  const Table cmap = need[0].table, head = need[1].table, hhea = need[2].table, hmtx = need[3].table,
              maxp = need[4].table, loca = need[5].table, glyf = need[6].table;

  const uint16_t unitsPerEm = U16(file, head.offset + 18);
  if (unitsPerEm < 16 || unitsPerEm > 16384) return "head table: units per em out of range";
  const uint16_t locaFormat = U16(file, head.offset + 50);
  if (locaFormat > 1) return "head table: unknown glyph offset format";
  const uint64_t glyphs = U16(file, maxp.offset + 4);
  if (glyphs == 0) return "maxp table: no glyphs";
  const uint64_t longMetrics = U16(file, hhea.offset + 34);
  if (longMetrics == 0) return "hhea table: no horizontal metrics";
  const uint64_t metricsBytes = longMetrics >= glyphs ? 4 * glyphs : 4 * longMetrics + 2 * (glyphs - longMetrics);
  if (hmtx.length < metricsBytes) return "hmtx table shorter than its glyphs' metrics";
  const uint64_t entry = locaFormat == 0 ? 2 : 4;
  if (loca.length < (glyphs + 1) * entry) return "loca table shorter than its glyphs";
  for (uint64_t i = 0; i <= glyphs; ++i) {
    const uint64_t at = loca.offset + i * entry;
    const uint64_t offset = locaFormat == 0 ? 2 * uint64_t{U16(file, at)} : U32(file, at);
    if (offset > glyf.length) return "loca table points past the glyf table";
  }
  if (std::string why = CheckCharacterMap(file, cmap); !why.empty()) return why;

  // kern is optional; stb reads the first subtable's pairs when it is horizontal.
  const Table kern = Find(file, faceStart, numTables, Tag("kern"));
  if (kern.Present()) {
    if (kern.offset + kern.length > file.size()) return "truncated: the kern table runs past the end";
    if (kern.length < 4) return "kern table too short";
    if (U16(file, kern.offset + 2) >= 1) {
      if (kern.length < 10) return "kern table too short";
      if (U16(file, kern.offset + 8) == 1 && 18 + 6 * uint64_t{U16(file, kern.offset + 10)} > kern.length)
        return "kern pairs run past the table";
    }
  }

  layout.faceStart = static_cast<uint32_t>(faceStart);
  layout.loca = static_cast<uint32_t>(loca.offset);
  layout.glyf = static_cast<uint32_t>(glyf.offset);
  layout.glyfLength = static_cast<uint32_t>(glyf.length);
  layout.locaFormat = locaFormat;
  layout.numGlyphs = static_cast<int>(glyphs);
  return {};
}

GlyphChecks::GlyphChecks(Bytes file, const FaceLayout& layout)
    : m_file(file), m_layout(layout), m_verdicts(static_cast<size_t>(layout.numGlyphs)) {}

bool GlyphChecks::Usable(int index) {
  if (index < 0 || index >= m_layout.numGlyphs) return false;
  if (!Check(index, 0)) m_verdicts[static_cast<size_t>(index)].state = 3;  // too deep from the top too
  return m_verdicts[static_cast<size_t>(index)].state == 2;
}

// False when the glyph is damaged (remembered) or nests deeper than allowed from `depth` (then
// nothing below is remembered, as the same glyph may be fine when drawn on its own).
bool GlyphChecks::Check(int index, int depth) {
  Verdict& verdict = m_verdicts[static_cast<size_t>(index)];
  if (verdict.state == 2) return depth + verdict.depth <= k_MAX_COMPONENT_DEPTH;
  if (verdict.state != 0) return false;  // damaged, or a component cycle
  if (depth > k_MAX_COMPONENT_DEPTH) return false;

  const Bytes file = m_file;
  const uint64_t entry = m_layout.locaFormat == 0 ? 2 : 4;
  const uint64_t at = m_layout.loca + static_cast<uint64_t>(index) * entry;
  const auto offsetAt = [&](uint64_t p) {
    return m_layout.locaFormat == 0 ? 2 * uint64_t{U16(file, p)} : uint64_t{U32(file, p)};
  };
  const uint64_t from = offsetAt(at), to = offsetAt(at + entry);
  const auto fail = [&] {
    verdict.state = 3;
    return false;
  };
  if (from == to) {  // no outline: a space
    verdict = {2, 0, 0};
    return true;
  }
  if (from > to || to - from < 10) return fail();
  const Bytes glyph = file.subspan(m_layout.glyf + from, to - from);
  const auto contours = static_cast<int16_t>(U16(glyph, 0));

  if (contours == 0) {  // stb draws nothing and reads no further
    verdict = {2, 0, 0};
    return true;
  }
  if (contours > 0) {
    // Simple outline: end points, instructions, flags, then x and y coordinates.
    const uint64_t count = static_cast<uint64_t>(contours);
    if (12 + 2 * count > glyph.size()) return fail();
    int last = -1;
    for (uint64_t c = 0; c < count; ++c) {
      const int end = U16(glyph, 10 + 2 * c);
      if (end <= last) return fail();  // stb assumes each contour ends after the one before
      last = end;
    }
    const uint64_t points = static_cast<uint64_t>(last + 1);
    uint64_t p = 12 + 2 * count + U16(glyph, 10 + 2 * count);
    std::vector<uint8_t> flags(points);
    for (uint64_t i = 0; i < points;) {
      if (p >= glyph.size()) return fail();
      const uint8_t flag = glyph[p++];
      uint64_t repeat = 0;
      if (flag & 8) {
        if (p >= glyph.size()) return fail();
        repeat = glyph[p++];
      }
      for (uint64_t r = 0; r <= repeat && i < points; ++r) flags[i++] = flag;
    }
    uint64_t coordinates = 0;
    for (const uint8_t flag : flags) {
      coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
      coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
    }
    if (p + coordinates > glyph.size()) return fail();
    // Every point inside the glyph's box: the bitmap is sized from the box, and stb's rasteriser
    // must not be handed edges beyond it. Decoded as stb decodes them, deltas in 16 bits.
    const Box box = HeaderBox(glyph);
    for (int axis = 0; axis < 2; ++axis) {
      const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
      int32_t value = 0;
      for (const uint8_t flag : flags) {
        if (flag & shortBit) {
          const int32_t delta = glyph[p++];
          value += (flag & sameBit) ? delta : -delta;
        } else if (!(flag & sameBit)) {
          value += static_cast<int16_t>(U16(glyph, p));
          p += 2;
        }
        const int16_t stored = static_cast<int16_t>(value);
        if (stored < box.min[axis] || stored > box.max[axis]) return fail();
      }
    }
    // stb looks one point ahead of a contour that starts off the curve; a lone such point has none.
    int start = 0;
    for (uint64_t c = 0; c < count; ++c) {
      const int end = U16(glyph, 10 + 2 * c);
      if (start == end && !(flags[static_cast<size_t>(start)] & 1)) return fail();
      start = end + 1;
    }
    const int vertices = static_cast<int>(points + 2 * count);  // stb's own bound for the outline
    if (vertices > k_MAX_POINTS) return fail();
    verdict = {2, 0, vertices};
    return true;
  }

  // Compound outline: a list of transformed components, each checked in turn.
  verdict.state = 1;
  uint64_t p = 10;
  int points = 0, below = 0;
  for (bool more = true; more;) {
    if (p + 4 > glyph.size()) return fail();
    const uint16_t flags = U16(glyph, p), component = U16(glyph, p + 2);
    if (!(flags & 2)) return fail();  // point-matched placement: stb does not handle it
    const uint64_t size = 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
    if (p + size > glyph.size() || component >= m_layout.numGlyphs) return fail();
    const Placement placement = ReadPlacement(glyph, p, flags);
    p += size;
    if (!Check(component, depth + 1)) {
      if (m_verdicts[component].state == 2 || m_verdicts[component].state == 0) {  // only too deep here
        verdict.state = 0;
        return false;
      }
      return fail();
    }
    if (!InsideAfterPlacing(ComponentBox(m_file, m_layout, component), placement, HeaderBox(glyph))) return fail();
    const Verdict& part = m_verdicts[component];
    below = std::max(below, part.depth + 1);
    points += part.points;
    if (points > k_MAX_POINTS) return fail();
    more = flags & 0x20;
  }
  verdict = {2, static_cast<uint8_t>(below), points};
  return true;
}

}  // namespace gf::fontcheck
