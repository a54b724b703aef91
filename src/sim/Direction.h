#pragma once
// Facing and movement directions of the simulation. UP moves +y, RIGHT moves +x.
#include <cstdint>

namespace gf {

enum class Direction : int32_t { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

// Bit 1 << Direction, as stored in a board's connection masks.
enum DirMask : int32_t { DIRMASK_UP = 1, DIRMASK_RIGHT = 2, DIRMASK_DOWN = 4, DIRMASK_LEFT = 8 };

constexpr int32_t ToMask(Direction d) { return 1 << static_cast<int32_t>(d); }

}  // namespace gf
