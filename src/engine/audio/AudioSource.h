#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace gf {

// An audio channel on a scene object: one voice of the current audio device, created when the
// component wakes and released when it is destroyed. Plays on waking if m_playOnAwake is set.
class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // stops what was playing
  float Volume() const { return m_volume; }
  void SetVolume(float volume);
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop);
  bool Mute() const { return m_mute; }
  void SetMute(bool mute);
  void Play();  // from the start of the clip; nothing without a clip
  void Stop();
  bool IsPlaying() const;

  bool m_playOnAwake = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Sync();
  std::shared_ptr<AudioClip> m_clip;
  float m_volume = 1.0f;
  bool m_loop = false;
  bool m_mute = false;
  int m_voice = -1;
};

}  // namespace gf
