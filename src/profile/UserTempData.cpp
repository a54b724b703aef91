/*
 * Both Add functions append at the back of one shared instance, so the front stays the oldest
 * entry.
 */
#include "profile/UserTempData.h"

namespace gf::UserTempDataManager {

UserTempData& GetUserTempData() {
  static UserTempData s_userTempData;
  return s_userTempData;
}

void AddSkinIdGot(int id) { GetUserTempData().skinIdsGot.push_back(id); }
void AddRankData(const RankData& rank) { GetUserTempData().rankUpQueue.push_back(rank); }

}  // namespace gf::UserTempDataManager
