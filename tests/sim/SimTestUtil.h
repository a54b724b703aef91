#pragma once
// Small boards drawn as text and a match on them, for the rule tests.
#include <memory>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "sim/GameState.h"
#include "core/Pool.h"
#include "sim/Random.h"

namespace gf::test {

inline void Seed(int32_t seed) { static_cast<StandaloneRandom&>(RandomUtils::Shared()).SetSeed(seed); }

// Symbols of the board maps: '.' nothing, 'o' floor 0, '=' floor 1, '+' both floors, 'u' an UP ramp on
// floor 0 under a floor-1 tile, 'd' a floor-0 tile under a DOWN ramp, '1' / '2' / 'N' floor-0
// tiles seeding fall periods 1, 2 and never.
inline int32_t Symbol(char c) {
  switch (c) {
    case 'o': return 1;
    case '=': return 2;
    case '+': return 3;
    case 'd': return 9;
    case 'u': return 18;
    case '1': return 129;
    case '2': return 257;
    case 'N': return 1025;
    default: return 0;
  }
}

// Rows listed from y = 0; each row from x = 0; missing cells are empty. Heights (floor units) per
// floor-1 cell may be given as {x, y, h}. The shape lacks spawn points, so building it warns and
// draws random numbers: reseed afterwards.
struct Height {
  int x, y;
  double h;
};
inline std::unique_ptr<GameBoardShape> MakeShape(const std::vector<std::string_view>& rows,
                                                 const std::vector<Height>& floor1Heights = {}) {
  std::vector<int32_t> symbols(GameBoardShape::k_BOARD_LEN, 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size() && x < 63; ++x) symbols[y * 63 + x] = Symbol(rows[y][x]);
  }
  std::vector<double> heights(2 * GameBoardShape::k_BOARD_LEN, 0.0);
  for (const Height& h : floor1Heights) heights[GameBoardShape::k_BOARD_LEN + h.y * 63 + h.x] = h.h;
  LogCapture quiet;
  return std::make_unique<GameBoardShape>(symbols, heights);
}

// A match on a given shape with every slot empty, at difficulty 4 (opponents at full speed).
struct TestMatch {
  explicit TestMatch(const GameBoardShape& shape) {
    GameState::InitializePools();
    state.m_shape = &shape;
    state.m_difficulty = 4;
  }

  // An active participant centred in cell (x, y).
  PlayerState& Place(int idx, int x, int y, Direction dir, int z = 0) {
    PlayerState& p = state.m_playerStates[idx];
    p.Initialize(FixedPoint::Create(x) + FixedPoint::HALF, FixedPoint::Create(y) + FixedPoint::HALF, z, dir, idx != 0);
    return p;
  }
  BulletState& AddBullet(int slot, int parent, FixedPoint x, FixedPoint y, Direction dir,
                         BulletType type = BulletType::NORMAL, int z = 0) {
    BulletState& b = state.m_bulletStates[slot];
    b.Initialize(parent, x, y, z, dir, state.m_gameTime + GameState::k_BULLET_VANISH_FRAMES, type, parent != 0);
    return b;
  }

  // One frame with the current inputs; no item spawns. Returns whether the match went on.
  bool Step(ClearableList<int32_t>* choices = nullptr) {
    bool refresh = false;
    GameState* prev = state.ProcessFrame(inputs, refresh, choices, false);
    if (!prev) return false;
    Pool<GameState>::Free(prev);
    return true;
  }

  GameState state;
  std::array<GameState::Input, GameState::k_MAX_PLAYER_NUMBER> inputs{};
};

inline FixedPoint Fp(double real) { return FixedPoint(static_cast<int32_t>(real * 256.0)); }

}  // namespace gf::test

namespace gf::test {
// FNV-1a 64 of every line (with its newline) that
// gridfire-sim trace --seed 20261223 --board 3 --players 12 --difficulty 0
// prints. Pinned: it changes only when a rule, a constant or the trace format changes on purpose;
// update it in the commit that makes such a change.
inline constexpr uint64_t k_GOLDEN_TRACE_HASH = 0xb341bf95c8d91087ull;
inline constexpr int k_GOLDEN_TRACE_SEED = 20261223;

inline uint64_t Fnv1a(uint64_t h, std::string_view text) {
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}
inline constexpr uint64_t k_FNV_OFFSET = 0xcbf29ce484222325ull;
}  // namespace gf::test
