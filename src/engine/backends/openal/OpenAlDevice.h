#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace gf {

// Voices as OpenAL sources on the default device. Open() fails softly: without a device the
// caller keeps the silent device (one log line, no sound).
class OpenAlDevice final : public AudioDevice {
 public:
  static std::unique_ptr<OpenAlDevice> Open();
  ~OpenAlDevice() override;

  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void SetClip(int voice, std::shared_ptr<AudioClip> clip) override;
  void Play(int voice) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void SetLoop(int voice, bool loop) override;
  void SetMute(int voice, bool mute) override;
  void Update(float) override {}
  void SetSuspended(bool suspended) override;

 private:
  struct Voice {
    unsigned source = 0;
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool alive = false;
  };
  OpenAlDevice() = default;
  Voice* Get(int voice);
  void ApplyGain(Voice& v);
  unsigned BufferOf(const AudioClip& clip);

  void* m_device = nullptr;   // ALCdevice*
  void* m_context = nullptr;  // ALCcontext*
  std::vector<Voice> m_voices;
  std::vector<unsigned> m_buffers;
  std::vector<unsigned> m_held;  // the sources SetSuspended(true) paused
};

}  // namespace gf
