/*
 * Plays audio clips through OpenAL. Callers hold a voice as an index into m_voices, where each
 * live slot owns one OpenAL source; Get turns the index into the slot, or null, so calls with a
 * dead or unknown voice do nothing. SetClip attaches a clip's buffer, uploaded at its first use
 * and shared by all voices that play it, and must come before Play has an effect. SetSuspended
 * pauses what is sounding and remembers those sources in m_held until it is called with false.
 */
#include "engine/backends/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include "core/Log.h"

namespace gf {
namespace {

// The audio library and the sound system under it print a dozen lines of their own on a machine
// without a sound card; the game's one warning says all of it. Their output goes nowhere while the
// device opens (the only time they talk), rather than setting handlers of libraries we do not link.
ALCdevice* OpenDeviceQuietly() {
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Redirects only when both descriptors are valid, so stderr is never sent away without a copy to
  // restore it from. The redirection holds for the whole process, other threads included, until
  // the device call returns.
  if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (saved >= 0) {
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  if (null >= 0) ::close(null);
  return device;
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open() {
  ALCdevice* device = OpenDeviceQuietly();
  if (!device) {
    LogWarning("[Audio] no sound device could be opened; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // Either failure undoes what was already acquired, the context before its device.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    LogWarning("[Audio] the sound device gave no context; the game runs silent");
    return nullptr;
  }
  // Built only once device and context both exist, so the destructor can release them without null
  // checks.
  std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
  d->m_device = device;
  d->m_context = context;
  LogInfo("[Audio] OpenAL device: ", alcGetString(device, ALC_DEVICE_SPECIFIER));
  return d;
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, a context
// should not be current when destroyed, and a device cannot close while it has contexts.
OpenAlDevice::~OpenAlDevice() {
  for (Voice& v : m_voices) {
    if (v.alive) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
  }
  if (!m_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(m_context));
  alcCloseDevice(static_cast<ALCdevice*>(m_device));
}

// Also accepts the -1 of a failed CreateVoice and yields null for it.
OpenAlDevice::Voice* OpenAlDevice::Get(int voice) {
  if (voice < 0 || voice >= static_cast<int>(m_voices.size()) || !m_voices[voice].alive) return nullptr;
  return &m_voices[voice];
}

unsigned OpenAlDevice::BufferOf(const AudioClip& clip) {
  // Clips are kept for the run by their owners, so a buffer is made once per clip and kept.
  if (clip.m_deviceBuffer) return clip.m_deviceBuffer;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // OpenAL wants the size in bytes, so 2000 samples are passed as 4000. It copies the data.
  alBufferData(buffer, format, clip.Samples().data(), static_cast<ALsizei>(clip.Samples().size() * sizeof(int16_t)),
               clip.SampleRate());
  // Zero marks a clip not uploaded yet, as OpenAL never hands out 0 as a buffer name. The second
  // record, in m_buffers, is what the destructor deletes.
  clip.m_deviceBuffer = buffer;
  m_buffers.push_back(buffer);
  return buffer;
}

int OpenAlDevice::CreateVoice() {
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    LogWarning("[Audio] no more OpenAL sources");
    return -1;
  }
  // Fills the first dead slot, so the list grows no longer than the most voices alive at once:
  // with 0 and 2 alive, the new voice becomes 1.
  for (size_t i = 0; i < m_voices.size(); ++i) {
    if (!m_voices[i].alive) {
      m_voices[i] = Voice{source, nullptr, 1.0f, false, true};
      return static_cast<int>(i);
    }
  }
  m_voices.push_back(Voice{source, nullptr, 1.0f, false, true});
  return static_cast<int>(m_voices.size()) - 1;
}

// The slot is reset rather than erased, because erasing would shift the indices other callers
// hold. The number may be given out again by CreateVoice.
void OpenAlDevice::DestroyVoice(int voice) {
  if (Voice* v = Get(voice)) {
    alSourceStop(v->source);
    alDeleteSources(1, &v->source);
    *v = Voice{};
  }
}

void OpenAlDevice::SetClip(int voice, std::shared_ptr<AudioClip> clip) {
  Voice* v = Get(voice);
  if (!v) return;
  // OpenAL rejects a new buffer on a playing or paused source, hence the stop. Buffer 0 detaches
  // the old one, and Play then ignores the voice.
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, clip ? static_cast<ALint>(BufferOf(*clip)) : 0);
  v->clip = std::move(clip);
}

void OpenAlDevice::Play(int voice) {
  Voice* v = Get(voice);
  if (!v || !v->clip) return;
  // Without the rewind, a paused source would go on from where it was instead of starting over.
  alSourceRewind(v->source);
  alSourcePlay(v->source);
}

void OpenAlDevice::Stop(int voice) {
  if (Voice* v = Get(voice)) alSourceStop(v->source);
}

// The cast is there because Get is not const; nothing is changed. A paused source counts as not
// playing, so voices held by SetSuspended report false.
bool OpenAlDevice::IsPlaying(int voice) const {
  const Voice* v = const_cast<OpenAlDevice*>(this)->Get(voice);
  if (!v) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlDevice::ApplyGain(Voice& v) { alSourcef(v.source, AL_GAIN, v.mute ? 0.0f : v.volume); }

void OpenAlDevice::SetVolume(int voice, float volume) {
  if (Voice* v = Get(voice)) {
    v->volume = volume;
    ApplyGain(*v);
  }
}

void OpenAlDevice::SetLoop(int voice, bool loop) {
  if (Voice* v = Get(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::SetMute(int voice, bool mute) {
  if (Voice* v = Get(voice)) {
    v->mute = mute;
    ApplyGain(*v);
  }
}

void OpenAlDevice::SetSuspended(bool suspended) {
  if (suspended) {
    for (const Voice& v : m_voices) {
      ALint state = AL_STOPPED;
      if (v.alive) alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // Only sounding sources are held, so a repeated suspend does not list the paused ones twice.
      if (state != AL_PLAYING) continue;
      alSourcePause(v.source);
      m_held.push_back(v.source);
    }
    return;
  }
  // A source stopped or given another clip meanwhile is not ours to start again.
  for (const unsigned source : m_held) {
    // Stays at stopped for a source deleted by DestroyVoice in the meantime, which is then
    // skipped.
    ALint state = AL_STOPPED;
    if (alIsSource(source)) alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(source);
  }
  // Emptied so that a second resume starts nothing.
  m_held.clear();
}

}  // namespace gf
