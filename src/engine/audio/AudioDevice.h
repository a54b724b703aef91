#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace gf {

// Where voices play: OpenAL on the desktop, a silent timer-driven stand-in otherwise (headless
// runs, tests, and a desktop without a sound device). A voice is one playback channel; audio
// sources own one each. Main thread only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  virtual void SetClip(int voice, std::shared_ptr<AudioClip> clip) = 0;  // stops the voice
  virtual void Play(int voice) = 0;  // from the start
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVolume(int voice, float volume) = 0;  // 0..1
  virtual void SetLoop(int voice, bool loop) = 0;
  // A muted voice keeps playing (its position advances) but is not heard.
  virtual void SetMute(int voice, bool mute) = 0;
  // Called once per frame with the frame time, seconds.
  virtual void Update(float dt) = 0;
  // While the game is out of sight every playing voice holds where it is, and goes on from there
  // when it is back. A device whose time is the engine's (no frames then) needs nothing.
  virtual void SetSuspended(bool suspended) { (void)suspended; }

  // The device the game uses; a SilentAudioDevice until a backend installs another.
  static AudioDevice& Current();
  static void Install(std::unique_ptr<AudioDevice> device);
};

// Plays nothing, keeps time: a voice is playing from Play() until its clip's length has passed
// (forever when looping), so code that waits for sounds behaves as with a device. Time is the
// live engine's when there is one, otherwise the sum of the Update() calls.
class SilentAudioDevice final : public AudioDevice {
 public:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    bool alive = false, playing = false, loop = false, mute = false;
    float volume = 1.0f;
    double startTime = 0.0;  // when Play() was called
  };

  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void SetClip(int voice, std::shared_ptr<AudioClip> clip) override;
  void Play(int voice) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void SetLoop(int voice, bool loop) override;
  void SetMute(int voice, bool mute) override;
  void Update(float dt) override;

  // For tests: the state of a voice, nullptr when there is none.
  const Voice* Find(int voice) const;
  int PlayCount() const { return m_playCount; }

 private:
  Voice* Get(int voice);
  double Now() const;
  void Expire(Voice& v) const;
  std::vector<Voice> m_voices;
  double m_manualTime = 0.0;
  int m_playCount = 0;
};

}  // namespace gf
