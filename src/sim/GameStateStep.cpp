// The frame step: inputs, bullet and participant movement over tiles, ramps and floors, turns and
// waiting at junctions, decision points for the search, bumps, turn completion, falling floor
// and the time limit. Shooting is in GameStateShoot.cpp, items in GameStateItems.cpp.
#include <bit>

#include "sim/GameState.h"
#include "sim/GameStateAI.h"
#include "sim/Random.h"

namespace gf {

namespace {
using FP = FixedPoint;
using Tile = GameBoardShape::TileType;
constexpr int32_t W = GameBoardShape::k_BOARD_WIDTH;
constexpr int32_t H = GameBoardShape::k_BOARD_HEIGHT;
constexpr int32_t kAllDirections = 15;

FP AbsOf(FP v) { return v.Abs(); }
}  // namespace

// ---- Shared rules ----

int32_t GameState::TileIndex(const GameBoardShape& shape, int32_t x, int32_t y, int32_t z) {
  if (x < 0 || x >= W || y < 0 || y >= H || z < 0 || z >= shape.k_NUM_FLOORS) return -1;
  return z * GameBoardShape::k_BOARD_LEN + y * W + x;
}

bool GameState::IsPastHalfPoint(FP x, FP y, Direction dir) {
  switch (dir) {
    case Direction::RIGHT: return x.ToInt() != (x + FP::HALF).ToInt();
    case Direction::LEFT: return x.ToInt() != (x - FP::HALF).ToInt();
    case Direction::UP: return y.ToInt() != (y + FP::HALF).ToInt();
    case Direction::DOWN: return y.ToInt() != (y - FP::HALF).ToInt();
  }
  return false;
}

bool GameState::IsZEqualWithEdgeCases(std::span<const Tile> data, int32_t x1, int32_t y1, int32_t z1, int32_t x2,
                                      int32_t y2, int32_t z2) {
  if (z1 == z2) return true;
  // A bullet may stand just off the grid (x up to 63.5, row 17, column -1): no tile there.
  auto at = [&](int32_t x, int32_t y, int32_t z) {
    if (x < 0 || x >= W || y < 0 || y >= H || z < 0) return GameBoardShape::BLOCKED;
    const size_t idx = static_cast<size_t>(z) * GameBoardShape::k_BOARD_LEN + y * W + x;
    return idx < data.size() ? data[idx] : GameBoardShape::BLOCKED;
  };
  if (z1 == z2 + 1) return at(x1, y1, z2) == GameBoardShape::UP || at(x2, y2, z2 + 1) == GameBoardShape::DOWN;
  if (z2 == z1 + 1) return at(x1, y1, z1 + 1) == GameBoardShape::DOWN || at(x2, y2, z1) == GameBoardShape::UP;
  return false;
}

bool GameState::IsLevel(const FieldEntity& a, const FieldEntity& b) const {
  return IsZEqualWithEdgeCases(m_shape->m_data, a.CellX(), a.CellY(), a.m_z, b.CellX(), b.CellY(), b.m_z);
}

FP GameState::GetHeightGradient(std::span<const uint32_t> vertHeight, std::span<const uint32_t> heights,
                                std::span<const int32_t> connections, Direction dir, int32_t x, int32_t y,
                                int32_t z) {
  return GameBoardShape::ComputeHeightGradient(vertHeight, heights, connections, dir, x, y, z);
}

// ---- The frame ----
// The phases below, movement and bumps are forced inline into both ProcessFrame and
// LookAheadFrame: the search steps frames by the thousand per decision, and the calls showed
// in profiles.

inline bool GameState::MayReachItem(const LivePlayers& live, const FrameCarry& carry) const {
  bool near = false;
  for (int32_t i : live) {
    const uint32_t cx = static_cast<uint32_t>(m_playerStates[i].CellX());
    const uint32_t cy = static_cast<uint32_t>(m_playerStates[i].CellY());
    near = near || cx >= W || cy >= H || ((carry.itemCells[cy] >> cx) & 1) != 0;
  }
  return near;
}

inline bool GameState::AnyoneOnLineOfFire(int32_t shooterIdx, const LivePlayers& live) const {
  const PlayerState& s = m_playerStates[shooterIdx];
  const bool super = s.m_nextBulletType == BulletType::SUPER;
  const bool alongX = s.m_direction == Direction::RIGHT || s.m_direction == Direction::LEFT;
  for (int32_t t : live) {
    const PlayerState& v = m_playerStates[t];
    if (t != shooterIdx && v.m_active && (super || v.m_direction == s.m_direction) &&
        (alongX ? v.m_y == s.m_y : v.m_x == s.m_x))
      return true;
  }
  return false;
}

[[gnu::always_inline]] inline bool GameState::BeginFrame(std::span<const Input> inputs, bool& needRefresh,
                                                        bool useRng, const LivePlayers& live, FrameCarry& carry) {
  // 2-3. The match is over with one survivor, or at the time limit (everyone left dies).
  if (live.One()) return false;
  if (m_gameTime >= k_TIME_LIMIT) {
    for (PlayerState& p : m_playerStates) {
      if (!p.m_active) continue;
      p.m_active = false;
      p.m_deadReason = PlayerDeadReason::TIME_LIMIT;
      p.m_deadTime = m_gameTime;
    }
    return false;
  }

  // 4. Item spawning.
  if (useRng) {
    const int32_t index = RandomUtils::GetRandomIndexFromWeightTableNonSync(m_noramlItemDropRate);
    if (index >= 0 && (index != static_cast<int32_t>(ItemType::INVINCIBLE) || m_blockStep < 2)) {
      needRefresh = TrySpawnItem(static_cast<ItemType>(index));
    }
    if (m_gameTime == k_SUPER_SPAWN_FRAME) {
      int32_t sx, sy;
      GetAverageActiveCell(sx, sy);
      needRefresh = TrySpawnItem(ItemType::SUPER_ATTACK, true, sx, sy, 0) || needRefresh;
    }
  }

  // 5. Inputs of active, unstunned participants.
  // Over the live only (an inactive participant's input is ignored); shots may kill later ones.
  const size_t inputCount = inputs.size() < static_cast<size_t>(k_MAX_PLAYER_NUMBER) ? inputs.size() : k_MAX_PLAYER_NUMBER;
  for (const int32_t i : live) {
    if (static_cast<size_t>(i) >= inputCount) break;
    PlayerState& p = m_playerStates[i];
    if (!p.m_active || m_gameTime < p.m_stunEndTime || m_gameTime < p.m_bulletStunEndTime) continue;
    const Input in = inputs[i];
    if (in >= Input::UP && in <= Input::LEFT) {
      const Direction d = static_cast<Direction>(static_cast<int32_t>(in) - 1);
      if (p.m_direction != TurnAround(d)) {
        p.m_nextRotation = d;
      } else if (!p.m_dummy) {
        p.m_nextRotation = d;  // the player may reverse at once; opponents only at junctions
        p.m_direction = d;
      }
    } else if (in == Input::SHOOT) {
      carry.bullets |= TryShoot(i, false, live);
    } else if (in == Input::AUTOSHOOT) {
      if (AnyoneOnLineOfFire(i, live)) carry.bullets |= TryShoot(i, true, live);
    }
  }
  return true;
}

// Steps 7 to 9 touch disjoint records (bullets, items, participants) and read only the board,
// the clock and the difficulty, so their order is free; participants go first so that the
// search can undo a frame that stops at a decision by restoring the participants alone.
[[gnu::always_inline]] inline void GameState::MovePlayers(const LivePlayers& live,
                                                          ClearableList<int32_t>* immediateChoices) {
  for (int32_t i : live) MovePlayer(i, immediateChoices);
}

[[gnu::always_inline]] inline void GameState::MoveBulletsAndClearItems(FrameCarry& carry) {
  // 7. Bullets: remove the spent, move the others (and note who is left for the hit tests).
  uint64_t flying = 0;
  for (uint64_t rest = carry.bullets; rest != 0; rest &= rest - 1) {
    const int32_t slot = std::countr_zero(rest);
    BulletState& b = m_bulletStates[slot];
    if (!b.m_active) continue;
    if (b.m_hitting || m_gameTime >= b.m_vanishTime) {
      b.m_active = false;
    } else {
      MoveBullet(b);
      flying |= uint64_t{1} << slot;
    }
  }
  carry.bullets = flying;
  // 8. Items picked up last frame disappear.
  for (ItemState& it : m_itemStates) {
    if (it.m_hitting) {
      it.m_active = false;
      it.m_hitting = false;
    }
  }
}

[[gnu::always_inline]] inline void GameState::EndFrame(const Players& before, const LivePlayers& live,
                                                       FrameCarry& carry, LivePlayers turners) {
  // 11-13. Hits, bumps, pick-ups.
  // In slot order over the bullets still flying; the bullets' own tests are repeated inside.
  for (uint64_t rest = carry.bullets; rest != 0; rest &= rest - 1) {
    CheckBulletCollision(std::countr_zero(rest), false, live, carry.bullets);
  }
  ResolveBumps(before, live);
  if (!carry.itemCellsBuilt) BuildItemCells(carry);
  if (MayReachItem(live, carry)) PickUpItems(live);
  // 14-15. Turns and bullet kinds run out; the floor falls.
  FinishTurnsAndBullets(turners);
  FallFloor();
}

GameState* GameState::ProcessFrame(std::span<const Input> inputs, bool& needRefresh,
                                   ClearableList<int32_t>* immediateChoices, bool useRng, int32_t difficulty) {
  // 1. Arguments.
  if (difficulty >= 0) m_difficulty = difficulty;
  if (immediateChoices) immediateChoices->Clear();
  needRefresh = false;
  // Computed once: nobody joins during a frame, so this stays a superset of the live.
  const LivePlayers live = CollectLivePlayers();
  FrameCarry carry;
  if (!BeginFrame(inputs, needRefresh, useRng, live, carry)) return nullptr;

  // 6. The snapshot handed back, then the clock.
  GameState* prev = Clone();
  ++m_gameTime;

  // 7-9. Movement.
  MovePlayers(live, immediateChoices);
  MoveBulletsAndClearItems(carry);

  // 10. A decision point stops the search's look-ahead frame here.
  if (immediateChoices && !immediateChoices->Empty()) return prev;

  EndFrame(prev->m_playerStates, live, carry, k_ALL_PLAYERS);
  return prev;
}

GameState::LookAheadEnd GameState::LookAheadFrame(std::span<const Input> inputs, ClearableList<int32_t>* choices,
                                                  FrameCarry& carry) {
  if (choices) choices->Clear();
  ++s_lookAheadFrames;
  const LivePlayers live = CollectLivePlayers();
  bool needRefresh = false;
  if (!BeginFrame(inputs, needRefresh, false, live, carry)) return LookAheadEnd::OVER;
  // With nobody left the frames run on to the time limit, yet every value stays 0.
  if (live.mask == 0) return LookAheadEnd::OVER;

  // The participants as the snapshot would hold them: the bumps compare against them, and a
  // frame that stops at a real choice is undone with them.
  static Players s_before;  // scratch: the simulation runs on the main thread only
  for (int32_t i : live) s_before[i] = m_playerStates[i];
  ++m_gameTime;
  MovePlayers(live, choices);
  if (choices && AINode::RealChoiceAvailable(*choices)) {
    for (int32_t i : live) m_playerStates[i] = s_before[i];
    --m_gameTime;
    return LookAheadEnd::CHOICE;
  }
  MoveBulletsAndClearItems(carry);
  if (choices && !choices->Empty()) return LookAheadEnd::STEPPED;  // cut short, as ProcessFrame does
  EndFrame(s_before, live, carry, live);
  return LookAheadEnd::STEPPED;
}

// ---- Bullet movement ----

void GameState::MoveBullet(BulletState& b) {
  FP f = FP::ONE;
  if (b.m_dummy) f = k_DUMMY_BULLET_BASE_MULTIPLIER + k_DUMMY_BULLET_MULTIPLIER_STEP * m_difficulty;
  if (b.m_type == BulletType::FAST) f = f * k_FAST_BULLET_MULTIPLIER;
  FP dx, dy;
  GetDirectionVector(b.m_direction, dx, dy);
  dx = dx * (k_BULLET_X_SPEED * f);
  dy = dy * (k_BULLET_Y_SPEED * f);

  int32_t cx = b.CellX(), cy = b.CellY();
  b.m_x += dx;
  b.m_y += dy;
  const int32_t nx = b.CellX(), ny = b.CellY();

  // Every cell crossed may be a ramp, even when the bullet jumps more than one cell.
  auto ramp = [&](int32_t x, int32_t y) {
    const Tile t = m_shape->GetFromXy(x, y, b.m_z);
    if (t == GameBoardShape::UP) ++b.m_z;
    else if (t == GameBoardShape::DOWN) --b.m_z;
  };
  while (cx != nx) {
    cx += cx < nx ? 1 : -1;
    ramp(cx, cy);
  }
  while (cy != ny) {
    cy += cy < ny ? 1 : -1;
    ramp(nx, cy);
  }
}

// ---- Participant movement ----

[[gnu::always_inline]] inline void GameState::MovePlayer(int32_t idx, ClearableList<int32_t>* immediateChoices) {
  PlayerState& p = m_playerStates[idx];
  const int32_t T = m_gameTime;
  // 1. Who does not move this frame.
  if (!p.m_active) return;
  if ((T < p.m_stunEndTime && T >= p.m_knockBackEndTime) || T < p.m_bulletStunEndTime || T < p.m_stopEndTime) return;

  // 2-3. Direction and speed.
  if (T >= p.m_boostEndTime) p.m_tempBoostMult = FP::ONE;
  const bool knockedBack = T < p.m_knockBackEndTime;
  Direction m;
  FP sx, sy;
  if (knockedBack) {
    m = p.m_nextRotation;
    sx = k_BASE_X_SPEED * k_KNOCK_BACK_SPEED_MULTIPLIER;
    sy = k_BASE_Y_SPEED * k_KNOCK_BACK_SPEED_MULTIPLIER;
  } else {
    m = p.m_direction;
    FP g = m_shape->GetHeightGradient(m, p.CellX(), p.CellY(), p.m_z);
    if (T < p.m_boostEndTime) g = g * p.m_tempBoostMult;
    if (p.m_dummy) g = g * k_DUMMY_PLAYER_MULTIPLIER[m_difficulty];
    sx = (k_BASE_X_SPEED + k_BOOST_X_STEP * p.m_boostCount) * g;
    sy = (k_BASE_Y_SPEED + k_BOOST_Y_STEP * p.m_boostCount) * g;
  }

  // 4-5. Step, and probe the tile half a tile ahead (through a ramp to the floor it leads to).
  FP mx, my;
  GetDirectionVector(m, mx, my);
  const FP oldX = p.m_x, oldY = p.m_y;
  const int32_t ox = p.CellX(), oy = p.CellY(), z = p.m_z;
  p.m_x += mx * sx;
  p.m_y += my * sy;
  const int32_t probeX = (p.m_x + mx * k_PLAYER_WIDTH_FOR_TILES).ToInt();
  const int32_t probeY = (p.m_y + my * k_PLAYER_HEIGHT_FOR_TILES).ToInt();

  // 6. Still in the first half of the cell: nothing to decide.
  if (probeX != ox || probeY != oy) {
    // 7.
    Tile probe = m_shape->GetFromXy(probeX, probeY, z);
    if (probe == GameBoardShape::DOWN) probe = m_shape->GetFromXy(probeX, probeY, z - 1);
    else if (probe == GameBoardShape::UP) probe = m_shape->GetFromXy(probeX, probeY, z + 1);
    const bool past = IsPastHalfPoint(oldX, oldY, m);
    const bool canTurn = m_shape->CheckConnection(ox, oy, z, p.m_nextRotation);
    const Direction back = TurnAround(m);
    const bool blocked = probe == GameBoardShape::BLOCKED;

    // 8. Decision points for the search: every way out of a junction but the way back.
    if (immediateChoices && (blocked || !past) && (p.m_pausedTime & 15) == 0) {
      const int32_t D = m_shape->GetConnections(ox, oy, z);
      const int32_t S = ToMask(back) | ToMask(m);
      if (D != S) {
        for (int32_t l = 0; l < 4; ++l) {
          if (l == static_cast<int32_t>(back)) continue;
          const bool open = (D & (1 << l)) != 0;
          const bool playerAhead = (D | S) == kAllDirections && idx == 0 && l == static_cast<int32_t>(m);
          if (open || playerAhead) immediateChoices->Add(idx | ((l + 1) << 4));
        }
      }
    }

    // 9. Turn handling at the cell centre.
    if (blocked || (p.m_nextRotation == back && !past) || (!past && p.m_nextRotation != m && canTurn)) {
      const Direction cw = RotateClockwise(m), ccw = RotateCounterClockwise(m);
      FP cwX, cwY, ccwX, ccwY;
      GetDirectionVector(cw, cwX, cwY);
      GetDirectionVector(ccw, ccwX, ccwY);
      const bool cwOpen = m_shape->GetFromFixedXy(p.m_x + cwX, p.m_y + cwY, z) != GameBoardShape::BLOCKED;
      const bool ccwOpen = m_shape->GetFromFixedXy(p.m_x + ccwX, p.m_y + ccwY, z) != GameBoardShape::BLOCKED;
      Direction d;
      bool leftover = true;
      if (knockedBack) {
        ++p.m_pausedTime;
        d = m;
        leftover = false;
      } else if (p.m_nextRotation == back && canTurn) {
        d = back;
      } else if (cwOpen && ccwOpen) {
        if (p.m_nextRotation == cw) {
          d = cw;
          p.m_pausedTime = 0;
        } else if (p.m_nextRotation == ccw) {
          d = ccw;
          p.m_pausedTime = 0;
        } else {
          d = m;  // wait at the centre until a side is chosen
          ++p.m_pausedTime;
          leftover = false;
        }
      } else if (cwOpen) {
        d = cw;
      } else if (ccwOpen) {
        d = ccw;
      } else {
        d = back;  // dead end
      }
      p.m_nextRotation = d;
      p.m_rotating = d != p.m_direction;

      // Snap to the centre and spend the overshoot, at least a minimum, in the new direction.
      const FP cx = FP::Create(ox) + FP::HALF, cy = FP::Create(oy) + FP::HALF;
      FP k = (AbsOf(p.m_x - cx) + FP(sx.ToInt() >> 1)) / sx + (AbsOf(p.m_y - cy) + FP(sy.ToInt() >> 1)) / sy;
      p.m_x = cx;
      p.m_y = cy;
      if (leftover) {
        FP dx, dy;
        GetDirectionVector(d, dx, dy);
        if (dx != FP::ZERO) {
          if (k < k_MIN_X_EXTRA_TIME) k = k_MIN_X_EXTRA_TIME;
          p.m_x += (k * dx) * sx;
        } else if (dy != FP::ZERO) {
          if (k < k_MIN_Y_EXTRA_TIME) k = k_MIN_Y_EXTRA_TIME;
          p.m_y += (k * dy) * sy;
        }
      }
    } else {
      p.m_pausedTime = 0;
    }
  }

  // 10. Ramps carry the participant to the next floor.
  const Tile here = m_shape->GetFromXy(p.CellX(), p.CellY(), z);
  if (here == GameBoardShape::DOWN) --p.m_z;
  else if (here == GameBoardShape::UP) ++p.m_z;
}

// ---- Bumps ----

[[gnu::always_inline]] inline void GameState::ResolveBumps(const Players& prev, const LivePlayers& live) {
  const int32_t T = m_gameTime;
  const FP reachX = k_PLAYER_WIDTH * 2, reachY = k_PLAYER_HEIGHT * 2;

  // The way a participant turns when bumped: away from a bump ahead, aside from one at its side.
  // Returns false when the other is behind it and stopped (the pair is left alone).
  auto turnAway = [](FP rx, FP ry, Direction dir, int32_t otherStopEnd, int32_t now, Direction& out) {
    if (rx > FP::ZERO) out = TurnAround(dir);
    else if (rx < FP::ZERO) {
      if (now < otherStopEnd) return false;
      out = dir;
    } else {
      out = ry < FP::ZERO ? RotateCounterClockwise(dir) : RotateClockwise(dir);
    }
    return true;
  };

  for (int32_t i : live) {
    PlayerState& A = m_playerStates[i];
    if (!A.m_active || T < A.m_stunEndTime) continue;  // tested once: a bump below does not stop A's other pairs
    const PlayerState& A0 = prev[i];
    for (int32_t j : live) {
      PlayerState& B = m_playerStates[j];
      if (j == i || !B.m_active) continue;
      const PlayerState& B0 = prev[j];

      // 1. Out of reach or not level.
      if (AbsOf(B.m_x - A.m_x) > reachX || AbsOf(B.m_y - A.m_y) > reachY || !IsLevel(A, B)) [[likely]] {
        A.m_hitOtherPlayer = false;
        continue;
      }
      // 2-3. Where each was, seen from the other; back to back is no bump.
      const Direction dirA = A0.m_rotating ? A.m_direction : A0.m_direction;
      const Direction dirB = B0.m_rotating ? B.m_direction : B0.m_direction;
      FP rAx, rAy, rBx, rBy;
      GetRotatedVector(dirA, B0.m_x - A0.m_x, B0.m_y - A0.m_y, rAx, rAy);
      GetRotatedVector(dirB, A0.m_x - B0.m_x, A0.m_y - B0.m_y, rBx, rBy);
      if (rAx < FP::ZERO && rBx < FP::ZERO) {
        A.m_hitOtherPlayer = false;
        continue;
      }
      // 4.
      const bool nA = T < A.m_noTurnEndTime, nB = T < B.m_noTurnEndTime;
      const int32_t sA = A.m_stopEndTime;

      // 5-6. A turns away, or, under the no-turning effect, stops.
      if (!nA || nB) {
        Direction d;
        if (!turnAway(rAx, rAy, dirA, B.m_stopEndTime, T, d)) continue;
        A.m_rotating = true;
        A.m_nextRotation = d;
      } else if (T >= sA) {
        A.m_stopEndTime = T + k_NO_TURN_STOP_FRAMES;
      }
      A.m_stunEndTime = T + k_STUN_FRAMES;
      if (nB && !nA && T >= A.m_knockBackEndTime) A.m_knockBackEndTime = T + k_STUN_FRAMES;

      // 7. B reacts the same way unless it is already stunned.
      bool bHandled = false;
      if (T >= B.m_stunEndTime) {
        if (!nB || nA) {
          Direction d;
          if (!turnAway(rBx, rBy, dirB, sA, T, d)) continue;  // A keeps its reaction; no position reset
          B.m_rotating = true;
          B.m_nextRotation = d;
        } else if (T >= B.m_stopEndTime) {
          B.m_stopEndTime = T + k_NO_TURN_STOP_FRAMES;
        }
        B.m_stunEndTime = T + k_STUN_FRAMES;
        if (nA && !nB && T >= B.m_knockBackEndTime) B.m_knockBackEndTime = T + k_STUN_FRAMES;
        B.m_hitOtherPlayer = true;
        bHandled = true;
      }

      // 8. Back to where they were before this frame's movement (the floor stays).
      A.m_x = A0.m_x;
      A.m_y = A0.m_y;
      if (bHandled) {
        B.m_x = B0.m_x;
        B.m_y = B0.m_y;
      }
    }
  }
}

// ---- End of frame ----

void GameState::FinishTurnsAndBullets(LivePlayers who) {
  const int32_t T = m_gameTime;
  for (int32_t i : who) {
    PlayerState& p = m_playerStates[i];
    if (p.m_rotating && T + 1 >= p.m_stunEndTime) {
      p.m_rotating = false;
      p.m_direction = p.m_nextRotation;
    }
    if (p.m_nextBulletType != BulletType::NORMAL && T + 1 >= p.m_specialBulletEndTime) {
      p.m_nextBulletType = BulletType::NORMAL;
    }
  }
}

void GameState::FallFloor() {
  if (m_blockStep >= 3 || m_gameTime <= k_BLOCK_TIMES_FRAMES[m_blockStep]) return;
  const int32_t period = 1 << m_blockStep;
  // Off-grid cells (bullets near the edge) have no tile and so no period.
  auto falls = [&](const FieldEntity& e) {
    const int32_t idx = TileIndex(*m_shape, e.CellX(), e.CellY(), e.m_z);
    return idx >= 0 && m_shape->m_blockPeriod[idx] == period;
  };
  for (PlayerState& p : m_playerStates) {
    if (!p.m_active || !falls(p)) continue;
    p.m_active = false;
    p.m_deadReason = PlayerDeadReason::STAGE_FALL;
    p.m_deadTime = m_gameTime;
  }
  for (ItemState& it : m_itemStates) {
    if (it.m_active && falls(it)) it.m_active = false;
  }
  for (BulletState& b : m_bulletStates) {
    if (b.m_active && falls(b)) b.m_active = false;
  }
  ++m_blockStep;
  m_shape = m_shape->m_shapeByBlockState[m_blockStep];
}

}  // namespace gf
