#pragma once
// The random stream shared by the simulation, the search and the match views.
//
// StandaloneRandom is a 64-bit xorshift (xorshift128+, shifts 23/17/26) with a bit buffer:
// Range draws only as many bits as the span needs and rejects values past it, so the number of
// bits a call consumes is part of what makes a seeded match reproducible.
// Single-threaded use only.
#include <cstdint>
#include <span>

namespace gf {

class IRandom {
 public:
  virtual ~IRandom() = default;
  virtual void SetSeed(int32_t seed) = 0;
  virtual uint32_t Next() = 0;
  // Uniform integer in [min, max); min when the span is 0 or 1.
  virtual int32_t Range(int32_t min, int32_t max) = 0;
};

// SplitMix64: a tiny generator used to expand a seed.
struct SmallStateRandom {
  uint64_t x = 0;
  static constexpr uint64_t k_GAMMA = 0x9E3779B97F4A7C15ull;
  static constexpr uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  constexpr uint64_t Next() {
    x += k_GAMMA;
    return Mix(x);
  }
};

class StandaloneRandom final : public IRandom {
 public:
  uint64_t s1 = 0, s2 = 0;
  uint64_t cur = 0;     // bits not yet drawn sit at the most significant end
  int32_t bitCount = 64;  // bits of cur already used; 64 = empty

  StandaloneRandom() = default;
  explicit StandaloneRandom(int32_t seed) { SetSeed(seed); }

  void SetSeed(int32_t seed) override;
  uint64_t Next64();
  int32_t Range(int32_t min, int32_t max) override;
  uint32_t Next() override;

 private:
  uint32_t DrawBits(int32_t k);
};

namespace RandomExtension {
// Index j drawn with probability weights[j] / sum; -1 only when the sum is not positive.
int32_t GetRandomIndexFromWeightTable(IRandom& r, std::span<const int32_t> weights);
}

namespace RandomUtils {
// The shared generator, created on first use and seeded from a fresh 32-bit random value
// (tools and tests reseed it with SetSeed for reproducible matches).
IRandom& Shared();
// Range(start, end) of the shared generator.
int32_t RangeNonSync(int32_t start, int32_t end);
int32_t GetRandomIndexFromWeightTableNonSync(std::span<const int32_t> weights);
}  // namespace RandomUtils

}  // namespace gf
