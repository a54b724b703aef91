/*
 * Checks input latching and audio playback without a window or a sound card. Raw input events are
 * collected as they arrive and become visible to the getters at the next BeginFrame, so each test
 * alternates events with frames. The audio tests load clips by resource name, then advance a
 * silent device by hand-fed seconds instead of waiting.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceFiles.h"

namespace gf {
namespace {

// The input state is static and shared by the whole process, so it is reset on both sides of each
// test.
class InputTest : public testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, MouseButtonsGoDownAreHeldAndGoUp) {
  Input::OnMouseButton(0, true);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // A frame without new events ends the down edge but keeps the button held.
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::OnMouseButton(0, false);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons are never pressed";
}

TEST_F(InputTest, AClickBetweenTwoFramesIsStillADownAndAnUp) {
  Input::OnMouseButton(1, true);
  Input::OnMouseButton(1, false);
  Input::BeginFrame();
  // Both edges are latched separately, so a quick tap is not lost although the button is already
  // up when the frame begins.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, TouchesPassThroughTheFourPhases) {
  Input::OnTouch(3, {10, 10}, true);
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  // Touches are read by index, here 0, while fingerId keeps the id given by the event.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::OnTouch(3, {40, 12}, true);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(40, 12));
  Input::OnTouch(3, {40, 12}, false);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch is reported for one frame and removed at the next.
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeysAndTypedText) {
  Input::OnKey(Key::Escape, true);
  Input::OnChar(U'ａ');
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  // The character is outside ASCII, so this also checks the conversion from one code point to its
  // three UTF-8 bytes.
  EXPECT_EQ(Input::InputString(), "ａ");
  Input::OnKey(Key::Escape, false);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_EQ(Input::InputString(), "");
}

class AudioTest : public testing::Test {
 protected:
  // The resource roots have to be in place before a clip can be loaded by name.
  void SetUp() override { ResourceFiles::AddRootsFromEnvironment(); }
};

TEST_F(AudioTest, TheGeneratedEffectsAreShortAndTheMusicLoopIsLong) {
  for (const char* name : {"weird_16", "weird_12", "weird_28", "bell_01", "super_attack", "switch_01", "fanfare",
                           "starbirth", "starbirth_high", "starrise", "starfall", "starfall_high"}) {
    const auto clip = AudioClip::Load(std::string("Audio/SoundEffects/") + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->Length(), 0.02f) << name;
    EXPECT_LT(clip->Length(), 2.0f) << name;
    EXPECT_EQ(clip->Channels(), 1) << name;
  }
  const auto music = AudioClip::Load("Audio/Music/home_theme");
  ASSERT_TRUE(music);
  EXPECT_GT(music->Length(), 20.0f);
  // A name with no file gives an empty result that tests false.
  EXPECT_FALSE(AudioClip::Load("Audio/SoundEffects/nothing_here"));
}

TEST_F(AudioTest, SilentVoicesPlayForTheirClipsLength) {
  SilentAudioDevice device;
  // 11025 mono samples at 22050 per second last 0.5 s, so the first 0.3 s update leaves the voice
  // playing and the second, at 0.6 s, ends it.
  auto clip = std::make_shared<AudioClip>("beep", std::vector<int16_t>(22050 / 2), 1, 22050);  // 0.5 s
  const int v = device.CreateVoice();
  device.Play(v);
  EXPECT_FALSE(device.IsPlaying(v)) << "no clip, nothing plays";
  device.SetClip(v, clip);
  device.Play(v);
  device.Update(0.3f);
  EXPECT_TRUE(device.IsPlaying(v));
  device.Update(0.3f);
  EXPECT_FALSE(device.IsPlaying(v));
  device.SetLoop(v, true);
  device.Play(v);
  // 2.1 s is more than four passes through the clip, so the position has to wrap more than once in
  // a single update.
  device.Update(2.1f);
  EXPECT_TRUE(device.IsPlaying(v));
  device.SetMute(v, true);
  device.Update(0.1f);
  EXPECT_TRUE(device.IsPlaying(v)) << "a muted voice keeps playing";
  device.Stop(v);
  EXPECT_FALSE(device.IsPlaying(v));
  device.DestroyVoice(v);
  // A destroyed voice can no longer be found by its number.
  EXPECT_EQ(device.Find(v), nullptr);
}

}  // namespace
}  // namespace gf
