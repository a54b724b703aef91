/*
 * Keeps a sound source's settings and mirrors them to a voice of the current audio device. The
 * setters store the value and forward it only while a voice exists; Awake creates the voice and
 * pushes the stored values through Sync, so settings made earlier are not lost.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"

namespace gf {

void AudioSource::Awake() {
  m_voice = AudioDevice::Current().CreateVoice();
  // Must come before Play: setting the clip stops the voice, and Play needs one.
  Sync();
  if (m_playOnAwake) Play();
}

void AudioSource::OnDestroy() {
  if (m_voice >= 0) AudioDevice::Current().DestroyVoice(m_voice);
  // From here on, the setters, Play and Stop no longer reach the device.
  m_voice = -1;
}

void AudioSource::Sync() {
  if (m_voice < 0) return;
  AudioDevice& d = AudioDevice::Current();
  d.SetClip(m_voice, m_clip);
  d.SetVolume(m_voice, m_volume);
  d.SetLoop(m_voice, m_loop);
  d.SetMute(m_voice, m_mute);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  m_clip = std::move(clip);
  if (m_voice >= 0) AudioDevice::Current().SetClip(m_voice, m_clip);
}

void AudioSource::SetVolume(float volume) {
  m_volume = volume;
  if (m_voice >= 0) AudioDevice::Current().SetVolume(m_voice, volume);
}

void AudioSource::SetLoop(bool loop) {
  m_loop = loop;
  if (m_voice >= 0) AudioDevice::Current().SetLoop(m_voice, loop);
}

void AudioSource::SetMute(bool mute) {
  m_mute = mute;
  if (m_voice >= 0) AudioDevice::Current().SetMute(m_voice, mute);
}

void AudioSource::Play() {
  if (m_voice >= 0 && m_clip) AudioDevice::Current().Play(m_voice);
}

void AudioSource::Stop() {
  if (m_voice >= 0) AudioDevice::Current().Stop(m_voice);
}

bool AudioSource::IsPlaying() const { return m_voice >= 0 && AudioDevice::Current().IsPlaying(m_voice); }

}  // namespace gf
