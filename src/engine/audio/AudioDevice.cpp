#include "engine/audio/AudioDevice.h"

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

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) { Slot() = std::move(device); }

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

void SilentAudioDevice::SetClip(int voice, std::shared_ptr<AudioClip> clip) {
  if (Voice* v = Get(voice)) {
    v->clip = std::move(clip);
    v->playing = false;
    v->position = 0.0f;
  }
}

void SilentAudioDevice::Play(int voice) {
  Voice* v = Get(voice);
  if (!v || !v->clip) return;
  v->playing = true;
  v->position = 0.0f;
  ++m_playCount;
}

void SilentAudioDevice::Stop(int voice) {
  if (Voice* v = Get(voice)) {
    v->playing = false;
    v->position = 0.0f;
  }
}

bool SilentAudioDevice::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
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
  for (Voice& v : m_voices) {
    if (!v.alive || !v.playing || !v.clip) continue;
    v.position += dt;
    const float length = v.clip->Length();
    if (v.position < length) continue;
    if (v.loop && length > 0.0f) {
      while (v.position >= length) v.position -= length;
    } else {
      v.playing = false;
      v.position = 0.0f;
    }
  }
}

}  // namespace gf
