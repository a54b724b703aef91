/*
 * Checks the easing curves against tables and runs tweens through simulated frames at 60 per
 * second. Most tweens write to the fixture's value through its shared setter, while others scale a
 * transform. Tests start a tween, advance with Frames and compare the value or the frame in which
 * a callback came. Loops, sequences, delays and kills are each checked by their timing and by the
 * value they leave behind.
 */
#include <gmock/gmock.h>

#include "EngineTestUtil.h"
#include "engine/Tween.h"

namespace gf::test {
namespace {

using ::testing::ElementsAre;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};
void PrintTo(const EaseCase& c, std::ostream* out) {
  *out << "ease " << static_cast<int>(c.ease) << " at " << c.t << " gives " << c.expected;
}

class EasingTable : public ::testing::TestWithParam<EaseCase> {};

// Two rows test the ends of the range. InExpo at 0 expects 0, although 2 to the power -10 is about
// 0.00098 and would miss the tolerance, so the start is a case of its own. OutQuad at 1.5 expects
// 1, so time past the end is clamped.
TEST_P(EasingTable, MatchesTheStandardCurves) {
  EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-4f);
}

// Reference values of the Penner equations.
INSTANTIATE_TEST_SUITE_P(
    Curves, EasingTable,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InSine, 0.5f, 0.292893f},
                      EaseCase{Ease::OutSine, 0.5f, 0.707107f}, EaseCase{Ease::InOutSine, 0.25f, 0.146447f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InQuart, 0.5f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InOutQuart, 0.75f, 0.96875f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutExpo, 0.25f, 0.015625f}, EaseCase{Ease::InExpo, 0.0f, 0.0f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InOutBack, 0.25f, -0.0996818f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 0.2f, 0.3025f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::InOutElastic, 0.75f, 0.9880316f},
                      EaseCase{Ease::Punch, 0.0f, 0.0f}, EaseCase{Ease::Punch, 0.06f, 1.0f},
                      EaseCase{Ease::Punch, 1.0f, 0.0f}, EaseCase{Ease::OutQuad, 1.5f, 1.0f}));

TEST(Easing, EveryCurveButPunchRunsFromZeroToOne) {
  // Relies on the order of the enum: Linear comes first and Punch last, and a curve added after
  // Punch would not be covered.
  for (int e = static_cast<int>(Ease::Linear); e < static_cast<int>(Ease::Punch); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
  }
}

class TweenTest : public EngineTest {
 protected:
  float value = 0;
  // The setter holds this, so a tween that uses it must not run on after the fixture is gone.
  std::function<void(const float&)> set = [this](const float& v) { value = v; };
};

