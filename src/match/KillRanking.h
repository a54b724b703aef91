#pragma once
// The match's kill ranking and its crowns, as plain functions over participant indices so that the
// driver and its tests share one rule. Kill counts are indexed by participant.
#include <functional>
#include <span>
#include <vector>

namespace gf::KillRanking {

// Moves `killer` up in `ranked` (participant indices, most kills first) after it gained a kill: it
// takes the place of the first entry that has fewer kills than it now has (counting itself with its
// previous count) and the entries from there down to its old place move one down. Equal counts keep
// their order.
void MoveUp(std::vector<int>& ranked, int killer, std::span<const int> killCounts);

// The participants who wear a crown: empty when mostKills <= 0; otherwise, walking `ranked` from the
// top and skipping the eliminated, every one with at least mostKills kills, up to the first living
// participant with fewer.
std::vector<int> Winning(const std::vector<int>& ranked, std::span<const int> killCounts, int mostKills,
                         const std::function<bool(int)>& isEliminated);

}  // namespace gf::KillRanking
