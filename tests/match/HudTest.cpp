/*
 * Checks the on-screen pieces of a match without drawing them: where markers for off-canvas
 * enemies go, and how a clock's text is published and shown. Placement is tested in two stages:
 * MarkerPlacement::Compute handles one enemy at a time, then LayOutMarkers takes all the
 * placements together with the boxes to keep clear of. Inputs to Compute are canvas units from the
 * bottom left, while results are measured from the canvas centre. The timer tests need a running
 * engine, since a label follows its provider only as frames pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "match/MarkerLayout.h"
#include "match/MarkerPlacement.h"
#include "match/TimerProvider.h"
#include "engine/GameObject.h"
#include "engine/EngineTestUtil.h"
#include "engine/ui/Canvas.h"
#include "match/GameFieldUIController.h"

namespace gf {
namespace {

// Half of this is 540 by 960. Markers stop 20 units short of the border, so the expected positions
// below lie at x = ±520 or y = ±940.
const glm::vec2 k_CANVAS{1080, 1920};

// One row of the table. The expected position and angle are read only when `visible` is true, so
// rows for hidden markers leave them empty.
struct MarkerCase {
  const char* name;
  glm::vec2 self, enemy;
  // Separate from `visible`: an active enemy standing on the canvas still gets no marker, and an
  // inactive one gets none even when off it.
  bool active;
  bool visible;
  glm::vec2 position;  // from the canvas centre
  // Degrees, 0 pointing up and growing counterclockwise, so right is -90. A 0 here leaves the
  // angle unchecked.
  float angle;
};
// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

// The third row shows how the border is chosen. The enemy is (-640, 2040) away; the top limit is
// reached at 940/2040 = 0.46 of that line, the left one only at 520/640 = 0.81, so the top wins
// and x becomes -640 * 0.46, about -295.
const MarkerCase k_MARKERS[] = {
    {"JustOffRightAtSameHeight", {540, 960}, {1100, 960}, true, true, {540 - 20, 0}, -90},
    {"FarBelow", {540, 960}, {540, -500}, true, true, {0, -960 + 20}, 180},
    {"LeftAndUpHitsTheTopFirst", {540, 960}, {-100, 3000}, true, true, {-640.0f * 940 / 2040, 940}, 17.4208f},
    {"OnScreen", {540, 960}, {800, 400}, true, false, {}, 0},
    {"OnTheEdgeCountsAsOff", {540, 960}, {1080, 960}, true, true, {520, 0}, -90},
    {"Dead", {540, 960}, {1500, 960}, false, false, {}, 0},
};

class MarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerTest, Placement) {
  const MarkerCase& c = GetParam();
  const MarkerPlacement m = MarkerPlacement::Compute(c.self, c.enemy, k_CANVAS, c.active);
  ASSERT_EQ(m.visible, c.visible);
  if (!c.visible) return;
  EXPECT_NEAR(m.position.x, c.position.x, 0.01f);
  EXPECT_NEAR(m.position.y, c.position.y, 0.01f);
  if (c.angle != 0) {
    // Both sides are shifted into 0 to 360 first, so that -90 and 270 count as the same direction.
    EXPECT_NEAR(std::fmod(m.angle + 360.0f, 360.0f), std::fmod(c.angle + 360.0f, 360.0f), 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerTest, ::testing::ValuesIn(k_MARKERS),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Crowded edges ---------------------------------------------------------------------------------

const MarkerShape k_SHAPE{{40, 40}, {190, 46}, 4};

// The HUD's own pieces on a canvas (from its centre): the clock at the top centre, the boost gauge
// beside it, and a twelve-panel name strip in the top right corner at its smallest scale.
std::vector<MarkerBox> HudPieces(glm::vec2 canvas) {
  // On the 1080 by 1920 canvas the strip runs from (272, 423.2) to (540, 944). Its box reaches the
  // right border itself, past the 16 unit inset, leaving no gap there for a marker.
  const glm::vec2 half = canvas * 0.5f;
  return {
      MarkerBox::Around({0, half.y - 110}, {300, 140}),
      MarkerBox::Around({-250, half.y - 110}, {130, 130}),
      {{half.x - 16 - 360 * 0.7f, half.y - 16 - 12 * 62 * 0.7f}, {half.x, half.y - 16}},
  };
}

struct CrowdCase {
  const char* name;
  glm::vec2 canvas;
  std::vector<glm::vec2> enemies;  // canvas units from the bottom left; the player at the centre
};
void PrintTo(const CrowdCase& c, std::ostream* out) { *out << c.name; }

// A zero step gives n copies of the same point, which is how the crowds at one point are made.
std::vector<glm::vec2> Row(int n, glm::vec2 from, glm::vec2 step) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < n; ++i) out.push_back(from + step * static_cast<float>(i));
  return out;
}

// Each crowd has eleven enemies, all outside their canvas, which the test relies on when it
// demands that every marker be visible.
const CrowdCase k_CROWDS[] = {
    {"ElevenAboveInALine", {1080, 1920}, Row(11, {-600, 2600}, {230, 0})},
    {"ElevenAboveAtOnePoint", {1080, 1920}, Row(11, {540, 2600}, {0, 0})},
    {"ElevenUnderTheStrip", {1080, 1920}, Row(11, {900, 2400}, {15, 40})},
    {"ElevenOffTheRight", {1080, 1920}, Row(11, {1500, 900}, {0, 30})},
    {"ElevenOffTheRightHigh", {1080, 1920}, Row(11, {1300, 1700}, {10, 60})},
    {"ElevenBelow", {1080, 1920}, Row(11, {300, -400}, {40, 0})},
    {"AroundTheClock", {1080, 1920}, {{500, 2500}, {560, 2500}, {600, 2600}, {-200, 2200}, {1300, 960}, {-300, 960},
                                      {540, -100}, {1600, 2200}, {-500, -500}, {700, 2100}, {420, 2050}}},
    {"LandscapeElevenAbove", {1920, 1080}, Row(11, {-200, 1800}, {230, 0})},
    {"LandscapeElevenOffTheRight", {1920, 1080}, Row(11, {2600, 300}, {0, 60})},
    {"LandscapeElevenOffTheLeft", {1920, 1080}, Row(11, {-700, 540}, {0, 0})},
};

class CrowdTest : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(CrowdTest, MarkersOnAnEdgeNeverOverlapNorCoverTheHud) {
  const CrowdCase& c = GetParam();
  const glm::vec2 self = c.canvas * 0.5f;
  std::vector<MarkerPlacement> placements;
  for (glm::vec2 enemy : c.enemies) placements.push_back(MarkerPlacement::Compute(self, enemy, c.canvas, true));
  const std::vector<MarkerBox> pieces = HudPieces(c.canvas);
  const std::vector<MarkerSpot> spots = LayOutMarkers(placements, c.canvas, pieces, k_SHAPE);
  // Spot i is matched to placement i from here on, so a different count must end the test before
  // anything is indexed.
  ASSERT_EQ(spots.size(), placements.size());

  std::map<MarkerEdge, std::vector<size_t>> edges;
  const MarkerBox screen{-c.canvas * 0.5f, c.canvas * 0.5f};
  for (size_t i = 0; i < spots.size(); ++i) {
    ASSERT_TRUE(spots[i].visible) << "marker " << i;
    EXPECT_EQ(spots[i].edge, EdgeOf(placements[i], c.canvas)) << "marker " << i << " keeps to its edge";
    const MarkerBox foot = spots[i].Footprint(k_SHAPE);
    EXPECT_GE(foot.min.x, screen.min.x) << "marker " << i;
    EXPECT_GE(foot.min.y, screen.min.y) << "marker " << i;
    EXPECT_LE(foot.max.x, screen.max.x) << "marker " << i;
    EXPECT_LE(foot.max.y, screen.max.y) << "marker " << i;
    for (size_t p = 0; p < pieces.size(); ++p) EXPECT_FALSE(foot.Overlaps(pieces[p])) << "marker " << i << " covers piece " << p;
    edges[spots[i].edge].push_back(i);
  }
  // Overlap is checked within one edge only; markers on two edges that meet at a corner are not
  // compared.
  for (const auto& [edge, members] : edges) {
    for (size_t a = 0; a < members.size(); ++a)
      for (size_t b = a + 1; b < members.size(); ++b)
        EXPECT_FALSE(spots[members[a]].Footprint(k_SHAPE).Overlaps(spots[members[b]].Footprint(k_SHAPE)))
            << "markers " << members[a] << " and " << members[b] << " overlap";
    // In their order: along the edge, a marker whose own point comes first is not placed after
    // one in the same row whose point comes later.
    const bool horizontal = edge == MarkerEdge::TOP || edge == MarkerEdge::BOTTOM;
    auto along = [&](glm::vec2 p) { return horizontal ? p.x : p.y; };
    for (size_t a : members) {
      for (size_t b : members) {
        // Index 1 is y, the coordinate that stays fixed along a top or bottom edge. Equal values
        // mean the same row, and markers in different rows are not compared. The strict comparison
        // leaves enemies with the same point free to come in either order.
        if (spots[a].disc[horizontal ? 1 : 0] == spots[b].disc[horizontal ? 1 : 0] &&
            along(placements[a].position) < along(placements[b].position)) {
          EXPECT_LE(along(spots[a].disc), along(spots[b].disc)) << "markers " << a << ", " << b;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdTest, ::testing::ValuesIn(k_CROWDS),
                         [](const auto& info) { return std::string(info.param.name); });

// With room to spare a marker stays where its line meets the border, and only the plate sits beside.
TEST(MarkerLayoutTest, ALoneMarkerStaysOnItsLineAndItsPlateFacesInward) {
  const glm::vec2 canvas{1080, 1920};
  // The enemy is (560, -260) away, so the line meets the right limit at x = 520, y = -260 * 520 /
  // 560, about -241, clear of the pieces at the top.
  const MarkerPlacement right = MarkerPlacement::Compute({540, 960}, {1100, 700}, canvas, true);
  const MarkerSpot spot = LayOutMarkers({right}, canvas, HudPieces(canvas), k_SHAPE).front();
  EXPECT_EQ(spot.edge, MarkerEdge::RIGHT);
  EXPECT_NEAR(spot.disc.x, right.position.x, 1e-3f);
  EXPECT_NEAR(spot.disc.y, right.position.y, 1e-3f);
  EXPECT_LT(spot.label.x, spot.disc.x) << "the plate is on the inner side";
  EXPECT_NEAR(spot.label.y, spot.disc.y, 1e-3f);
  // A default placement is not visible, yet it still yields a spot, which keeps results in step
  // with their inputs.
  const MarkerSpot hidden = LayOutMarkers({MarkerPlacement{}}, canvas, {}, k_SHAPE).front();
  EXPECT_FALSE(hidden.visible);
}

class TimerProviderTest : public test::EngineTest {};

TEST_F(TimerProviderTest, RegistersPublishesAndUnregisters) {
  auto* object = GameObject::Create("Clock");
  auto* provider = object->AddComponent<TimerProvider>();
  EXPECT_EQ(TimerProvider::GetProvider(TimerType::GAME_TIMER), provider);
  // -1 and an empty string stand for a provider that has not been set yet.
  EXPECT_EQ(provider->GetState(), -1);
  EXPECT_EQ(provider->GetString(), "");

  provider->Set(90, 5400, "{0}");
  EXPECT_EQ(provider->GetString(), "90");
  const int state90 = provider->GetState();
  provider->Set(90, 5400, "ignored {1}");  // the format is kept from the first call
  EXPECT_EQ(provider->GetString(), "90");
  EXPECT_EQ(provider->GetState(), state90);
  // The empty format has no effect either: the text still comes from the first call's "{0}", while
  // the new value changes the state.
  provider->Set(89, 5400, "");
  EXPECT_NE(provider->GetState(), state90);
  EXPECT_EQ(provider->GetString(), "89");

  Destroy(object);
  // The lookup is checked only after a frame has run on the destroyed object.
  Frames(1);
  EXPECT_EQ(TimerProvider::GetProvider(TimerType::GAME_TIMER), nullptr);
}

TEST_F(TimerProviderTest, ClockLabelFollowsTheProviderOnlyOnChanges) {
  auto* object = GameObject::Create("Clock");
  auto* provider = object->AddComponent<TimerProvider>();
  Text* label = object->AddComponent<Text>();
  label->m_text = "";
  object->AddComponent<TimerController>()->m_text = label;
  Frames(2);
  EXPECT_EQ(label->m_text, "");  // nothing published yet
  provider->Set(90, 5400, "{0}");
  Frames(1);
  EXPECT_EQ(label->m_text, "90");
  // A marker text that the provider would never produce: had the controller written again for the
  // unchanged value, "90" would be back.
  label->m_text = "touched";
  provider->Set(90, 5400, "{0}");
  Frames(1);
  EXPECT_EQ(label->m_text, "touched");  // same value: not rewritten
  provider->Set(89, 5400, "{0}");
  Frames(1);
  EXPECT_EQ(label->m_text, "89");
}

}  // namespace
}  // namespace gf
