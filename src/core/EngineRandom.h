#pragma once
// The engine's general-purpose uniform random source, separate from the match's shared stream
// (sim/Random.h): generated opponents and screen effects draw from it, so they never shift the
// simulation's numbers. Tests install a source of their own.
#include <cstdint>
#include <random>

namespace gf {

class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // A uniform float in [0, 1].
  virtual float Value() = 0;
};

namespace EngineRandom {

// The installed source: a generator seeded from the device's entropy unless a test installed one.
IRandomSource& Source();
// Installs `source` (not owned; nullptr restores the default generator).
void SetSource(IRandomSource* source);

inline int Range(int minInclusive, int maxExclusive) { return Source().Range(minInclusive, maxExclusive); }
inline float Value() { return Source().Value(); }

}  // namespace EngineRandom

// A seeded Mersenne-Twister source; the default one and handy for reproducible tests.
class SeededRandomSource : public IRandomSource {
 public:
  explicit SeededRandomSource(uint32_t seed) : m_engine(seed) {}
  int Range(int minInclusive, int maxExclusive) override;
  float Value() override;

 private:
  std::mt19937 m_engine;
};

// Installs a source for its lifetime.
class ScopedRandomSource {
 public:
  explicit ScopedRandomSource(IRandomSource& source) { EngineRandom::SetSource(&source); }
  ~ScopedRandomSource() { EngineRandom::SetSource(nullptr); }
  ScopedRandomSource(const ScopedRandomSource&) = delete;
  ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;
};

}  // namespace gf
