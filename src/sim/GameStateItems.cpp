// Items: random and forced spawning, the free-spot search and pick-ups.
#include "core/Log.h"
#include "sim/GameState.h"
#include "sim/MathUtils.h"
#include "sim/Random.h"

namespace gf {

namespace {
using FP = FixedPoint;
constexpr int32_t W = GameBoardShape::k_BOARD_WIDTH;
constexpr int32_t H = GameBoardShape::k_BOARD_HEIGHT;
// A natural spawn makes at most 11 attempts of up to 128 draws, then gives up for this call.
constexpr int32_t kPlacementAttempts = 11;
constexpr int32_t kTileDraws = 128;
FP AbsOf(FP v) { return v.Abs(); }
FP CellCentre(int32_t c) { return FP::Create(c) + FP::HALF; }
}  // namespace

int32_t GameState::FirstInactiveItemSlot() const {
  for (int32_t i = 0; i < k_MAX_ITEM_NUMBER; ++i) {
    if (!m_itemStates[i].m_active) return i;
  }
  return -1;
}

// The source position matters to a forced spawn alone.
bool GameState::TrySpawnItem(ItemType type, bool force, int32_t sourceX, int32_t sourceY, int32_t sourceZ) {
  return force ? TrySpawnForcedItem(type, sourceX, sourceY, sourceZ) : TrySpawnRandomItem(type);
}

bool GameState::TrySpawnRandomItem(ItemType type) {
  // 1-2. The stage's limit, then the per-frame chance.
  int32_t activeCount = 0;
  for (const ItemState& it : m_itemStates) activeCount += it.m_active ? 1 : 0;
  if (activeCount >= k_MAX_NATURAL_ITEM_SPAWNS[m_blockStep]) return false;
  const int32_t slot = FirstInactiveItemSlot();
  if (slot < 0) return false;
  const int32_t r = RandomUtils::RangeNonSync(0, 128);
  // r is 0 to 127, so a probability p passes p times in 128: with p = 3 only 125, 126 and 127 go
  // on, and p = 0 stops every call.
  if (r <= 127 - k_ITEM_SPAWN_PROBABILITY[m_blockStep]) return false;
  LogInfo("spawn:", ToString(type));

  // 4. A random OPEN tile away from other items and not under a participant (floors not compared).
  for (int32_t attempt = 0; attempt < kPlacementAttempts; ++attempt) {
    int32_t index = -1;
    // Draws from the cells of all floors until one is OPEN; a run without a hit uses up one
    // attempt.
    for (int32_t draw = 0; draw < kTileDraws; ++draw) {
      const int32_t c = RandomUtils::RangeNonSync(0, m_shape->k_FULL_BOARD_LEN);
      if (m_shape->m_data[c] == GameBoardShape::OPEN) {
        index = c;
        break;
      }
    }
    if (index < 0) continue;
    // The index runs along a row, then over rows, then over floors, so the remainder within a
    // floor yields y and x.
    const int32_t z = index / GameBoardShape::k_BOARD_LEN;
    const int32_t y = (index % GameBoardShape::k_BOARD_LEN) / W;
    const int32_t x = (index % GameBoardShape::k_BOARD_LEN) % W;
    bool rejected = false;
    for (const ItemState& it : m_itemStates) {
      if (!it.m_active) continue;
      // Turns down the 3 x 3 block around an existing item, diagonals included.
      const int32_t dx = it.CellX() - x, dy = it.CellY() - y;
      rejected |= dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
    }
    for (const PlayerState& p : m_playerStates) rejected |= p.m_active && p.CellX() == x && p.CellY() == y;
    if (rejected) continue;

    // 5.
    m_itemStates[slot].Initialize(type, CellCentre(x), CellCentre(y), z, m_gameTime, m_gameTime + k_ITEM_SPAWN_FRAMES,
                                  CellCentre(x), CellCentre(y), z);
    return true;
  }
  return false;
}

// Skips the stage limit and the chance, but still needs a free slot.
bool GameState::TrySpawnForcedItem(ItemType type, int32_t sourceX, int32_t sourceY, int32_t sourceZ) {
  const int32_t slot = FirstInactiveItemSlot();
  if (slot < 0) return false;
  LogInfo("spawn:", ToString(type));

  // 3. A random cell of the 5 x 5 block around the source, then the nearest free cell from there.
  const int32_t startX = sourceX - 2 + RandomUtils::RangeNonSync(0, 5);
  const int32_t startY = sourceY - 2 + RandomUtils::RangeNonSync(0, 5);
  // The cell number holds x and y but no floor. The test therefore accepts a cell that is free on
  // any floor, and the floor is settled afterwards.
  const int32_t c = FindEmptySpace(1, 1, startX, startY, [this](int32_t w, int32_t h, int32_t x, int32_t y) {
    return CheckEmptyItemSpaceWithZ(w, h, x, y);
  });
  if (c < 0) return false;
  const int32_t x = c % W, y = c / W;

  // 4. The highest floor free there (a bridge over a corridor puts it on the bridge).
  int32_t z = m_shape->k_NUM_FLOORS - 1;
  while (z >= 0 && !CheckEmptyItemSpaceWithoutZ(1, 1, x, y, z)) --z;
  if (z < 0) return false;

  // 5.
  const int32_t delay = type == ItemType::BOOST ? k_ITEM_DROP_FRAMES : k_SUPER_SPAWN_FRAMES;
  m_itemStates[slot].Initialize(type, CellCentre(x), CellCentre(y), z, m_gameTime, m_gameTime + delay,
                                CellCentre(sourceX), CellCentre(sourceY), sourceZ);
  return true;
}

bool GameState::CheckEmptyItemSpaceWithZ(int32_t w, int32_t h, int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x + w - 1 > W - 1 || y + h - 1 > H - 1) return false;
  for (int32_t z = 0; z < m_shape->k_NUM_FLOORS; ++z) {
    if (CheckEmptyItemSpaceWithoutZ(w, h, x, y, z)) return true;
  }
  return false;
}

