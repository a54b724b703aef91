// Match set-up, cloning, the records' initialisers, the results order and the direction functions.
#include <cstring>
#include <limits>
#include <type_traits>

#include "sim/GameState.h"
#include "core/Pool.h"
#include "sim/Random.h"

namespace gf {

namespace {
using FP = FixedPoint;
}  // namespace

std::string_view ToString(ItemType type) {
  switch (type) {
    case ItemType::BOOST: return "BOOST";
    case ItemType::SUPER_ATTACK: return "SUPER_ATTACK";
    case ItemType::INVINCIBLE: return "INVINCIBLE";
    case ItemType::SLOW_BULLET: return "SLOW_BULLET";
    case ItemType::DONT_TURNING_AROUND: return "DONT_TURNING_AROUND";
    case ItemType::FAST_BULLET: return "FAST_BULLET";
    case ItemType::DOUBLE_BULLET: return "DOUBLE_BULLET";
    default: return "MAX";
  }
}

std::string_view ToString(BulletType type) {
  switch (type) {
    case BulletType::NORMAL: return "NORMAL";
    case BulletType::SLOW: return "SLOW";
    case BulletType::SUPER: return "SUPER";
    case BulletType::FAST: return "FAST";
    case BulletType::DOUBLE: return "DOUBLE";
    default: return "MAX";
  }
}

std::string_view ToString(PlayerDeadReason reason) {
  switch (reason) {
    case PlayerDeadReason::NONE: return "NONE";
    case PlayerDeadReason::BULLET_HIT: return "BULLET_HIT";
    case PlayerDeadReason::SPECIAL_HIT: return "SPECIAL_HIT";
    case PlayerDeadReason::STAGE_FALL: return "STAGE_FALL";
    case PlayerDeadReason::TIME_LIMIT: return "TIME_LIMIT";
    default: return "MAX";
  }
}

// ---- Records ----

void PlayerState::Initialize(FP x, FP y, int32_t z, Direction dir, bool dummy) {
  *this = PlayerState{};
  m_x = x;
  m_y = y;
  m_z = z;
  m_direction = dir;
  m_nextRotation = dir;
  m_dummy = dummy;
  m_active = true;
}

void BulletState::Initialize(int32_t playerIdx, FP x, FP y, int32_t z, Direction dir, int32_t vanishTime,
                             BulletType type, bool dummy) {
  m_parent = playerIdx;
  m_x = x;
  m_y = y;
  m_z = z;
  m_direction = dir;
  m_vanishTime = vanishTime;
  m_type = type;
  m_dummy = dummy;
  m_active = true;
  m_hitting = false;
  m_hitPlayerId = -1;
}

void ItemState::Initialize(ItemType type, FP x, FP y, int32_t z, int32_t createTime, int32_t activeTime, FP sourceX,
                           FP sourceY, int32_t sourceZ) {
  m_type = type;
  m_x = x;
  m_y = y;
  m_z = z;
  m_createdTime = createTime;
  m_activeTime = activeTime;
  m_sourceX = sourceX;
  m_sourceY = sourceY;
  m_sourceZ = sourceZ;
  m_active = true;
  m_hitting = false;
  m_pickedPlayerIdx = -1;
}

// ---- Create ----

void GameState::InitializePools() {
  // 4096 states cover the deepest search the driver asks for; an empty pool warns and allocates.
  if (!Pool<GameState>::IsInitialized()) Pool<GameState>::Initialize(4096);
  InitializeAIPools();
}

GameState::GameState() = default;

void GameState::Initialize(std::span<IUserInfo* const> /*users*/, int32_t playerNum, int32_t difficulty,
                           int32_t boardNum) {
  if (boardNum < 0) boardNum = RandomUtils::RangeNonSync(0, GameBoardShape::k_BOARD_COUNT);
  m_boardNum = boardNum;
  m_shape = &GameBoardShape::k_BOARDS[boardNum];
  m_gameTime = 0;
  m_blockStep = 0;
  m_difficulty = difficulty;
  m_noramlItemDropRate = k_NORMAL_ITEM_DROP_RATE;

  // Consecutive spawn entries from a random one, each participant at the edge of its cell it faces.
  const int32_t spawnCount = static_cast<int32_t>(m_shape->m_spawnPoints.size());
  int32_t s = RandomUtils::RangeNonSync(0, spawnCount);
  for (int32_t i = 0; i < k_MAX_PLAYER_NUMBER; ++i) {
    PlayerState& p = m_playerStates[i];
    if (i >= playerNum || spawnCount == 0) {
      p.Initialize(FP::ZERO, FP::ZERO, 0, Direction::DOWN, i != 0);
      p.m_active = false;
      continue;
    }
    const int32_t cell = m_shape->m_spawnPoints[s];
    const Direction dir = m_shape->m_spawnDirections[s];
    const FP cx = FP::Create(cell % GameBoardShape::k_BOARD_WIDTH);
    const FP cy = FP::Create(cell / GameBoardShape::k_BOARD_WIDTH);
    FP x = cx + FP::HALF, y = cy + FP::HALF;
    switch (dir) {
      case Direction::UP: y = cy + FP::ONE - FP::SMALLEST_FRACTION; break;
      case Direction::RIGHT: x = cx + FP::ONE - FP::SMALLEST_FRACTION; break;
      case Direction::DOWN: y = cy + FP::SMALLEST_FRACTION; break;
      case Direction::LEFT: x = cx + FP::SMALLEST_FRACTION; break;
    }
    p.Initialize(x, y, 0, dir, i != 0);
    s = s + 1 == spawnCount ? 0 : s + 1;
  }

  // Inactive slots are cleared whole so that a reused state carries nothing over.
  for (BulletState& b : m_bulletStates) b = BulletState{};
  for (ItemState& it : m_itemStates) it = ItemState{};
}

GameState* GameState::Clone() const {
  static_assert(std::is_trivially_copyable_v<GameState>, "Clone copies states as raw bytes");
  GameState* clone = Pool<GameState>::Get();
  // One block copy: member-wise assignment of the fixed tables costs several times more, and the
  // search clones for every frame it looks ahead.
  std::memcpy(static_cast<void*>(clone), this, sizeof(GameState));
  return clone;
}

// ---- Query ----

GameState::LivePlayers GameState::CollectLivePlayers() const {
  LivePlayers live;
  for (int32_t i = 0; i < k_MAX_PLAYER_NUMBER; ++i) live.mask |= (m_playerStates[i].m_active ? 1u : 0u) << i;
  return live;
}

int32_t GameState::CalculateLivePlayers() const {
  int32_t n = 0;
  for (const PlayerState& p : m_playerStates) n += p.m_active ? 1 : 0;
  return n;
}

GameState::ResultsEnumerator GameState::GetResultsEnumerator() const { return ResultsEnumerator(m_playerStates); }

void GameState::GetAverageActiveCell(int32_t& x, int32_t& y) const {
  int32_t sumX = 0, sumY = 0, n = 0;
  for (const PlayerState& p : m_playerStates) {
    if (!p.m_active) continue;
    sumX += p.m_x.RoundToInt();
    sumY += p.m_y.RoundToInt();
    ++n;
  }
  x = n > 0 ? sumX / n : 0;
  y = n > 0 ? sumY / n : 0;
}

bool GameState::ResultsEnumerator::MoveNext() {
  const auto& players = *m_players;
  if (m_curCount >= k_MAX_PLAYER_NUMBER) return false;
  const int32_t floorTime = m_curVal >= 0 ? players[m_curVal].m_deadTime : 1;
  const int32_t countAtEntry = m_curCount;

  // The next participant: the earliest death at or after the current one (same frame: a higher
  // index), or, for the last place, whoever is still active.
  int32_t bestTime = std::numeric_limits<int32_t>::max();
  int32_t best = -1;
  for (int32_t i = 0; i < k_MAX_PLAYER_NUMBER; ++i) {
    const PlayerState& p = players[i];
    const int32_t t = p.m_deadTime;
    if (t <= 0 && !p.m_active && m_curVal < 0) {
      ++m_curCount;  // an empty slot takes up one of the lower places
      continue;
    }
    if ((floorTime <= t && t < bestTime && (t != floorTime || i > m_curVal)) ||
        (countAtEntry >= k_MAX_PLAYER_NUMBER - 1 && p.m_active)) {
      best = i;
      bestTime = t;
    }
  }
  if (best < 0) return false;

  // A new place starts unless the participant died in the same frame as the previous one.
  if (m_curVal < 0 || players[m_curVal].m_deadTime < bestTime ||
      (bestTime <= 0 && countAtEntry >= k_MAX_PLAYER_NUMBER - 1)) {
    m_curRank = m_curCount;
  }
  m_curVal = best;
  m_curFrame = bestTime;
  ++m_curCount;
  return true;
}

}  // namespace gf
