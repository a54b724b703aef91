/*
 * Holds the one current audio device and implements the silent one, which tracks playback by time
 * alone. A voice is an index into m_voices, and destroyed slots are reused. Play stamps a start
 * time, and Expire later compares it with the clip's length, both when a voice is queried and on
 * each Update.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/Engine.h"

namespace gf {
namespace {
std::unique_ptr<AudioDevice>& Slot() {
  static std::unique_ptr<AudioDevice> s_device;
  return s_device;
}
}  // namespace

AudioDevice& AudioDevice::Current() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<SilentAudioDevice>();
  return *slot;
}

// Destroys the previous device along with its voices, so numbers obtained from it mean nothing to
// the new one; install before voices are created.
void AudioDevice::Install(std::unique_ptr<AudioDevice> device) { Slot() = std::move(device); }

// The returned pointer is good until the next CreateVoice, which may reallocate the vector.
SilentAudioDevice::Voice* SilentAudioDevice::Get(int voice) {
  if (voice < 0 || voice >= static_cast<int>(m_voices.size()) || !m_voices[voice].alive) return nullptr;
  return &m_voices[voice];
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(int voice) const {
  return const_cast<SilentAudioDevice*>(this)->Get(voice);
}

int SilentAudioDevice::CreateVoice() {
  for (size_t i = 0; i < m_voices.size(); ++i) {
    if (!m_voices[i].alive) {
      // Resets the slot, so the new owner does not inherit a clip, volume or loop flag.
      m_voices[i] = Voice{};
      m_voices[i].alive = true;
      return static_cast<int>(i);
    }
  }
  m_voices.push_back(Voice{});
  m_voices.back().alive = true;
  return static_cast<int>(m_voices.size()) - 1;
}

void SilentAudioDevice::DestroyVoice(int voice) {
  if (Voice* v = Get(voice)) *v = Voice{};
}

double SilentAudioDevice::Now() const {
  const Engine* engine = Engine::Current();
  return engine ? engine->TimeSeconds() : m_manualTime;
}

void SilentAudioDevice::Expire(Voice& v) const {
  // A 2-second clip played at time 10 stops at 12. Looping voices are left playing, and one
  // without a clip stops at once.
  if (v.playing && !v.loop && (!v.clip || Now() - v.startTime >= v.clip->Length())) v.playing = false;
}

void SilentAudioDevice::SetClip(int voice, std::shared_ptr<AudioClip> clip) {
  if (Voice* v = Get(voice)) {
    v->clip = std::move(clip);
    v->playing = false;
  }
}

void SilentAudioDevice::Play(int voice) {
  Voice* v = Get(voice);
  if (!v || !v->clip) return;
  v->playing = true;
  v->startTime = Now();
  ++m_playCount;
}

void SilentAudioDevice::Stop(int voice) {
  if (Voice* v = Get(voice)) v->playing = false;
}

bool SilentAudioDevice::IsPlaying(int voice) const {
  Voice* v = const_cast<SilentAudioDevice*>(this)->Get(voice);
  if (!v) return false;
  // Checked on the query as well, so the answer is right even between two Update calls.
  Expire(*v);
  return v->playing;
}

void SilentAudioDevice::SetVolume(int voice, float volume) {
  if (Voice* v = Get(voice)) v->volume = volume;
}

void SilentAudioDevice::SetLoop(int voice, bool loop) {
  if (Voice* v = Get(voice)) v->loop = loop;
}

void SilentAudioDevice::SetMute(int voice, bool mute) {
  if (Voice* v = Get(voice)) v->mute = mute;
}

void SilentAudioDevice::Update(float dt) {
  m_manualTime += dt;
  for (Voice& v : m_voices) Expire(v);
}

}  // namespace gf
