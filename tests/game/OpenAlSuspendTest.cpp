// The OpenAL device held while the game is out of sight, on the sound library's silent driver.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/openal/OpenAlDevice.h"

namespace gf {
namespace {

TEST(OpenAlSuspendTest, PlayingVoicesHoldAndGoOnAndNoOtherStarts) {
  std::unique_ptr<OpenAlDevice> device = OpenAlDevice::Open();
  if (!device) GTEST_SKIP() << "no OpenAL device (ALSOFT_DRIVERS=null gives one)";
  auto clip = std::make_shared<AudioClip>("tone", std::vector<int16_t>(22050, 1000), 1, 22050);
  const int looping = device->CreateVoice(), stoppedAway = device->CreateVoice(), goneAway = device->CreateVoice(),
            idle = device->CreateVoice();
  ASSERT_GE(idle, 0);
  for (const int voice : {looping, stoppedAway, goneAway, idle}) device->SetClip(voice, clip);
  for (const int voice : {looping, stoppedAway, goneAway}) {
    device->SetLoop(voice, true);
    device->Play(voice);
  }
  ASSERT_TRUE(device->IsPlaying(looping));

  device->SetSuspended(true);
  EXPECT_FALSE(device->IsPlaying(looping)) << "a voice played on out of sight";
  EXPECT_FALSE(device->IsPlaying(stoppedAway));
  device->Stop(stoppedAway);  // stopped while away: stays stopped
  device->DestroyVoice(goneAway);
  device->SetSuspended(false);
  EXPECT_TRUE(device->IsPlaying(looping)) << "the held voice did not go on";
  EXPECT_FALSE(device->IsPlaying(stoppedAway));
  EXPECT_FALSE(device->IsPlaying(idle)) << "a voice that was not playing started";
  // The source of the voice destroyed while away is gone: the return must leave no error behind
  // for the next voice's creation to trip on.
  EXPECT_GE(device->CreateVoice(), 0);
}

}  // namespace
}  // namespace gf
