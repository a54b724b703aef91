/*
 * Turns a sound file into 16-bit samples in memory. Load finds and reads the file, then picks the
 * decoder by extension: stb_vorbis for .ogg, the chunk reader here for the rest. Both yield
 * interleaved samples, a channel count and a rate, from which Length works out the seconds.
 */
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>

#include "core/Log.h"
#include "engine/io/ResourceFiles.h"

extern "C" int stb_vorbis_decode_memory(const unsigned char* mem, int len, int* channels, int* sample_rate,
                                        short** output);

namespace gf {
namespace {

// Little-endian: the bytes 44 AC 00 00 in hex give 44100. The top byte is cast before the shift
// because 0x80 or more would not fit a signed int.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Plain RIFF/WAVE with 16-bit PCM; anything else is rejected.
bool DecodeWav(const std::vector<unsigned char>& d, std::vector<int16_t>& out, int& channels, int& rate) {
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) return false;
  size_t pos = 12;
  bool haveFormat = false;
  // Walks the chunks, each a 4-byte id, a 4-byte size and a body. Unknown chunks are skipped, as
  // is a "data" chunk that comes before "fmt ", since its layout is not known yet.
  while (pos + 8 <= d.size()) {
    const uint32_t size = Le32(&d[pos + 4]);
    const unsigned char* body = &d[pos + 8];
    // Checked before the body is read, so a size that runs past the end of the file rejects it.
    if (pos + 8 + size > d.size()) return false;
    if (std::memcmp(&d[pos], "fmt ", 4) == 0 && size >= 16) {
      if (Le16(body) != 1 || Le16(body + 14) != 16) return false;
      channels = Le16(body + 2);
      rate = static_cast<int>(Le32(body + 4));
      haveFormat = true;
    } else if (std::memcmp(&d[pos], "data", 4) == 0 && haveFormat) {
      out.resize(size / 2);
      for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(Le16(body + i * 2));
      return channels > 0 && rate > 0;
    }
    // Bodies are padded to an even length: a size of 5 moves on by 14 bytes.
    pos += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_sampleRate(sampleRate) {}

float AudioClip::Length() const {
  if (m_channels <= 0 || m_sampleRate <= 0) return 0.0f;
  // Samples count every channel: 88200 stereo samples at 44100 Hz are 44100 frames, or one second.
  return static_cast<float>(m_samples.size() / m_channels) / static_cast<float>(m_sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  const auto file = ResourceFiles::Find(path, {".ogg", ".wav"});
  if (!file) return nullptr;
  const auto data = ResourceFiles::ReadAll(*file);
  if (!data || data->empty()) {
    LogWarning("[Audio] could not read ", *file);
    return nullptr;
  }
  std::vector<int16_t> samples;
  int channels = 0, rate = 0;
  if (file->size() > 4 && file->compare(file->size() - 4, 4, ".ogg") == 0) {
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(data->data(), static_cast<int>(data->size()), &channels, &rate, &decoded);
    if (frames <= 0 || !decoded) {
      std::free(decoded);
      LogWarning("[Audio] ", *file, " is not a readable Ogg Vorbis file");
      return nullptr;
    }
    // The decoder returns frames per channel, hence the multiplication. Its buffer comes from
    // malloc, so it is copied and then released with free.
    samples.assign(decoded, decoded + static_cast<size_t>(frames) * channels);
    std::free(decoded);
  } else if (!DecodeWav(*data, samples, channels, rate)) {
    LogWarning("[Audio] ", *file, " is not a 16-bit PCM WAVE file");
    return nullptr;
  }
  return std::make_shared<AudioClip>(path, std::move(samples), channels, rate);
}

}  // namespace gf
