// Shooting, bullet hits and the kill prediction used by automatic fire and the search.
#include <bit>

#include "sim/GameState.h"
#include "sim/MathUtils.h"

namespace gf {

namespace {
using FP = FixedPoint;
FP AbsOf(FP v) { return v.Abs(); }
// Whether a and b differ in sign (zero counts as non-negative).
bool SignsDiffer(FP a, FP b) { return (a ^ b) < FP::ZERO; }
}  // namespace

void GameState::KillPlayer(PlayerState& p, PlayerDeadReason reason) {
  p.m_active = false;
  p.m_deadReason = reason;
  p.m_deadTime = m_gameTime;
}

// ---- Firing ----

void GameState::TryShoot(int32_t playerIdx, bool autoShoot) { TryShoot(playerIdx, autoShoot, CollectLivePlayers()); }

uint64_t GameState::TryShoot(int32_t playerIdx, bool autoShoot, const LivePlayers& live) {
  PlayerState& s = m_playerStates[playerIdx];
  const int32_t T = m_gameTime;
  // 1. Out or stunned.
  if (!s.m_active || T < s.m_stunEndTime) return 0;
  // Steps 3 and 2 only read the state, so the usually failing target search goes first: it
  // spares the scan of the bullet slots in most of the search's look-ahead frames.
  // 3. Automatic fire only with a target worth it.
  if (autoShoot) {
    const bool super = s.m_nextBulletType == BulletType::SUPER;
    bool target = false;
    for (int32_t t : live) {
      if (target) break;
      if (t == playerIdx || !m_playerStates[t].m_active) continue;  // CanKill says no to the dead
      const CanKillResult r = CanKill(playerIdx, t);
      target = super ? r == CanKillResult::YES : r != CanKillResult::NO_UNCONDITIONALLY;
    }
    if (!target) return 0;
  }
  // 2. A bullet still in flight: opponents wait for it, the player for the refire delay.
  bool inFlight = false;
  for (const BulletState& b : m_bulletStates) {
    if (b.m_active && b.m_parent == playerIdx) {
      inFlight = true;
      break;
    }
  }
  if (inFlight && (s.m_dummy || T - k_SHOOT_SPAN_FRAMES < s.m_lastShotTime)) return 0;

  // 4-5. One bullet, or two back to back; each carried from the shooter to the muzzle point.
  const int32_t count = s.m_nextBulletType == BulletType::DOUBLE ? 2 : 1;
  FP fx, fy;
  GetDirectionVector(s.m_direction, fx, fy);
  const FP muzzleX = (s.m_x + fx * (k_BASE_X_SPEED * k_BULLET_SPAWN_MUZZLE_ADV_FRAMES)).Clamp(FP::ZERO, k_MAX_X);
  const FP muzzleY = (s.m_y + fy * (k_BASE_Y_SPEED * k_BULLET_SPAWN_MUZZLE_ADV_FRAMES)).Clamp(FP::ZERO, k_MAX_Y);
  const FP stepX = fx * k_PLAYER_WIDTH_FOR_TILES, stepY = fy * k_PLAYER_HEIGHT_FOR_TILES;
  int32_t slot = 0;
  uint64_t filled = 0;
  for (int32_t n = 0; n < count; ++n) {
    while (slot < k_MAX_BULLET_NUMBER && m_bulletStates[slot].m_active) ++slot;
    if (slot >= k_MAX_BULLET_NUMBER) return filled;  // out of slots: the shot does not count
    filled |= uint64_t{1} << slot;
    BulletState& b = m_bulletStates[slot];
    const Direction dir = n == 0 ? s.m_direction : TurnAround(s.m_direction);
    b.Initialize(playerIdx, s.m_x, s.m_y, s.m_z, dir, T + k_BULLET_VANISH_FRAMES, s.m_nextBulletType, s.m_dummy);

    // The way to the muzzle, half a tile at a time along the shooter's facing; the last point
    // gets its hit and ramp test too.
    bool finished = false;
    for (;;) {
      CheckBulletCollision(slot, true, live, k_ALL_BULLETS);
      const GameBoardShape::TileType t = m_shape->GetFromXy(b.CellX(), b.CellY(), b.m_z);
      if (t == GameBoardShape::UP) ++b.m_z;
      else if (t == GameBoardShape::DOWN) --b.m_z;
      if (finished) break;
      const FP oldX = b.m_x, oldY = b.m_y;
      b.m_x += stepX;
      b.m_y += stepY;
      if (SignsDiffer(muzzleX - oldX, muzzleX - b.m_x)) {
        b.m_x = muzzleX;
        finished = true;
      } else if (SignsDiffer(muzzleY - oldY, muzzleY - b.m_y)) {
        b.m_y = muzzleY;
        finished = true;
      } else {
        finished = b.m_x == muzzleX && b.m_y == muzzleY;
      }
    }
    ++slot;
  }
  // 6.
  s.m_lastShotTime = T;
  return filled;
}

// ---- Hits ----

void GameState::CheckBulletCollision(int32_t bulletIdx, bool forceAll) {
  CheckBulletCollision(bulletIdx, forceAll, CollectLivePlayers(), k_ALL_BULLETS);
}

void GameState::CheckBulletCollision(int32_t bulletIdx, bool forceAll, const LivePlayers& live, uint64_t bullets) {
  BulletState& b = m_bulletStates[bulletIdx];
  const int32_t T = m_gameTime;
  if (!b.m_active || b.m_hitting) return;

  // 2. Participants: the farthest inside the hit box wins, the lower index on a tie.
  int32_t hit = -1;
  FP hitDist = FP::MIN_VALUE;
  for (int32_t i : live) {
    const PlayerState& p = m_playerStates[i];
    if (!p.m_active || i == b.m_parent) continue;
    const FP dx = AbsOf(p.m_x - b.m_x), dy = AbsOf(p.m_y - b.m_y);
    if (dx > k_PLAYER_WIDTH || dy > k_PLAYER_HEIGHT || !IsLevel(p, b)) continue;
    if (hit < 0 || dx + dy > hitDist) {
      hit = i;
      hitDist = dx + dy;
    }
  }

  // 3. Only from behind, except SUPER; a SLOW bullet from the front slows instead.
  if (hit >= 0) {
    PlayerState& p = m_playerStates[hit];
    if (T >= p.m_invincibleEndTime || b.m_type == BulletType::SUPER) {
      PlayerDeadReason reason = PlayerDeadReason::NONE;
      if (p.m_direction == b.m_direction) {
        reason = b.m_type != BulletType::NORMAL ? PlayerDeadReason::SPECIAL_HIT : PlayerDeadReason::BULLET_HIT;
      } else if (b.m_type == BulletType::SLOW) {
        p.m_tempBoostMult = k_ITEM_SLOW_MULTIPLIER;
        p.m_boostEndTime = T + k_BOOST_FRAMES;
      } else if (b.m_type == BulletType::SUPER) {
        reason = PlayerDeadReason::SPECIAL_HIT;
      }
      if (reason != PlayerDeadReason::NONE) {
        KillPlayer(p, reason);
        PlayerState& shooter = m_playerStates[b.m_parent];
        if (shooter.m_active && shooter.m_boostCount <= k_MAX_BOOSTS - 1) {
          shooter.m_boostCount += k_PERMA_BOOSTS_PER_KILL;
        }
      }
    }
    b.m_hitPlayerId = hit;  // an invincible participant stops the bullet too
    b.m_hitting = true;
    return;
  }

  // 4. Other shooters' bullets cancel; SUPER survives a meeting with a lesser bullet.
  int32_t other = -1;
  FP otherDist = FP::MIN_VALUE;
  const int32_t first = forceAll ? 0 : bulletIdx + 1;
  for (uint64_t rest = first < k_MAX_BULLET_NUMBER ? bullets & ~((uint64_t{1} << first) - 1) : 0; rest != 0; rest &= rest - 1) {
    const int32_t o = std::countr_zero(rest);
    const BulletState& ob = m_bulletStates[o];
    if (o == bulletIdx || !ob.m_active || ob.m_hitting || ob.m_parent == b.m_parent) continue;
    const FP dx = AbsOf(ob.m_x - b.m_x), dy = AbsOf(ob.m_y - b.m_y);
    if (dx > k_PLAYER_WIDTH_FOR_TILES || dy > k_PLAYER_WIDTH_FOR_TILES || !IsLevel(ob, b)) continue;
    if (other < 0 || dx + dy > otherDist) {
      other = o;
      otherDist = dx + dy;
    }
  }
  if (other >= 0) {
    BulletState& o = m_bulletStates[other];
    const bool oSuper = o.m_type == BulletType::SUPER, bSuper = b.m_type == BulletType::SUPER;
    if (!(oSuper && !bSuper)) o.m_hitting = true;
    if (!(bSuper && !oSuper)) b.m_hitting = true;
    return;
  }

  // 5. Off the board.
  if (b.m_x < FP::HALF || b.m_x > FP(16256) || b.m_y < FP::HALF || b.m_y > FP(4480)) b.m_active = false;
}

// ---- Kill prediction ----

GameState::CanKillResult GameState::CanKill(int32_t playerIdx, int32_t targetIdx) const {
  using R = CanKillResult;
  const PlayerState& S = m_playerStates[playerIdx];
  const PlayerState& V = m_playerStates[targetIdx];
  const int32_t T = m_gameTime;
  // 1-2. Alive, not invincible, and facing the shooter's way (or towards it, for a SUPER bullet).
  if (!S.m_active || !V.m_active || T < V.m_invincibleEndTime) return R::NO_UNCONDITIONALLY;
  const Direction d = S.m_direction;
  const bool same = V.m_direction == d;
  if (!same && !(S.m_nextBulletType == BulletType::SUPER && V.m_direction == TurnAround(d))) {
    return R::NO_UNCONDITIONALLY;
  }

  // 3. The line of fire: axis a, sign sigma, cross coordinate c.
  const bool alongX = d == Direction::RIGHT || d == Direction::LEFT;
  const int32_t sigma = d == Direction::RIGHT || d == Direction::UP ? 1 : -1;
  auto axis = [&](const FieldEntity& e) { return alongX ? e.m_x : e.m_y; };
  auto cross = [&](const FieldEntity& e) { return alongX ? e.m_y : e.m_x; };
  if (cross(S) != cross(V) || (axis(V) - axis(S)) * sigma <= FP::ZERO) return R::NO_UNCONDITIONALLY;

  const FP base = alongX ? k_BASE_X_SPEED : k_BASE_Y_SPEED;
  const FP halfBox = alongX ? k_PLAYER_WIDTH : k_PLAYER_HEIGHT;
  const FP s = axis(S) + halfBox * sigma + (base * k_BULLET_SPAWN_MUZZLE_ADV_FRAMES) * sigma;
  const FP q = axis(V);

  const GameBoardShape& shape = *m_shape;
  const int32_t floorBase = S.m_z * GameBoardShape::k_BOARD_LEN;
  constexpr int32_t W = GameBoardShape::k_BOARD_WIDTH;
  int32_t junction = -1;
  switch (d) {
    case Direction::RIGHT: {
      const int32_t x = MathUtils::Min((V.m_x + FP::HALF).ToInt(), W - 1);
      junction = shape.m_nextConnectionRight[floorBase + S.CellY() * W + x];
      break;
    }
    case Direction::LEFT: {
      const int32_t x = MathUtils::Max((V.m_x - FP::HALF).ToInt(), 0);
      junction = shape.m_nextConnectionLeft[floorBase + S.CellY() * W + x];
      break;
    }
    case Direction::UP: {
      const int32_t y = MathUtils::Min((V.m_y + FP::HALF).ToInt(), GameBoardShape::k_BOARD_HEIGHT - 1);
      junction = shape.m_nextConnectionUp[floorBase + y * W + S.CellX()];
      break;
    }
    case Direction::DOWN: {
      const int32_t y = MathUtils::Max((V.m_y - FP::HALF).ToInt(), 0);
      junction = shape.m_nextConnectionDown[floorBase + y * W + S.CellX()];
      break;
    }
  }
  FP J = FP::HALF + FP::Create(junction);

  const FP v = base * sigma;
  const FP iBase = (alongX ? k_INV_BASE_X_SPEED : k_INV_BASE_Y_SPEED) * sigma;
  const FP iBoost = (alongX ? k_INV_BOOST_X_SPEED : k_INV_BOOST_Y_SPEED) * sigma;
  const FP iStep = (alongX ? k_INV_BOOST_X_STEP : k_INV_BOOST_Y_STEP) * sigma;
  const FP iBullet = (alongX ? k_INV_BULLET_X_SPEED : k_INV_BULLET_Y_SPEED) * sigma;
  const FP iRel = (alongX ? k_INV_BULLET_MINUS_BASE_X_SPEED : k_INV_BULLET_MINUS_BASE_Y_SPEED) * sigma;

  // 4. A stunned target that will turn where it stands turns at its own position.
  int32_t w = V.m_stunEndTime - T;
  if (w < 0) w = 0;
  if (w > 0 && V.m_nextRotation != d) J = q;

  // 5. Others on the line: one in between takes the bullet; one coming the other way delays V.
  const FP lo = axis(S) < q ? axis(S) : q, hi = axis(S) < q ? q : axis(S);
  for (int32_t i = 0; i < k_MAX_PLAYER_NUMBER; ++i) {
    if (i == playerIdx || i == targetIdx) continue;
    const PlayerState& O = m_playerStates[i];
    if (!O.m_active || cross(O) != cross(S)) continue;
    const FP a = axis(O);
    if (lo <= a && a <= hi) return R::NO_UNCONDITIONALLY;
    if ((J - a) * sigma >= FP::ZERO && O.m_direction == TurnAround(d)) w += k_STUN_FRAMES;
  }

  // 6. A SUPER bullet meets a target coming towards it.
  if (!same) return R::YES;

  // 7-9. Can the target reach the junction before the bullet catches it?
  if ((q - s) * iRel - w >= k_BULLET_VANISH_FRAMES) return R::NO_UNCONDITIONALLY;
  const FP tb = (J - s) * iBullet - w;
  const int32_t mb = tb.ToIntCeil();
  const int32_t mv = ((J - q) * iBoost).ToIntCeil();
  if (mv >= mb) return R::YES;
  if (mv <= 0) return R::NO_IF_ROTATION_HAPPENS;
  if (((J - q) * iBase).ToIntCeil() < mb) return R::NO_IF_ROTATION_HAPPENS;

  // 10. Only with enough boost steps would it get away.
  const int32_t u = ((J - (q + tb * v)) * iStep).ToIntCeil();
  const FP g = tb * V.m_boostCount;
  if (g >= u) return R::NO_IF_ROTATION_HAPPENS;
  if (V.m_boostCount > k_MAX_BOOSTS - 1) return R::YES;

  // 11. A boost item on its way ahead counts from where it lies (the nearer to V wins, A on a tie).
  FP A = J;
  for (const ItemState& it : m_itemStates) {
    if (!it.m_active || it.m_type != ItemType::BOOST) continue;
    if (((A - q) * iBase).ToIntCeil() + T < it.m_activeTime) continue;
    if (cross(it) != cross(S) || (axis(it) - q) * sigma < FP::ZERO) continue;
    if (AbsOf(axis(it) - q) < AbsOf(A - q)) A = axis(it);
  }

  // 12.
  if (J != q) return g + (tb * (J - A)) / (J - q) <= u ? R::YES : R::NO_IF_ROTATION_HAPPENS;
  return g <= u ? R::YES : R::NO_IF_ROTATION_HAPPENS;
}

}  // namespace gf
