#pragma once

#include <cstdint>
#include <string>

namespace gf {

// The sound effects of the game, by number; callers name effects, never files.
enum class SoundTypes : int32_t {
  SHOOT = 0,
  COLLISION = 1,
  DEATH = 2,
  BOOST = 3,
  SUPER_ATTACK = 4,
  CLICK = 5,
  FANFARE = 6,
  STARBIRTH = 7,
  STARBIRTH_HIGH = 8,
  STARRISE = 9,
  STARFALL = 10,
  STARFALL_HIGH = 11,
  COUNT = 12,  // number of effects; not playable
};

// The member's name ("SHOOT"), or its number for a value outside the enum.
std::string ToString(SoundTypes type);

}  // namespace gf
