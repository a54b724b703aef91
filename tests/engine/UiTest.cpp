/*
 * Checks the geometry of the UI as numbers. Rectangles are resolved against a parent, a UiPainter
 * writes images and text into a UiDrawList, and the tests then read its vertices, indices and
 * batches: covered area shows that shapes are complete, batch counts show what can be drawn
 * together. Text is laid out into glyph quads from a loaded font, and the text tests are skipped
 * when there is none. The y axis runs up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/ResourceFiles.h"
#include "engine/render/Font.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiPainter.h"

namespace gf {
namespace {

struct LayoutCase {
  const char* name;
  RectLayout layout;
  Rect expected;
};
// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name, not
// its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class RectLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutTest, ResolvesAgainstTheParent) {
  // An offset, non-square parent, so that a forgotten origin or swapped axes would change the
  // result.
  const Rect parent{{100, 50}, {400, 200}};
  const Rect r = GetParam().layout.Resolve(parent);
  EXPECT_EQ(r.min, GetParam().expected.min);
  EXPECT_EQ(r.size, GetParam().expected.size);
}

RectLayout Make(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, glm::vec2 scale = glm::vec2(1)) {
  RectLayout l;
  l.anchorMin = aMin;
  l.anchorMax = aMax;
  l.pivot = pivot;
  l.anchoredPosition = pos;
  l.sizeDelta = size;
  l.scale = scale;
  return l;
}

// Size is the anchor span times the parent's size plus sizeDelta, then scaled; the pivot sits at
// the anchor point plus the offset. For stretch_with_margins: 400 - 20 = 380 by 200 - 20 = 180
// about the centre {300, 150}, so min is {300 - 190, 150 - 90} = {110, 60}. The case names become
// part of the test names, so they hold letters and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    testing::Values(LayoutCase{"centred", Make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 40}), {{250, 130}, {100, 40}}},
                    LayoutCase{"bottom_left_pivot", Make({0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}), {{110, 70}, {50, 50}}},
                    LayoutCase{"top_right_corner", Make({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 30}), {{430, 210}, {60, 30}}},
                    LayoutCase{"stretch_with_margins", Make({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}), {{110, 60}, {380, 180}}},
                    LayoutCase{"stretch_x_only", Make({0, .5f}, {1, .5f}, {.5f, 0}, {0, 5}, {0, 30}), {{100, 155}, {400, 30}}},
                    LayoutCase{"scaled_about_pivot", Make({.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 40}, {2, 0.5f}), {{300, 150}, {200, 20}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Area covered by the triangles of a draw list, by the shoelace formula.
float CoveredArea(const UiDrawList& list) {
  float area = 0;
  for (size_t i = 0; i < list.indices.size(); i += 3) {
    const glm::vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                    c = list.vertices[list.indices[i + 2]].position;
    // The absolute value makes the winding of a triangle irrelevant; overlapping triangles count
    // twice, so a doubled piece shows as too much area.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(UiPainterTest, RadialFillCoversItsShareOfTheRectangle) {
  const Rect r{{0, 0}, {200, 100}};
  for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 1.0f}) {
    for (FillOrigin origin : {FillOrigin::Bottom, FillOrigin::Top, FillOrigin::Left}) {
      for (bool clockwise : {true, false}) {
        UiDrawList list;
        UiPainter painter(list);
        ImageStyle s;
        s.type = ImageType::Filled;
        s.fillAmount = amount;
        s.origin = origin;
        s.clockwise = clockwise;
        // An eighth from the bottom is the triangle of centre, edge middle and corner: legs 100
        // and 50, area 2500 = 0.125 * 200 * 100.
        painter.DrawImage(r, s);
        // The fill sweeps an angle: each eighth of a turn (centre to corner to edge middle) is an eighth of the area.
        EXPECT_NEAR(CoveredArea(list), amount * 200 * 100, 1.0f) << amount << " origin " << static_cast<int>(origin);
      }
    }
  }
}

TEST(UiPainterTest, RadialFillStartsAtItsOriginAndTurnsTheRightWay) {
  // A quarter from the bottom, clockwise, covers the bottom-left quadrant's area.
  UiDrawList list;
  UiPainter painter(list);
  ImageStyle s;
  s.type = ImageType::Filled;
  s.fillAmount = 0.25f;
  // Origin and direction are left at their defaults, which are the bottom and clockwise; with y up
  // that sweep goes towards the left.
  painter.DrawImage(Rect{{0, 0}, {100, 100}}, s);
  for (const UiVertex& v : list.vertices) {
    EXPECT_LE(v.position.x, 50.0f + 1e-3f);
    EXPECT_LE(v.position.y, 50.0f + 1e-3f);
  }
}

TEST(UiPainterTest, SlicedImagesKeepTheirCornersAndBatchByTexture) {
  auto tex = std::make_shared<Texture2D>(32, 32);
  Sprite sprite;
  sprite.texture = tex;
  sprite.borderLeft = sprite.borderRight = sprite.borderTop = sprite.borderBottom = 8;
  UiDrawList list;
  UiPainter painter(list);
  ImageStyle s;
  s.sprite = &sprite;
  s.type = ImageType::Sliced;
  painter.DrawImage(Rect{{0, 0}, {200, 60}}, s);
  painter.DrawImage(Rect{{0, 100}, {100, 100}}, s);
  ImageStyle plain;
  painter.DrawImage(Rect{{0, 0}, {10, 10}}, plain);
  ASSERT_EQ(list.batches.size(), 2u) << "same texture shares a batch; plain colour starts another";
  // Two images of nine quads, each quad two triangles: 2 * 9 * 6 = 108 indices.
  EXPECT_EQ(list.batches[0].indexCount, 2u * 9 * 6);
  EXPECT_NEAR(CoveredArea(list), 200 * 60 + 100 * 100 + 100, 0.5f);
  // The bottom-left corner quad is exactly the border size.
  EXPECT_EQ(list.vertices[2].position, glm::vec2(8, 8));
}

TEST(UiPainterTest, ClipsNestByIntersection) {
  UiDrawList list;
  UiPainter painter(list);
  painter.PushClip(Rect{{0, 0}, {100, 100}});
  painter.PushClip(Rect{{50, 50}, {100, 100}});
  // This image lies wholly outside the inner clip, yet it still makes a batch: the clip is
  // recorded on the batch and the image is not dropped.
  painter.DrawImage(Rect{{0, 0}, {10, 10}}, ImageStyle{});
  painter.PopClip();
  painter.DrawImage(Rect{{0, 0}, {10, 10}}, ImageStyle{});
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_TRUE(list.batches[0].hasClip);
  // Clips are stored as x, y, width, height: 50..100 on both axes is what the two share.
  EXPECT_EQ(list.batches[0].clip, glm::vec4(50, 50, 50, 50));
  EXPECT_EQ(list.batches[1].clip, glm::vec4(0, 0, 100, 100));
}

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    // The roots come first, since Font::Default may need them to find its file.
    ResourceFiles::AddRootsFromEnvironment();
    font = Font::Default();
    if (!font) GTEST_SKIP() << "no font installed";
  }
  std::vector<GlyphQuad> Layout(const std::string& s, float width, TextStyle style = {}) {
    std::vector<GlyphQuad> quads;
    LayoutText(*font, DecodeUtf8(s), style, style.fontSize, Rect{{0, 0}, {width, 1000}}, &quads);
    return quads;
  }
  static int Lines(const std::vector<GlyphQuad>& quads) {
    std::vector<float> tops;
    for (const GlyphQuad& q : quads) {
      bool known = false;
      // Glyphs of one line differ a little in their lower edge, so edges within 20 units count as
      // one line; the tests that count lines use size 32, whose lines lie further apart.
      for (float t : tops) known |= std::abs(t - q.rect.min.y) < 20.0f;
      if (!known) tops.push_back(q.rect.min.y);
    }
    return static_cast<int>(tops.size());
  }
  std::shared_ptr<Font> font;
};

TEST_F(TextTest, DecodesUtf8AndReplacesBrokenBytes) {
  EXPECT_EQ(DecodeUtf8("Aé★"), std::u32string(U"Aé★"));
  EXPECT_EQ(DecodeUtf8("ＷＩＮ"), std::u32string(U"ＷＩＮ"));
  // The literal is split so that the hex escape ends before b, which is itself a hex digit.
  EXPECT_EQ(DecodeUtf8("a\xff" "b"), std::u32string(U"a\uFFFDb"));
  // A three-byte sequence cut short: each of the two bytes left is replaced on its own.
  EXPECT_EQ(DecodeUtf8("\xe3\x81"), std::u32string(U"\uFFFD\uFFFD"));
}

TEST_F(TextTest, HasTheGlyphsOfTheGamesTexts) {
  for (char32_t c : std::u32string(U"ＷＩＮＬＯＳＥ．ＹＥＳＮＯ現在のランクをリセットします。※★獲得")) {
    EXPECT_TRUE(font->GetGlyph(c).present) << static_cast<uint32_t>(c);
  }
  EXPECT_GT(font->GetGlyph(U'Ｗ').size.x, 0.0f);
  // Beyond the game's own texts (a typed name): taken from the installed face.
  EXPECT_TRUE(font->GetGlyph(U'猫').present);
  EXPECT_FALSE(font->GetGlyph(U'\U0001F600').present) << "no face has everything";
}

TEST_F(TextTest, WrapsLatinAtSpacesAndJapaneseBetweenCharacters) {
  TextStyle style;
  style.fontSize = 32;
  EXPECT_EQ(Lines(Layout("RANK RESET", 2000, style)), 1);
  const auto latin = Layout("RANK RESET", 150, style);
  EXPECT_EQ(Lines(latin), 2);
  EXPECT_EQ(latin.size(), 9u) << "the space is not drawn";
  const auto japanese = Layout("現在のランクをリセットします", 200, style);
  // At about 32 units a character, six fit in 200, so the fourteen need at least three lines.
  EXPECT_GE(Lines(japanese), 3);
  EXPECT_EQ(Lines(Layout("ＹＥＳ\nＮＯ", 2000, style)), 2);
  for (const GlyphQuad& q : japanese) EXPECT_LE(q.rect.Max().x, 200.0f + 2.0f);
}

TEST_F(TextTest, AlignsInsideItsRectangle) {
  TextStyle style;
  style.fontSize = 40;
  style.alignment = TextAnchor::UpperLeft;
  const auto left = Layout("ＮＯ", 400, style);
  style.alignment = TextAnchor::UpperRight;
  const auto right = Layout("ＮＯ", 400, style);
  style.alignment = TextAnchor::UpperCenter;
  const auto centre = Layout("ＮＯ", 400, style);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_LT(left[0].rect.min.x, 10.0f);
  EXPECT_GT(right[1].rect.Max().x, 385.0f);
  const float mid = (centre[0].rect.min.x + centre[1].rect.Max().x) / 2;
  EXPECT_NEAR(mid, 200.0f, 6.0f);
  EXPECT_GT(left[0].rect.Max().y, 1000.0f - 45.0f) << "upper alignment starts at the top";
}

TEST_F(TextTest, TextJoinsTheBatchOfTheImagesAroundIt) {
  // A list of rows, each a panel and a name: one batch, however many rows.
  auto panelTexture = std::make_shared<Texture2D>(32, 32), otherTexture = std::make_shared<Texture2D>(32, 32);
  Sprite panel, other;
  panel.texture = panelTexture;
  other.texture = otherTexture;
  ImageStyle row, icon;
  row.sprite = &panel;
  icon.sprite = &other;
  UiDrawList list;
  UiPainter painter(list);
  for (int i = 0; i < 5; ++i) {
    const Rect r{{0.0f, 60.0f * i}, {300.0f, 50.0f}};
    painter.DrawImage(r, row);
    painter.DrawText(*font, "Player", TextStyle{}, r);
  }
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, panelTexture.get());
  // A batch has one slot for an image texture and another for a font atlas, which is why panels
  // and names need not break it.
  EXPECT_EQ(list.batches[0].font, font->Atlas().get());
  // Glyphs are told from image quads by their moved u.
  int glyphVertices = 0;
  for (const UiVertex& v : list.vertices) glyphVertices += v.uv.x >= k_UI_GLYPH_U_OFFSET;
  // Five rows, six letters in Player, four vertices a glyph: 120.
  EXPECT_EQ(glyphVertices, 5 * 6 * 4);

  // Another image texture still needs a batch of its own; text after it stays there.
  painter.DrawImage(Rect{{0, 0}, {10, 10}}, icon);
  painter.DrawText(*font, "Gary", TextStyle{}, Rect{{0, 0}, {300, 50}});
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[1].texture, otherTexture.get());
  EXPECT_EQ(list.batches[1].font, font->Atlas().get());
  // Text first, then an image: the batch takes the image's texture.
  painter.PushClip(Rect{{0, 0}, {100, 100}});
  // The new clip opens a batch with its image slot empty, so the image after the text can fill it.
  painter.DrawText(*font, "Jim", TextStyle{}, Rect{{0, 0}, {300, 50}});
  painter.DrawImage(Rect{{0, 0}, {10, 10}}, row);
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[2].texture, panelTexture.get());
}

}  // namespace
}  // namespace gf
