/*
 * Keeps the kill order current with one rotation per kill and reads the crown wearers off its top;
 * both rely on `ranked` staying sorted by descending kills.
 */
#include "match/KillRanking.h"

#include <algorithm>

namespace gf::KillRanking {

void MoveUp(std::vector<int>& ranked, int killer, std::span<const int> killCounts) {
  const auto old = std::find(ranked.begin(), ranked.end(), killer);
  if (old == ranked.end()) return;
  const int k = killCounts[killer];
  for (auto it = ranked.begin(); it != ranked.end(); ++it) {
    // `killCounts` must already include the new kill. With ranked {2, 0, 1}, killer 1 and counts
    // {1, 2, 2}, 2 stays ahead and 1 passes 0: {2, 1, 0}.
    const int count = *it == killer ? k - 1 : killCounts[*it];
    if (count >= k) continue;
    // `killer` counts k - 1 < k, so the walk stops at or before its own slot.
    if (it != old) std::rotate(it, old, old + 1);
    return;
  }
}

std::vector<int> Winning(const std::vector<int>& ranked, std::span<const int> killCounts, int mostKills,
                         const std::function<bool(int)>& isEliminated) {
  std::vector<int> winners;
  if (mostKills <= 0) return winners;
  for (int p : ranked) {
    if (isEliminated(p)) continue;
    if (killCounts[p] < mostKills) break;
    winners.push_back(p);
  }
  return winners;
}

}  // namespace gf::KillRanking
