#pragma once
// Per-run announcement queues (never saved): ranks left behind wait for the rank-up popup, newly
// obtained skins for the new-skin popup. Both start empty at every program start.
#include <deque>

#include "profile/RankData.h"

namespace gf {

struct UserTempData {
  std::deque<int> skinIdsGot;          // oldest first
  std::deque<RankData> rankUpQueue;    // ranks left behind, oldest first
};

namespace UserTempDataManager {

// The run's single instance, created on first access.
UserTempData& GetUserTempData();
void AddSkinIdGot(int id);
void AddRankData(const RankData& rank);

}  // namespace UserTempDataManager

}  // namespace gf
