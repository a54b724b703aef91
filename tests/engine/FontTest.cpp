// Damaged copies of the packaged face: each is refused with its reason, or loads with its damaged
// glyphs left out, and nothing reads past the file (the sanitizer run shows it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Log.h"
#include "engine/io/ResourceFiles.h"
#include "engine/render/Font.h"
#include "engine/render/FontCheck.h"

namespace gf {
namespace {

// A face's bytes, with its tables found through the directory so a test can damage one field.
struct Face {
  std::vector<unsigned char> bytes;

  // Reads big-endian, as TrueType stores its numbers: the bytes 01 02 give 1 << 8 | 2 = 258. A
  // width of up to 4 fits the result, and at() throws rather than read outside the file.
  uint32_t Get(size_t at, int width) const {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v = v << 8 | bytes.at(at + i);
    return v;
  }
  // Writes from the last byte back, shifting v down each time, so bits that don't fit the width
  // are dropped.
  void Put(size_t at, int width, uint32_t v) {
    for (int i = width - 1; i >= 0; --i, v >>= 8) bytes.at(at + i) = static_cast<unsigned char>(v);
  }
  // Offset of the directory entry of `tag`.
  size_t Entry(const std::string& tag) const {
    // The directory follows a 12-byte header in records of 16 bytes that begin with the tag, so
    // the second record is at 28. The table count is at offset 4.
    for (uint32_t i = 0; i < Get(4, 2); ++i)
      if (std::string(bytes.begin() + 12 + 16 * i, bytes.begin() + 16 + 16 * i) == tag) return 12 + 16 * i;
    // Marks the test failed but doesn't stop it; the caller goes on with offset 0.
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
  }
  // In a directory record the table's offset is at +8 and its length at +12; the offset counts
  // from the start of the file.
  size_t Table(const std::string& tag) const { return Get(Entry(tag) + 8, 4); }
  // Offsets of every character map subtable.
  std::vector<size_t> CharacterMaps() const {
    std::vector<size_t> maps;
    const size_t cmap = Table("cmap");
    // The cmap table has a 4-byte header, then 8-byte records. The last 4 bytes of a record hold
    // the map's offset from the start of cmap, hence the added cmap.
    for (uint32_t i = 0; i < Get(cmap + 2, 2); ++i) maps.push_back(cmap + Get(cmap + 4 + 8 * i + 4, 4));
    return maps;
  }
  // Offsets of the format 4 character maps, after turning every other map into one stb ignores.
  std::vector<size_t> Format4Maps() {
    std::vector<size_t> maps;
    const size_t cmap = Table("cmap");
    // Two records may point at the same map, which is then listed twice. That does no harm, as the
    // damage done to it comes out the same the second time.
    for (uint32_t i = 0; i < Get(cmap + 2, 2); ++i) {
      const size_t record = cmap + 4 + 8 * i, map = cmap + Get(record + 4, 4);
      if (Get(map, 2) == 4) maps.push_back(map);
      else Put(record, 2, 1);  // a Macintosh map
    }
    return maps;
  }
  struct Outline {
    uint32_t glyph;
    // The offset is from the start of the file, not of the glyf table, so it can go straight to
    // Get and Put.
    size_t at, length;
  };
  // Every non-empty outline.
  std::vector<Outline> Outlines() const {
    const bool wide = Get(Table("head") + 50, 2) == 1;
    const size_t loca = Table("loca"), glyf = Table("glyf");
    // Long offsets are stored as they are, short ones halved: a stored 300 means byte 600 of glyf.
    const auto at = [&](uint32_t i) { return wide ? Get(loca + 4 * i, 4) : 2 * Get(loca + 2 * i, 2); };
    std::vector<Outline> outlines;
    // loca holds one entry more than there are glyphs, so i + 1 is valid for the last glyph too.
    // Equal neighbours mean a glyph without an outline, such as a space.
    for (uint32_t i = 0; i < Get(Table("maxp") + 4, 2); ++i)
      if (at(i + 1) > at(i)) outlines.push_back({i, glyf + at(i), at(i + 1) - at(i)});
    return outlines;
  }
};

class FontTest : public testing::Test {
 protected:
  void SetUp() override {
    // The packaged face, or where the game is not built (the sanitizer tree) the system face it is cut from.
    ResourceFiles::AddRootsFromEnvironment();
    auto file = ResourceFiles::Find("Fonts/GridfireGothic", {".ttf"});
    if (!file && SystemFaceInstalled()) file = k_SYSTEM_FACE;
    // Skipping here keeps the test body from running, but TearDown still runs, with m_folder
    // empty.
    if (!file) GTEST_SKIP() << "neither the packaged nor the system face is there";
    m_face.bytes = *ResourceFiles::ReadAll(*file);
    m_folder = std::filesystem::temp_directory_path() / ("gridfire-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder / "Fonts");
  }
  void TearDown() override {
    // The folder is unset when SetUp skipped before naming it.
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
  }
  std::string Write(const Face& face, const std::string& name) {
    const std::string path = (m_folder / "Fonts" / (name + ".ttf")).string();
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and a test can load it at once. A face without bytes gives an empty file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(face.bytes.data()), face.bytes.size());
    return path;
  }
  static constexpr const char* k_SYSTEM_FACE = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  static bool SystemFaceInstalled() { return std::filesystem::exists(k_SYSTEM_FACE); }