bool GameState::CheckEmptyItemSpaceWithoutZ(int32_t w, int32_t h, int32_t x, int32_t y, int32_t z) const {
  // Bounds come before the tile reads. x + w - 1 is the last column covered, so a block of width 1
  // may start at W - 1.
  if (x < 0 || y < 0 || x + w - 1 > W - 1 || y + h - 1 > H - 1) return false;
  if (z < 0 || z >= m_shape->k_NUM_FLOORS) return false;
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      if (m_shape->GetFromXy(x + i, y + j, z) != GameBoardShape::OPEN) return false;
    }
  }
  // Only the block's first cell is compared with the items.
  for (const ItemState& it : m_itemStates) {
    // Floors count here, unlike in a natural spawn: an item on the bridge leaves the corridor
    // below free.
    if (it.m_active && it.m_z == z && it.CellX() == x && it.CellY() == y) return false;
  }
  return true;
}

// ---- Pick-up ----

void GameState::BuildItemCells(FrameCarry& carry) const {
  const int32_t halfW = k_PLAYER_WIDTH_FOR_ITEMS.GetRaw(), halfH = k_PLAYER_HEIGHT_FOR_ITEMS.GetRaw();
  carry.itemCells.fill(0);
  for (const ItemState& it : m_itemStates) {
    // Items still waiting for m_activeTime are marked too, so the mask stays usable when their
    // time comes.
    if (!it.m_active) continue;
    // An item at x = 5.5 is raw 1408; 1280 >> 8 = 5 and 1536 >> 8 = 6, so columns 5 and 6 are
    // marked. Column 6 belongs because PickUpItems accepts a distance of exactly half a tile.
    const int32_t x0 = MathUtils::Max((it.m_x.GetRaw() - halfW) >> 8, 0);
    const int32_t x1 = MathUtils::Min((it.m_x.GetRaw() + halfW) >> 8, W - 1);
    const int32_t y0 = MathUtils::Max((it.m_y.GetRaw() - halfH) >> 8, 0);
    const int32_t y1 = MathUtils::Min((it.m_y.GetRaw() + halfH) >> 8, H - 1);
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) carry.itemCells[y] |= uint64_t{1} << x;
  }
  carry.itemCellsBuilt = true;
}

void GameState::PickUpItems(const LivePlayers& live) {
  const int32_t T = m_gameTime;
  for (ItemState& it : m_itemStates) {
    // m_hitting marks an item already taken, so its effect is not given twice.
    if (!it.m_active || it.m_hitting || T < it.m_activeTime) continue;
    // The farthest participant inside the pick-up box wins, the lower index on a tie.
    int32_t picker = -1;
    FP best = FP::MIN_VALUE;
    for (int32_t i : live) {
      const PlayerState& p = m_playerStates[i];
      if (!p.m_active) continue;
      const FP dx = AbsOf(p.m_x - it.m_x), dy = AbsOf(p.m_y - it.m_y);
      if (dx > k_PLAYER_WIDTH_FOR_ITEMS || dy > k_PLAYER_HEIGHT_FOR_ITEMS || !IsLevel(p, it)) continue;
      // The strict comparison keeps the first of equals, so the tie rule needs live in ascending
      // order. Distances 0.5 + 0.25 beat 0.1 + 0.1.
      if (picker < 0 || dx + dy > best) {
        picker = i;
        best = dx + dy;
      }
    }
    if (picker < 0) continue;

    PlayerState& p = m_playerStates[picker];
    // Effects are set, not added: end times count from T, so a second item of the same kind
    // restarts its time. The bullet types share m_nextBulletType and m_specialBulletEndTime, so
    // the latest pick-up replaces an earlier one; within a frame that is the higher slot.
    switch (it.m_type) {
      case ItemType::BOOST:
        p.m_tempBoostMult = k_ITEM_BOOST_MULTIPLIER;
        p.m_boostEndTime = T + k_BOOST_FRAMES;
        break;
      case ItemType::SUPER_ATTACK:
        p.m_nextBulletType = BulletType::SUPER;
        p.m_specialBulletEndTime = T + k_FAST_BULLET_FRAMES;
        break;
      case ItemType::INVINCIBLE: p.m_invincibleEndTime = T + k_INVINCIBLE_FRAMES; break;
      case ItemType::SLOW_BULLET:
        p.m_nextBulletType = BulletType::SLOW;
        p.m_specialBulletEndTime = T + k_SLOW_BULLET_FRAMES;
        break;
      case ItemType::DONT_TURNING_AROUND: p.m_noTurnEndTime = T + k_NO_TURN_FRAMES; break;
      case ItemType::FAST_BULLET:
        p.m_nextBulletType = BulletType::FAST;
        p.m_specialBulletEndTime = T + k_FAST_BULLET_FRAMES;
        break;
      case ItemType::DOUBLE_BULLET:
        p.m_nextBulletType = BulletType::DOUBLE;
        p.m_specialBulletEndTime = T + k_DOUBLE_BULLET_FRAMES;
        break;
      default: LogWarning("まだアイテム効果がない為、作成してください"); break;
    }
    // Also set for types without an effect, so the warning comes once per item and not on each
    // later frame.
    it.m_hitting = true;
  }
}

}  // namespace gf
