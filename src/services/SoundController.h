#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "services/SoundTypes.h"

namespace gf {

class AudioClip;
class AudioSource;

// Plays the short effects through a fixed pool of channels (audio sources on its own object).
// One live instance; PlaySound does nothing while there is none. Follows Muted(), read at every
// request.
class SoundController : public SceneSingleton<SoundController> {
 public:
  static constexpr int k_NUM_CHANNELS = 6;

  // Fire and forget. With forceRestart the channel that is busy first (channel 0 when all are)
  // is cut and reused; while muted every channel is stopped and nothing plays.
  static void PlaySound(SoundTypes type, bool forceRestart = false);

  // The sound setting the effects and the music follow (false at start). The game's wiring keeps
  // it equal to the profile's MuteSound; services never read the profile themselves.
  static ReactiveProperty<bool>& Muted();

  // Effect number to resource path, built once.
  static const std::map<int, std::string>& PathDict();

  float m_volume = 0.7f;

  // For tests and the debug console: the channel pool and the clips loaded so far.
  const std::array<AudioSource*, k_NUM_CHANNELS>& Sources() const { return m_sources; }
  int CachedClipCount() const { return static_cast<int>(m_clipDict.size()); }
  bool IsMuted() const { return m_isMuted; }

 protected:
  void Awake() override;

 private:
  void Play(SoundTypes type, bool forceRestart);

  std::array<AudioSource*, k_NUM_CHANNELS> m_sources{};
  std::map<int, std::shared_ptr<AudioClip>> m_clipDict;
  bool m_isMuted = false;
};

// Plays its object's audio source as a loop from before its first frame until it is destroyed,
// muted while SoundController::Muted() is set (the track keeps its place while muted).
class MusicController : public Component {
 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  AudioSource* m_audioSource = nullptr;
};

}  // namespace gf
