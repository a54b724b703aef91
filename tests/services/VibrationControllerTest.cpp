/*
 * Runs the static vibration controller against a fake platform that turns each call it gets into a
 * short string. The controller keeps its provider and enable flag between calls, so the fixture
 * resets it around every test, and a test installs its fake before the first request because that
 * is when the provider gets chosen. Comparing the recorded list as a whole checks the order of the
 * calls as well as their arguments.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "services/VibrationController.h"

namespace gf {
namespace {

using Types = VibrationController::VibrationTypes;
using Providers = VibrationController::VibrationProviders;

// An Android vibrator that records the calls it gets.
class FakeVibrator : public VibratorPlatform {
 public:
  bool android = true, vibrator = true, amplitude = true;
  std::vector<std::string> calls;

  bool IsAndroid() const override { return android; }
  int ApiLevel() const override { return 29; }
  bool HasVibrator() const override { return vibrator; }
  bool HasAmplitudeControl() const override { return amplitude; }
  void Vibrate(int64_t ms) override { calls.push_back(std::string("once ") + std::to_string(ms)); }
  // Joins the timings and the repeat index into one string: {0, 100, 50} with -1 becomes "wave 0
  // 100 50 r-1". On Android the timings alternate between off and on, starting with off, and a
  // repeat of -1 plays them once.
  void VibrateWaveform(const std::vector<int64_t>& t, int repeat) override {
    std::string s = "wave";
    for (int64_t v : t) s.append(" ").append(std::to_string(v));
    calls.push_back(s + " r" + std::to_string(repeat));
  }
  void Cancel() override { calls.push_back("cancel"); }
};

class VibrationTest : public testing::Test {
 protected:
  void SetUp() override { VibrationController::ResetForTests(); }
  void TearDown() override { VibrationController::ResetForTests(); }
};

TEST_F(VibrationTest, OnTheDesktopTheProviderEndsAsNoVibration) {
  LogCapture log;
  EXPECT_FALSE(VibrationController::HasVibrationAbility());
  EXPECT_EQ(VibrationController::Provider(), Providers::NO_VIBRATION);
  VibrationController::SetVibrationEnabled(true);
  VibrationController::Vibrate(Types::DEATH);  // silently ignored
  EXPECT_TRUE(log.Contains(LogLevel::Info, "IsVibrationEnabled: True"));
}

TEST_F(VibrationTest, TheFirstRequestChoosesAndLogsTheProviderOnce) {
  FakeVibrator v;
  v.amplitude = false;
  VibrationController::SetPlatform(&v);
  LogCapture log;
  VibrationController::Vibrate(Types::SHOOT);
  VibrationController::Vibrate(Types::SHOOT);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Android api: 29"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "VibrationProvider: ANDROID_DEFAULT_AMPLITUDE"));
  int providerLines = 0;
  // The comparison yields 1 for a line that holds the text and 0 otherwise, so the sum is the
  // number of such lines.
  for (const LoggedLine& l : log.Lines()) providerLines += l.text.find("VibrationProvider") != std::string::npos;
  EXPECT_EQ(providerLines, 1);
  EXPECT_TRUE(v.calls.empty()) << "disabled until the profile enables it";
}

TEST_F(VibrationTest, EachKindHasItsDurationOrWaveformOnBothAndroidProviders) {
  for (bool amplitude : {true, false}) {
    // The provider is chosen once, so without this reset the second pass would keep the choice
    // made for the first pass's fake.
    VibrationController::ResetForTests();
    FakeVibrator v;
    v.amplitude = amplitude;
    VibrationController::SetPlatform(&v);
    VibrationController::SetVibrationEnabled(true);
    // Five requests give four recorded calls: the cast value 9 must leave no trace.
    for (Types t : {Types::SHOOT, Types::COLLISION, Types::DEATH, Types::VICTORY, static_cast<Types>(9)}) VibrationController::Vibrate(t);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"once 50", "once 100", "once 250", "wave 0 100 50 100 50 100 r-1"}))
        << "amplitude control " << amplitude;
  }
}

TEST_F(VibrationTest, TheEnableFlagGatesRequestsAndDisablingCancels) {
  FakeVibrator v;
  VibrationController::SetPlatform(&v);
  // Asserted, since the empty call list below would prove nothing about the flag if the device
  // could not vibrate anyway.
  ASSERT_TRUE(VibrationController::HasVibrationAbility());
  VibrationController::Vibrate(Types::DEATH);
  EXPECT_TRUE(v.calls.empty()) << "MuteVibration on: nothing vibrates";
  VibrationController::SetVibrationEnabled(true);
  VibrationController::Vibrate(Types::VICTORY);
  LogCapture log;
  VibrationController::SetVibrationEnabled(false);  // switched on mid-waveform
  // The DEATH request made while disabled is absent, so it was dropped and not queued until
  // enabling.
  EXPECT_EQ(v.calls, (std::vector<std::string>{"wave 0 100 50 100 50 100 r-1", "cancel"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "IsVibrationEnabled: False"));
  VibrationController::Vibrate(Types::SHOOT);
  EXPECT_EQ(v.calls.size(), 2u);
}

TEST_F(VibrationTest, ADeviceWithoutVibratorIsNoVibration) {
  FakeVibrator v;
  // The fake still reports Android, so only the missing vibrator can lead to NO_VIBRATION.
  // Vibration is enabled below so that the flag cannot explain the empty call list.
  v.vibrator = false;
  VibrationController::SetPlatform(&v);
  VibrationController::SetVibrationEnabled(true);
  VibrationController::Vibrate(Types::COLLISION);
  EXPECT_EQ(VibrationController::Provider(), Providers::NO_VIBRATION);
  EXPECT_TRUE(v.calls.empty());
}

}  // namespace
}  // namespace gf