TEST_F(TweenTest, FloatTweenEndsOnTimeWithTheExactEndValue) {
  int completedAt = -1;
  Frames(3);
  TweenFloat(0, 10, 0.5, set).OnComplete([&] { completedAt = Time::FrameCount(); });
  Frames(15);
  EXPECT_NEAR(value, 5.0f, 1e-4f);  // half-way, linear
  Frames(15);
  // The tween starts in frame 3 and lasts 0.5 s, or 30 frames. The end value is compared exactly,
  // so the last update has to write the target itself and not a sum of small steps.
  EXPECT_EQ(completedAt, 3 + 30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, EaseDelayAndStartValueReadAtStart) {
  value = 2;
  // The getter is called when the delay ends, at frame 30, and reads 3. Half a second later InQuad
  // gives 0.5 * 0.5 = 0.25 of the way from 3 to 4.
  TweenTo<float>([this] { return value; }, set, 4.0f, 1.0).SetDelay(0.5).SetEase(Ease::InQuad);
  value = 3;  // changed before the delay ends: the tween starts from here
  Frames(30);
  EXPECT_EQ(value, 3.0f);
  Frames(30);  // half of the tween proper
  EXPECT_NEAR(value, 3.0f + 0.25f, 1e-4f);
  Frames(30);
  EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenTest, PunchShootsOutAndReturnsToTheStart) {
  GameObject* text = GameObject::Create("StartText");
  Transform& t = text->GetTransform();
  float peak = 0;
  // The peak comes at 0.06 of the 0.5 s, between two frames, so the largest scale seen stays a
  // little under 1.4 and the check asks for 1.3. The return to 1 must be exact.
  TweenScale(t, glm::vec3(1.4f), 0.5).SetEase(Ease::Punch).OnUpdate([&] { peak = std::max(peak, t.LocalScale().x); });
  Frames(31);
  EXPECT_GT(peak, 1.3f);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

struct LoopCase {
  int loops;
  LoopType type;
  float atOneAndAHalf;  // value 1.5 loops in
  float atEnd;
};
void PrintTo(const LoopCase& c, std::ostream* out) {
  *out << c.loops << (c.type == LoopType::Yoyo ? " yo-yo" : " restart") << " loops";
}

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, LoopsRestartOrReverse) {
  const Tween tween = TweenFloat(0, 1, 1.0, set).SetLoops(GetParam().loops, GetParam().type);
  Frames(90);
  EXPECT_NEAR(value, GetParam().atOneAndAHalf, 1e-4f);
  // Runs the rest after the first 90 frames: 30 more for two loops, 90 for three. With yo-yo an
  // even number of loops ends at the start value and an odd number at the end value.
  Frames(GetParam().loops * 60 - 90);
  EXPECT_NEAR(value, GetParam().atEnd, 1e-4f);
  EXPECT_TRUE(tween.IsComplete());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TweenLoops,
                         ::testing::Values(LoopCase{2, LoopType::Restart, 0.5f, 1.0f},
                                           LoopCase{2, LoopType::Yoyo, 0.5f, 0.0f},
                                           LoopCase{3, LoopType::Yoyo, 0.5f, 1.0f}));

TEST_F(TweenTest, YoyoRunsForwardInItsFirstLoopAndBackwardInItsSecond) {
  // Sampled a quarter into each loop: at the midpoint both directions read the same.
  const Tween tween = TweenFloat(0, 1, 1.0, set).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(value, 0.25f, 1e-3f);
  // Now 1.25 loops in: running backward gives 1 - 0.25 = 0.75, while a second forward loop would
  // read 0.25.
  Frames(60);
  EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, SequencePlaysStepsInOrderWithWaitsAndCalls) {
  std::vector<std::string> log;
  auto note = [&](const char* what) { log.push_back(std::string(what) + " " + std::to_string(Time::FrameCount())); };
  Transform& t = GameObject::Create("Button")->GetTransform();
  Sequence s = MakeSequence();
  // Join starts together with the step appended before it and here adds no length, so the total is
  // 0.2 + 0.3 + 0.2 = 0.7 s. In frames the steps end at 12, 30 and 42, and the joined tween at 6.
  // The last step's callback comes before that of the sequence.
  s.Append(TweenScale(t, glm::vec3(1.1f), 0.2).OnComplete([&] { note("big"); }))
      .Join(TweenFloat(0, 1, 0.1, set).OnComplete([&] { note("joined"); }))
      .AppendInterval(0.3)
      .AppendCallback([&] { note("call"); })
      .Append(TweenScale(t, glm::vec3(1.0f), 0.2).OnComplete([&] { note("back"); }));
  s.OnComplete([&] { note("done"); });
  EXPECT_NEAR(s.Duration(), 0.7, 1e-9);
  Frames(60);
  EXPECT_THAT(log, ElementsAre("joined 6", "big 12", "call 30", "back 42", "done 42"));
  EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, KilledWithItsTargetOrByHand) {
  GameObject* popup = GameObject::Create("Popup");
  bool completed = false;
  TweenScale(popup->GetTransform(), glm::vec3(2), 1.0).OnComplete([&] { completed = true; });
  Tween byHand = TweenFloat(0, 1, 1.0, set);
  Frames(10);
  Destroy(popup);
  byHand.Kill();
  const float frozen = value;
  // Both tweens had 50 frames left, so 70 would have finished them if either were still running.
  // Destroying the target ends its tween without the completion callback.
  Frames(70);
  EXPECT_FALSE(completed);
  EXPECT_EQ(value, frozen);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  Tween finished = TweenFloat(0, 1, 1.0, set).OnComplete([&] { completed = true; });
  // With true, the kill first jumps to the end value and calls OnComplete, all inside this call
  // and with no frame run.
  finished.Kill(true);
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTweens) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  TweenScale(a->GetTransform(), glm::vec3(2), 1.0);
  TweenScale(b->GetTransform(), glm::vec3(2), 1.0);
  // Returns how many tweens it ended. No frame has run yet, so A still has its exact starting
  // scale.
  EXPECT_EQ(Tweens::Kill(a), 1);
  Frames(60);
  EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(1));
  EXPECT_EQ(b->GetTransform().LocalScale(), glm::vec3(2));
}

TEST_F(TweenTest, DelayedCallFiresAfterItsTime) {
  int firedAt = -1;
  DelayedCall(0.25, [&] { firedAt = Time::FrameCount(); });
  // The delay of 0.25 s is 15 frames; the five more would show a call that fires again.
  Frames(20);
  EXPECT_EQ(firedAt, 15);
}

}  // namespace
}  // namespace gf::test
