/*
 * Checks that a profile's mute settings drive the sound and vibration services, inverted for
 * vibration, where muted means not enabled. The services hold static state that outlives a test,
 * so the fixture resets it on both sides of each one. Following a second profile replaces the
 * first.
 */
#include "game/ProfileWiring.h"

#include <memory>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "profile/ProfileTestUtil.h"
#include "services/SoundController.h"
#include "services/VibrationController.h"

namespace gf {
namespace {

class ProfileWiringTest : public testing::Test {
 protected:
  void SetUp() override {
    VibrationController::ResetForTests();
    SoundController::Muted().SetValue(false);
  }
  void TearDown() override {
    // The profiles are locals of the test body and already gone here; unlinking comes first so the
    // resets below run with nothing followed.
    StopFollowingProfileSettings();
    SoundController::Muted().SetValue(false);
    VibrationController::ResetForTests();
  }
};

TEST_F(ProfileWiringTest, ServicesTakeTheSettingsAtOnceAndFollowEachChange) {
  LogCapture log;
  auto user = test::MakeUser(0, {1}, {1}, /*muteVibration=*/true);
  user->MuteSound.SetValue(true);
  FollowProfileSettings(*user);
  EXPECT_FALSE(VibrationController::IsVibrationEnabled());
  EXPECT_TRUE(SoundController::Muted().Value());

  user->MuteVibration.SetValue(false);
  user->MuteVibration.SetValue(false);
  user->MuteSound.SetValue(false);
  EXPECT_TRUE(VibrationController::IsVibrationEnabled());
  EXPECT_FALSE(SoundController::Muted().Value());
  // Following logs False for the initial mute, the first unmute logs True, and the repeated false
  // adds nothing.
  ASSERT_EQ(log.Lines().size(), 2u) << "an unchanged value is not passed on again";
  EXPECT_EQ(log.Lines()[0].text, "IsVibrationEnabled: False");
  EXPECT_EQ(log.Lines()[1].text, "IsVibrationEnabled: True");
}

TEST_F(ProfileWiringTest, ASecondProfileTakesOverAndTheFirstNoLongerCounts) {
  auto first = test::MakeUser(0);
  auto second = test::MakeUser(0);
  FollowProfileSettings(*first);
  FollowProfileSettings(*second);
  first->MuteSound.SetValue(true);
  EXPECT_FALSE(SoundController::Muted().Value());
  second->MuteSound.SetValue(true);
  EXPECT_TRUE(SoundController::Muted().Value());
  first.reset();  // a profile that goes away leaves the link harmless
  StopFollowingProfileSettings();
  // Muted is still true from the second profile, so a surviving link would turn it false here.
  second->MuteSound.SetValue(false);
  EXPECT_TRUE(SoundController::Muted().Value());
}

}  // namespace
}  // namespace gf
