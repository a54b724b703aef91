/*
 * Converts a settled place into experience through a fixed table and formats the result as text
 * for debugging.
 */
#include "profile/ResultData.h"

#include <sstream>

namespace gf {

int ResultData::GetTotalExp() const {
  constexpr int k_EXP_BY_PLACE[] = {80, 60, 50, 45, 40, 35, 30, 25, 20, 15, 10};
  constexpr int k_places = static_cast<int>(sizeof k_EXP_BY_PLACE / sizeof k_EXP_BY_PLACE[0]);
  // Checked before indexing, because the table is zero-based: place 1 reads entry 0 (80), place 11
  // entry 10 (10), and place 12 gets 5.
  if (BattleRank < 1 || BattleRank > k_places) return k_MIN_POINTS;
  return k_EXP_BY_PLACE[BattleRank - 1];
}

std::string ResultData::ToString() const {
  std::ostringstream out;
  out << "[PlayerIndex:" << PlayerIndex << ",BattleRank:" << BattleRank << ",RemainingSeconds:" << RemainingSeconds
      << ",UserName:" << UserName << ",UserRankId:" << UserRankId << ",IsOwn:" << (IsOwn() ? "True" : "False")
      << "]";
  return out.str();
}

}  // namespace gf
