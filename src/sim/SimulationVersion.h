#pragma once
// The version of the match rules as replays see them. Raise it with every change that makes a
// seeded match play differently (the golden trace hash moves): a replay recorded under another
// version is refused rather than played wrongly.
#include <cstdint>

namespace gf {

inline constexpr uint32_t k_SIMULATION_VERSION = 1;

}  // namespace gf
