#include "match/TouchRecognizer.h"

#include <vector>

#include <gtest/gtest.h>

namespace gf {
namespace {

using W = TouchWrapper;
constexpr int N = TouchRecognizer::k_NONE, U = TouchRecognizer::k_UP, R = TouchRecognizer::k_RIGHT,
              D = TouchRecognizer::k_DOWN, L = TouchRecognizer::k_LEFT, S = TouchRecognizer::k_SHOOT;

// One poll: the time and the phase and position of fingers 0 and 1 (fingers 2, 3 stay up).
struct Poll {
  double time;
  W::Phase phase0;
  glm::vec2 pos0;
  W::Phase phase1 = W::ENDED;
  glm::vec2 pos1{0, 0};
  int expected = N;
};

struct Case {
  const char* name;
  std::vector<Poll> polls;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A 1080-pixel-wide screen at the default sensitivity: threshold 75.6 pixels.
const Case k_CASES[] = {
    {"TapOnRelease", {{0.0, W::BEGAN, {500, 500}}, {0.1, W::MOVED, {510, 505}}, {0.2, W::ENDED, {510, 505}, W::ENDED, {}, S}}},
    {"JustBelowThresholdIsATap",
     {{0.0, W::BEGAN, {500, 500}}, {0.1, W::MOVED, {575.5f, 500}}, {0.2, W::ENDED, {575.5f, 500}, W::ENDED, {}, S}}},
    {"JustPastThresholdSwipes", {{0.0, W::BEGAN, {500, 500}}, {0.1, W::MOVED, {575.7f, 500}, W::ENDED, {}, R}}},
    {"ScreenYUpIsUp", {{0.0, W::BEGAN, {500, 500}}, {0.1, W::MOVED, {500, 600}, W::ENDED, {}, U}}},
    {"Down", {{0.0, W::BEGAN, {500, 500}}, {0.1, W::MOVED, {510, 400}, W::ENDED, {}, D}}},
    {"Left", {{0.0, W::BEGAN, {500, 500}}, {0.1, W::MOVED, {400, 510}, W::ENDED, {}, L}}},
    // Both axes past the threshold, neither twice the other: consumed, nothing emitted; the restarted
    // gesture then recognises a clean move.
    {"DiagonalIsConsumed",
     {{0.0, W::BEGAN, {0, 0}}, {0.1, W::MOVED, {160, 90}}, {0.15, W::MOVED, {170, 90}},
      {0.25, W::MOVED, {170, 190}, W::ENDED, {}, U}}},
    {"DominantAxisWins", {{0.0, W::BEGAN, {0, 0}}, {0.1, W::MOVED, {200, 90}, W::ENDED, {}, R}}},
    // Swipe, keep the finger down and swipe again after the timeout; lifting afterwards is silent.
    {"ChainedSwipesThenSilentRelease",
     {{0.0, W::BEGAN, {0, 0}}, {0.05, W::MOVED, {100, 0}, W::ENDED, {}, R}, {0.10, W::MOVED, {100, 100}},
      {0.16, W::MOVED, {100, 100}, W::ENDED, {}, U}, {0.3, W::ENDED, {100, 100}}}},
    // Within the timeout the movement is collected and emitted once it ends.
    {"TimeoutDefersTheSecondSwipe",
     {{0.0, W::BEGAN, {0, 0}}, {0.05, W::MOVED, {100, 0}, W::ENDED, {}, R}, {0.08, W::MOVED, {100, -100}},
      {0.2, W::MOVED, {100, -100}, W::ENDED, {}, D}}},
    // Down and up before the next poll, far away: no swipe was emitted, so it is a tap.
    {"FastFlickBetweenPollsIsATap", {{0.0, W::BEGAN, {0, 0}}, {0.016, W::ENDED, {400, 0}, W::ENDED, {}, S}}},
    {"TwoFingersOppositeCancel",
     {{0.0, W::BEGAN, {0, 0}, W::BEGAN, {500, 500}}, {0.1, W::MOVED, {100, 0}, W::MOVED, {400, 500}, N}}},
    {"TapWithSwipeGivesTheSwipe",
     {{0.0, W::BEGAN, {0, 0}, W::BEGAN, {500, 500}}, {0.1, W::ENDED, {0, 0}, W::MOVED, {500, 400}, D}}},
};

class TouchRecognizerTest : public ::testing::TestWithParam<Case> {};

TEST_P(TouchRecognizerTest, Sequence) {
  TouchRecognizer r;
  r.SetThreshold(1080, TouchRecognizer::k_MIN_HORZ_MOVEMENT_BASE);
  int index = 0;
  for (const Poll& p : GetParam().polls) {
    std::array<W, 4> fingers{W{0, p.pos0, p.phase0}, W{1, p.pos1, p.phase1}, W{2, {}, W::ENDED}, W{3, {}, W::ENDED}};
    EXPECT_EQ(r.Poll(fingers, p.time), p.expected) << "poll " << index;
    ++index;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchRecognizerTest, ::testing::ValuesIn(k_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchRecognizer, ThresholdFollowsScreenWidth) {
  TouchRecognizer r;
  r.SetThreshold(1080, TouchRecognizer::k_MIN_HORZ_MOVEMENT_BASE);
  EXPECT_NEAR(r.HorizontalThreshold(), 75.6f, 1e-4f);
  EXPECT_NEAR(r.VerticalThreshold(), 75.6f, 1e-4f);
}

TEST(TouchRecognizer, DistanceCountsOnlyPastThreshold) {
  TouchRecognizer r;
  r.SetThreshold(1080, TouchRecognizer::k_MIN_HORZ_MOVEMENT_BASE);
  std::array<W, 4> f{W{0, {0, 0}, W::BEGAN}, W{1}, W{2}, W{3}};
  r.Poll(f, 0);
  f[0] = W{0, {60, 200}, W::MOVED};  // x below the threshold, y above
  EXPECT_EQ(r.Poll(f, 0.1), U);
  EXPECT_EQ(r.Data(0).m_dx, 0.0f);
  EXPECT_TRUE(r.Data(0).m_active);
}

TEST(TouchRecognizer, WrapperText) {
  EXPECT_EQ((W{2, {3, 4}, W::MOVED}).ToString(), "[TouchWrapper]2:(3, 4):1");
}

}  // namespace
}  // namespace gf
