#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gf {

// A decoded sound: 16-bit PCM, interleaved when stereo.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);

  // Loads the clip at resource path `path` (".ogg" or ".wav" under the resource roots);
  // nullptr when there is no such file or it does not decode (logged as a warning).
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  const std::string& Name() const { return m_name; }
  const std::vector<int16_t>& Samples() const { return m_samples; }
  int Channels() const { return m_channels; }
  int SampleRate() const { return m_sampleRate; }
  float Length() const;  // seconds

  // Set by the audio device that uploaded the samples (an OpenAL buffer name).
  mutable uint32_t m_deviceBuffer = 0;

 private:
  std::string m_name;
  std::vector<int16_t> m_samples;
  int m_channels;
  int m_sampleRate;
};

}  // namespace gf