  Face m_face;
  std::filesystem::path m_folder;
};

// The checks refuse nothing of a sound face: texts would otherwise lose glyphs or change look.
TEST_F(FontTest, EveryGlyphOfTheShippedAndTheSystemFacePassesTheChecks) {
  std::vector<std::vector<unsigned char>> faces{m_face.bytes};
  if (SystemFaceInstalled())
    faces.push_back(*ResourceFiles::ReadAll(k_SYSTEM_FACE));
  for (const auto& face : faces) {
    fontcheck::FaceLayout layout;
    // An empty string means the face is accepted; otherwise it is the reason for refusal. The
    // layout filled here is what GlyphChecks and the loop below work from, so this check must come
    // first.
    ASSERT_EQ(fontcheck::CheckFace(face, layout), "");
    fontcheck::GlyphChecks glyphs(face, layout);
    int refused = 0;
    for (int i = 0; i < layout.numGlyphs; ++i) refused += !glyphs.Usable(i);
    EXPECT_EQ(refused, 0) << "of " << layout.numGlyphs;
    // Glyphs are numbered from 0, so the count itself is the first number past the end and must be
    // refused.
    EXPECT_FALSE(glyphs.Usable(layout.numGlyphs));
  }
}

TEST_F(FontTest, DamagedTablesAreRefusedWithTheirReason) {
  const struct {
    const char* damage;
    std::function<void(Face&)> apply;
    // A part of the expected log line, not the whole of it.
    const char* reason;
  } cases[] = {
      {"empty file", [](Face& f) { f.bytes.clear(); }, "truncated: 0 bytes"},
      {"header without its directory", [](Face& f) { f.bytes.resize(12); }, "table directory runs past the end"},
      {"cut in half", [](Face& f) { f.bytes.resize(f.bytes.size() / 2); }, "runs past the end"},
      {"cut inside the character map",
       [](Face& f) { f.bytes.resize(f.Table("cmap") + f.Get(f.Entry("cmap") + 12, 4) - 3); },
       "cmap table runs past the end"},
      {"cmap placed past the end", [](Face& f) { f.Put(f.Entry("cmap") + 8, 4, 0xFFFFFF00u); },
       "cmap table runs past the end"},
      {"no outlines", [](Face& f) { f.Put(f.Entry("glyf"), 4, 0x676C7946u /* "glyF" */); }, "no glyf table"},
      {"CFF outlines", [](Face& f) { f.Put(0, 4, 0x4F54544Fu /* "OTTO" */); }, "not read"},
      {"zero units per em", [](Face& f) { f.Put(f.Table("head") + 18, 2, 0); }, "units per em"},
      {"unknown offset format", [](Face& f) { f.Put(f.Table("head") + 50, 2, 2); }, "glyph offset format"},
      {"more metrics than stored", [](Face& f) { f.Put(f.Table("hhea") + 34, 2, 0xFFFF); }, "hmtx table shorter"},
      {"more glyphs than stored", [](Face& f) { f.Put(f.Table("maxp") + 4, 2, 0xFFFF); }, "shorter than its glyphs"},
      {"glyph offset past the outlines",
       [](Face& f) {
         // Entry number count is the closing one, the end of the last outline. In the short format
         // 0xFFFF means byte 131070, the furthest that field can express.
         const size_t loca = f.Table("loca"), count = f.Get(f.Table("maxp") + 4, 2);
         if (f.Get(f.Table("head") + 50, 2) == 1) f.Put(loca + 4 * count, 4, 0x7FFFFFFF);
         else f.Put(loca + 2 * count, 2, 0xFFFF);
       },
       "loca table points past the glyf table"},
      {"character map outside its table",
       [](Face& f) {
         const size_t cmap = f.Table("cmap");
         // Every record is moved, so no map is left that could be used instead.
         for (uint32_t i = 0; i < f.Get(cmap + 2, 2); ++i) f.Put(cmap + 4 + 8 * i + 4, 4, 0x00FFFFFF);
       },
       "character map outside the cmap table"},
      {"more segments than stored",
       [](Face& f) {
         // The field at +6 holds twice the segment count: 0xFFFE claims 32767 segments, which at 8
         // bytes each need 262136 bytes.
         for (size_t m : f.Format4Maps()) f.Put(m + 6, 2, 0xFFFE);
       },
       "segments run past the table"},
      {"search fields past the segments",
       [](Face& f) {
         for (size_t m : f.Format4Maps()) f.Put(m + 12, 2, 0xFFFE);
       },
       "search fields point past its segments"},
      {"glyph list past the map",
       [](Face& f) {
         const size_t cmap = f.Table("cmap");
         for (size_t m : f.Format4Maps()) {
           // A format 4 map has 14 bytes of header, then four arrays of 2 bytes per segment with 2
           // bytes of padding after the first. So the starts are at 16 + 2 * segments, the range
           // offsets at 16 + 6 * segments, and the arrays end at 16 + 8 * segments.
           const size_t segments = f.Get(m + 6, 2) / 2;
           f.Put(m + 16 + 6 * segments, 2, 0xFFF0);  // the first segment's range offset
           f.Put(m + 16 + 2 * segments, 2, 0);       // ... over a range that starts at 0
           f.Put(f.Entry("cmap") + 12, 4, static_cast<uint32_t>(m - cmap + 16 + 8 * segments));  // the map ends the table
         }
       },
       "glyph list runs past the table"},
      {"unread map format",
       [](Face& f) {
         // Changes every map, whatever its format, so that none in a readable format remains.
         for (size_t m : f.CharacterMaps()) f.Put(m, 2, 2);
       },
       "format 2 is not read"},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so only its own reason can show up.
    Face face = m_face;
    c.apply(face);
    const std::string path = Write(face, "Damaged");
    LogCapture log;
    EXPECT_EQ(Font::FromFile(path), nullptr) << c.damage;
    // The last line logged has to carry the refusal; the placeholder avoids calling back() on an
    // empty list.
    const std::string said = log.Lines().empty() ? "(no log)" : log.Lines().back().text;
    EXPECT_NE(said.find(path + " is not a usable TrueType font: "), std::string::npos) << c.damage << "\n" << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << c.damage << "\n" << said;
  }
}

TEST_F(FontTest, DamagedOutlinesAreLeftOutOrTakenFromTheSystemFace) {
  // A compound outline of one component placed by byte offsets.
  const auto compoundOf = [](Face& f, const Face::Outline& o, uint32_t component) {
    // The writes below reach 14 bytes into the outline. Shorter ones are left alone so that the
    // damage doesn't spill into the next glyph; the test then skips them as unchanged.
    if (o.length < 16) return;
    // As a signed number this is -1; a negative contour count marks a compound outline.
    f.Put(o.at, 2, 0xFFFF);
    // Only the bit for x and y offsets is set. Without the bit for further components, the list
    // ends after this one.
    f.Put(o.at + 10, 2, 0x0002);
    f.Put(o.at + 12, 2, component);
  };
  const struct {
    const char* damage;
    std::function<void(Face&, const Face::Outline&)> apply;
  } cases[] = {
      {"more contours than stored", [](Face& f, const Face::Outline& o) { f.Put(o.at, 2, 0x7FFF); }},
      {"points past the outline",
       [](Face& f, const Face::Outline& o) {
         f.Put(o.at, 2, 1);
         // The contour ends follow the 10-byte outline header. One contour ending at point 65534
         // claims 65535 points.
         f.Put(o.at + 10, 2, 0xFFFE);
       }},
      {"contour ends going backwards",
       [](Face& f, const Face::Outline& o) {
         f.Put(o.at, 2, 2);
         // The first contour ends at point 5 and the second at point 1, though the ends must rise.
         f.Put(o.at + 10, 2, 5);
         f.Put(o.at + 12, 2, 1);
       }},
      {"points outside the box",
       [](Face& f, const Face::Outline& o) {
         // The count is signed, so the cast is needed to tell simple outlines from compound ones,
         // which this case leaves unchanged.
         if (static_cast<int16_t>(f.Get(o.at, 2)) > 0) f.Put(o.at + 6, 2, f.Get(o.at + 2, 2));  // xMax = xMin
       }},
      {"a compound of itself", [&](Face& f, const Face::Outline& o) { compoundOf(f, o, o.glyph); }},
      {"a component past the last glyph", [&](Face& f, const Face::Outline& o) { compoundOf(f, o, 0xFFFF); }},
  };
  const std::u32string text = DecodeUtf8("Aa0!ＷＩＮ作効★");
  for (const auto& c : cases) {
    Face face = m_face;
    // The outlines are listed from the sound face, so their offsets never come from damaged bytes.
    // They fit the copy because no case moves or resizes anything.
    for (const Face::Outline& outline : m_face.Outlines()) c.apply(face, outline);
    // Each outline the damage changed is refused; the face itself still opens.
    fontcheck::FaceLayout layout;
    ASSERT_EQ(fontcheck::CheckFace(face.bytes, layout), "") << c.damage;
    fontcheck::GlyphChecks glyphs(face.bytes, layout);
    int changed = 0;
    for (const Face::Outline& o : m_face.Outlines()) {
      // Some cases pass over compound or very short outlines; those still equal the original and
      // nothing is expected of them.
      if (std::equal(face.bytes.begin() + o.at, face.bytes.begin() + o.at + o.length, m_face.bytes.begin() + o.at)) continue;
      ++changed;
      EXPECT_FALSE(glyphs.Usable(static_cast<int>(o.glyph))) << c.damage << ": glyph " << o.glyph;
    }
    // Without this, a case that changed no outline would pass without testing anything.
    EXPECT_GT(changed, 0) << c.damage;
    // Drawn, the characters come from the system face, or are left out without it.
    const std::string path = Write(face, "Damaged");
    LogCapture log;
    const auto font = Font::FromFile(path);
    ASSERT_NE(font, nullptr) << c.damage;
    for (char32_t cp : text)
      EXPECT_EQ(font->GetGlyph(cp).present, SystemFaceInstalled()) << c.damage << " U+" << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST_F(FontTest, AnUnusableFaceGivesWayToTheSystemFaceAndSaysSo) {
  if (!SystemFaceInstalled()) GTEST_SKIP() << "no system face installed";
  // Font::Load is given a resource name, not a path; with this root, "Fonts/Empty" leads to the
  // file written below.
  ResourceFiles::AddRoot(m_folder.string());
  Face empty;
  const std::string path = Write(empty, "Empty");
  LogCapture log;
  const auto font = Font::Load("Fonts/Empty");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->GetGlyph(U'A').present);
  // Two warnings are expected: why the face was refused, then which face the texts use instead.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, path + " is not a usable TrueType font: truncated"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, path + " is unusable; texts use /usr/share/fonts/"));
}

}  // namespace
}  // namespace gf
