// Developer-console commands that reach into a running match.
#include "sim/GameState.h"

namespace gf {

void GameState::DebugKillThemAll() {
  for (int32_t i = 1; i < k_MAX_PLAYER_NUMBER; ++i) {
    PlayerState& p = m_playerStates[i];
    if (!p.m_active && p.m_deadTime <= 0) continue;  // empty slots stay empty
    p.m_active = false;
    p.m_deadReason = PlayerDeadReason::BULLET_HIT;
    p.m_deadTime = m_gameTime;
  }
}

void GameState::DebugPlayerKill(PlayerDeadReason reason) {
  PlayerState& p = m_playerStates[0];
  p.m_active = false;
  p.m_deadTime = m_gameTime;
  p.m_deadReason = reason;
}

void GameState::DebugPopItem(ItemType itemType) {
  int32_t x, y;
  GetAverageActiveCell(x, y);
  TrySpawnItem(itemType, true, x, y, 0);
}

}  // namespace gf
