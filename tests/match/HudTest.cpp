/*
 * Checks two parts of the match display. The marker table feeds two positions and a canvas size
 * into a pure computation that places a pointer at the screen edge for an opponent out of view.
 * The timer tests follow a value from Set on the provider to the label, which is rewritten only
 * when the provider's state changes.
 */
#include <gtest/gtest.h>

#include "match/MarkerPlacement.h"
#include "match/TimerProvider.h"
#include "engine/GameObject.h"
#include "engine/EngineTestUtil.h"
#include "engine/ui/Canvas.h"
#include "match/GameFieldUIController.h"

namespace gf {
namespace {

const glm::vec2 k_CANVAS{1080, 1920};

struct MarkerCase {
  const char* name;
  glm::vec2 self, enemy;
  bool active;
  bool visible;
  glm::vec2 position;  // from the canvas centre
  float angle;
};
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

// Markers sit 20 units inside the edge. For the third row the direction is (-640, 2040); scaled to
// the inner top at 960 - 20 = 940, x becomes -640 * 940 / 2040, about -295. Angles count from
// straight up, with left turns positive.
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
  // Hidden rows carry no meaningful position or angle.
  if (!c.visible) return;
  EXPECT_NEAR(m.position.x, c.position.x, 0.01f);
  EXPECT_NEAR(m.position.y, c.position.y, 0.01f);
  if (c.angle != 0) {
    // Both angles are brought into 0 to 360 first, so -90 and 270 count as equal.
    EXPECT_NEAR(std::fmod(m.angle + 360.0f, 360.0f), std::fmod(c.angle + 360.0f, 360.0f), 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerTest, ::testing::ValuesIn(k_MARKERS),
                         [](const auto& info) { return std::string(info.param.name); });

class TimerProviderTest : public test::EngineTest {};

TEST_F(TimerProviderTest, RegistersPublishesAndUnregisters) {
  auto* object = GameObject::Create("Clock");
  auto* provider = object->AddComponent<TimerProvider>();
  EXPECT_EQ(TimerProvider::GetProvider(TimerType::GAME_TIMER), provider);
  EXPECT_EQ(provider->GetState(), -1);
  EXPECT_EQ(provider->GetString(), "");

  provider->Set(90, 5400, "{0}");
  EXPECT_EQ(provider->GetString(), "90");
  const int state90 = provider->GetState();
  provider->Set(90, 5400, "ignored {1}");  // the format is kept from the first call
  EXPECT_EQ(provider->GetString(), "90");
  EXPECT_EQ(provider->GetState(), state90);
  // An empty format must not replace the stored one: the text below is still built with "{0}".
  provider->Set(89, 5400, "");
  EXPECT_NE(provider->GetState(), state90);
  EXPECT_EQ(provider->GetString(), "89");

  Destroy(object);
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
  // A marker text from outside; it survives only if the label is left alone.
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
