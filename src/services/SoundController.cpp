/*
 * Plays short effects on a pool of channels and loops the music, both governed by one shared mute
 * flag. PlaySound passes a request to the live instance, where Play walks the channels in order,
 * loads the clip on first use and keeps it for later requests. Effects read the flag at each
 * request, while the music subscribes to its changes and so reacts while playing.
 */
#include "services/SoundController.h"

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace gf {
namespace {
constexpr const char* k_PATH_PREFIX = "Audio/SoundEffects/";

// A clip registered as an asset under the path wins over a packaged file of that path.
std::shared_ptr<AudioClip> LoadClip(const std::string& path) {
  if (Resources::Exists(path)) {
    // If the asset does not load as an AudioClip, the packaged file is still tried. The cast is
    // there because Load hands out a pointer to const.
    if (auto registered = Resources::Load<AudioClip>(path)) return std::const_pointer_cast<AudioClip>(registered);
  }
  return AudioClip::Load(path);
}
}  // namespace


ReactiveProperty<bool>& SoundController::Muted() {
  // Created on the first call and independent of any SoundController, so the music can follow it
  // without one.
  static ReactiveProperty<bool> s_muted(false);
  return s_muted;
}

std::string ToString(SoundTypes type) {
  // Indexed by the enum's value, so the order must match it. 12 gives "COUNT", -1 gives "-1".
  static const char* const k_NAMES[] = {"SHOOT",    "COLLISION",  "DEATH",          "BOOST",    "SUPER_ATTACK",
                                        "CLICK",    "FANFARE",    "STARBIRTH",      "STARBIRTH_HIGH",
                                        "STARRISE", "STARFALL",   "STARFALL_HIGH",  "COUNT"};
  const int v = static_cast<int>(type);
  return v >= 0 && v <= static_cast<int>(SoundTypes::COUNT) ? k_NAMES[v] : std::to_string(v);
}

const std::map<int, std::string>& SoundController::PathDict() {
  static const std::map<int, std::string> s_pathDict = [] {
    // Needs one file per effect in enum order, since the loop below indexes it up to COUNT. COUNT
    // itself gets no path, so playing it ends in a warning.
    const char* const files[] = {"weird_16",  "weird_12", "weird_28",       "bell_01",  "super_attack", "switch_01",
                                 "fanfare",   "starbirth", "starbirth_high", "starrise", "starfall",     "starfall_high"};
    std::map<int, std::string> dict;
    for (int i = 0; i < static_cast<int>(SoundTypes::COUNT); ++i) dict[i] = std::string(k_PATH_PREFIX) + files[i];
    return dict;
  }();
  return s_pathDict;
}

void SoundController::Awake() {
  for (AudioSource*& source : m_sources) {
    source = GetGameObject().AddComponent<AudioSource>();
    source->m_playOnAwake = false;
    // The volume is copied to the channels here; Play does not apply it again.
    source->SetVolume(m_volume);
  }
  RegisterInstance();
}

void SoundController::PlaySound(SoundTypes type, bool forceRestart) {
  if (SoundController* sound = Current()) sound->Play(type, forceRestart);
}

// With channels 0 and 1 busy, a plain request lands on channel 2. With forceRestart channel 0 is
// cut and reused, even though 2 is free.
void SoundController::Play(SoundTypes type, bool forceRestart) {
  // Read on every request: a change of the setting takes effect at the next effect.
  m_isMuted = Muted().Value();
  for (AudioSource* source : m_sources) {
    if (!source) continue;
    if (source->IsPlaying()) {
      if (m_isMuted) {
        source->Stop();
        continue;
      }
      if (forceRestart) source->Stop();
    }
    // Asks again because the Stop above may have freed the channel. While muted the loop still
    // visits every channel, so all of them get stopped.
    if (source->IsPlaying() || m_isMuted) continue;

    const int key = static_cast<int>(type);
    auto cached = m_clipDict.find(key);
    std::shared_ptr<AudioClip> clip = cached != m_clipDict.end() ? cached->second : nullptr;
    if (!clip) {
      const auto& paths = PathDict();
      auto path = paths.find(key);
      if (path == paths.end()) {
        LogWarning("Tried to play sound [", ToString(type), "], but path not set!");
        return;
      }
      clip = LoadClip(path->second);
      if (!clip) {
        LogWarning("Tried to play sound [", ToString(type), "] at path [", path->second, "], but loading returned nothing!");
        // A failed load is not cached, so the next request for this effect tries again.
        return;
      }
      m_clipDict[key] = clip;
    }
    source->SetClip(clip);
    source->Play();
    return;
  }
  // Every channel busy: the effect is dropped.
}

void MusicController::Start() {
  m_audioSource = GetGameObject().GetComponent<AudioSource>();
  if (!m_audioSource) {
    LogError("[MusicController] AudioSource missing on ", GetGameObject().Name(), "?");
    return;
  }
  m_audioSource->SetLoop(true);
  // Set before Play, so a game that starts muted does not let the track be heard.
  m_audioSource->SetMute(SoundController::Muted().Value());
  AudioSource* source = m_audioSource;
  // Captures the source rather than `this`, so the source must stay alive as long as the
  // subscription.
  SoundController::Muted().AsObservable().DistinctUntilChanged().Subscribe([source](const bool& muted) {
    source->SetMute(muted);
  }).AddTo(Subscriptions());
  m_audioSource->Play();
}

void MusicController::OnDestroy() {
  if (m_audioSource) m_audioSource->Stop();
}

}  // namespace gf
