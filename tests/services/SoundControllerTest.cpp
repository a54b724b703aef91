/*
 * Runs the sound effect channels and the music player on an engine stepped by hand, with a device
 * that plays silently and can be asked what it was given. Effects are requested through static
 * calls that reach the current controller, which has six channels and keeps the clips it has
 * loaded. Music is a single audio source started by its own controller. Both follow one shared
 * mute setting that outlives a test, so the fixture resets it before and after.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/ResourceFiles.h"
#include "services/SoundController.h"

namespace gf {
namespace {

// A fixed step turns playing time into frame counts: 90 frames are 1.5 seconds.
constexpr double k_FRAME = 1.0 / 60.0;

// A headless engine with the silent audio device, the committed sounds and sound unmuted.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    ResourceFiles::AddRootsFromEnvironment();
    auto d = std::make_unique<SilentAudioDevice>();
    // Kept before the move, because Install takes ownership. The pointer is good until TearDown
    // installs nullptr.
    device = d.get();
    AudioDevice::Install(std::move(d));
    engine = std::make_unique<Engine>();
    engine->AddScene(0, "Empty", nullptr);
    engine->Boot();
    SoundController::Muted().SetValue(false);
  }
  void TearDown() override {
    // The engine goes first, so its audio sources are gone before the device is taken away.
    engine.reset();
    SoundController::Muted().SetValue(false);
    AudioDevice::Install(nullptr);
  }
  SoundController* CreateController() {
    return GameObject::Create("Sound")->AddComponent<SoundController>();
  }
  int Playing(const SoundController& c) const {
    int n = 0;
    for (AudioSource* s : c.Sources()) n += s->IsPlaying() ? 1 : 0;
    return n;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(k_FRAME);
  }

  SilentAudioDevice* device = nullptr;
  std::unique_ptr<Engine> engine;

 private:
};

TEST_F(SoundTest, SetUpMakesSixQuietChannelsAndRegistersTheInstance) {
  SoundController* c = CreateController();
  EXPECT_EQ(SoundController::Current(), c);
  for (AudioSource* s : c->Sources()) {
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Volume(), 0.7f);
  }
  EXPECT_EQ(SoundController::PathDict().size(), 12u);
  EXPECT_EQ(SoundController::PathDict().at(0), "Audio/SoundEffects/weird_16");
  EXPECT_EQ(SoundController::PathDict().at(11), "Audio/SoundEffects/starfall_high");
  // Destruction is checked after a frame has passed, and must also clear the registered instance.
  Destroy(&c->GetGameObject());
  Frames(1);
  EXPECT_EQ(SoundController::Current(), nullptr);
}

TEST_F(SoundTest, WithoutAControllerPlaySoundDoesNothing) {
  LogCapture log;
  // A missing controller is a normal state: the request is dropped without a log line.
  SoundController::PlaySound(SoundTypes::SHOOT);
  EXPECT_EQ(device->PlayCount(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundTest, SevenEffectsInOneFrameSixPlayTheSeventhIsDropped) {
  SoundController* c = CreateController();
  // Seven different effects, so that the number of cached clips also tells how many were loaded.
  for (SoundTypes t : {SoundTypes::SHOOT, SoundTypes::COLLISION, SoundTypes::DEATH, SoundTypes::BOOST,
                       SoundTypes::SUPER_ATTACK, SoundTypes::FANFARE, SoundTypes::CLICK}) {
    SoundController::PlaySound(t);
  }
  EXPECT_EQ(Playing(*c), 6);
  EXPECT_EQ(device->PlayCount(), 6);
  EXPECT_EQ(c->CachedClipCount(), 6) << "the dropped effect was never loaded";
  // The same effect may sound on several channels; once they finish the pool is free again.
  Frames(90);
  // By now 1.5 seconds have passed, and all six effects must have run out.
  EXPECT_EQ(Playing(*c), 0);
  SoundController::PlaySound(SoundTypes::SHOOT);
  SoundController::PlaySound(SoundTypes::SHOOT);
  EXPECT_EQ(Playing(*c), 2);
  EXPECT_EQ(c->CachedClipCount(), 6) << "clips are loaded once and kept";
}

TEST_F(SoundTest, ForceRestartCutsChannelZero) {
  SoundController* c = CreateController();
  // Fills all six channels, so an ordinary request would now be dropped.
  for (int i = 0; i < 6; ++i) SoundController::PlaySound(SoundTypes::FANFARE);
  ASSERT_EQ(Playing(*c), 6);
  SoundController::PlaySound(SoundTypes::CLICK, /*forceRestart=*/true);
  // Still six: the click takes over channel 0 instead of adding a voice, and channel 1 keeps its
  // fanfare.
  EXPECT_EQ(Playing(*c), 6);
  EXPECT_EQ(c->Sources()[0]->Clip()->Name(), "Audio/SoundEffects/switch_01");
  EXPECT_EQ(c->Sources()[1]->Clip()->Name(), "Audio/SoundEffects/fanfare");
}

