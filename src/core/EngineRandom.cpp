/*
 * Supplies uniform random numbers from an installed source or, when none is set, from a lazily
 * created default.
 */
#include "core/EngineRandom.h"

namespace gf {
namespace {

IRandomSource* s_source = nullptr;

SeededRandomSource& DefaultSource() {
  // Seeded once, on first use; later calls continue the same sequence.
  static SeededRandomSource s_default{std::random_device{}()};
  return s_default;
}

}  // namespace

int SeededRandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the -1: Range(0, 3) draws 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_engine);
}

float SeededRandomSource::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_engine); }

namespace EngineRandom {

IRandomSource& Source() { return s_source ? *s_source : DefaultSource(); }
void SetSource(IRandomSource* source) { s_source = source; }

}  // namespace EngineRandom
}  // namespace gf