TEST_F(SoundTest, MutingStopsEverythingAtTheNextRequestAndStaysSilent) {
  SoundController* c = CreateController();
  SoundController::PlaySound(SoundTypes::FANFARE);
  SoundController::PlaySound(SoundTypes::DEATH);
  ASSERT_EQ(Playing(*c), 2);
  SoundController::Muted().SetValue(true);
  EXPECT_EQ(Playing(*c), 2) << "the flag is read at the next request, not watched";
  // This request both stops the two running effects and is itself not played.
  SoundController::PlaySound(SoundTypes::SHOOT);
  EXPECT_EQ(Playing(*c), 0);
  EXPECT_TRUE(c->IsMuted());
  SoundController::PlaySound(SoundTypes::SHOOT);
  EXPECT_EQ(Playing(*c), 0);
  SoundController::Muted().SetValue(false);
  SoundController::PlaySound(SoundTypes::SHOOT);
  // One, not more: effects stopped by muting do not resume.
  EXPECT_EQ(Playing(*c), 1);
}

TEST_F(SoundTest, AnEffectWithoutPathOrFileWarnsAndPlaysNothing) {
  SoundController* c = CreateController();
  {
    LogCapture log;
    // COUNT has no entry in the path table, so this fails before a file is looked for.
    SoundController::PlaySound(SoundTypes::COUNT);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tried to play sound [COUNT], but path not set!"));
    EXPECT_EQ(Playing(*c), 0);
  }
  ResourceFiles::ClearRoots();  // the packaged files are gone
  LogCapture log;
  // No earlier request in this test loaded this effect, so the cache cannot stand in for the
  // missing file.
  SoundController::PlaySound(SoundTypes::STARRISE);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tried to play sound [STARRISE] at path [Audio/SoundEffects/starrise]"));
  EXPECT_EQ(Playing(*c), 0);
  // The roots are reached through static calls and not through the fixture, so they are put back
  // for later tests.
  ResourceFiles::AddRootsFromEnvironment();
}

class MusicTest : public SoundTest {
 protected:
  AudioSource* CreateMusic() {
    GameObject* o = GameObject::Create("Music");
    AudioSource* s = o->AddComponent<AudioSource>();
    // The clip is in place before the music controller is added, so it is there when playing
    // starts.
    s->SetClip(AudioClip::Load("Audio/Music/home_theme"));
    o->AddComponent<MusicController>();
    return s;
  }
};

TEST_F(MusicTest, LoopsFromTheFirstFrameAndMutesAtOnceWithTheSetting) {
  AudioSource* s = CreateMusic();
  EXPECT_FALSE(s->IsPlaying()) << "starts before its first frame, not at creation";
  Frames(1);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(s->Loop());
  EXPECT_FALSE(s->Mute());
  SoundController::Muted().SetValue(true);
  // No frame runs in between: music reacts to the change itself, whereas effects wait for the next
  // request.
  EXPECT_TRUE(s->Mute());
  EXPECT_TRUE(s->IsPlaying()) << "muting keeps the track going";
  SoundController::Muted().SetValue(false);
  EXPECT_FALSE(s->Mute());
  // 2400 frames, or 40 seconds of play.
  Frames(60 * 40);
  EXPECT_TRUE(s->IsPlaying()) << "still looping after the track's length";
  Destroy(&s->GetGameObject());
  Frames(1);
  EXPECT_EQ(device->Find(0), nullptr) << "the voice goes with its object";
}

TEST_F(MusicTest, StartsMutedWhenTheSettingIsOnAndNeedsItsAudioSource) {
  // Set before the music controller exists, so it has to read the current value at the start;
  // waiting for a change would leave the track audible.
  SoundController::Muted().SetValue(true);
  AudioSource* s = CreateMusic();
  Frames(1);
  EXPECT_TRUE(s->Mute());
  EXPECT_TRUE(s->IsPlaying());

  // Capturing starts after the working source has had its frame, so the error comes from the
  // object without one.
  LogCapture log;
  GameObject::Create("NoSource")->AddComponent<MusicController>();
  Frames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioSource missing"));
}

}  // namespace
}  // namespace gf
