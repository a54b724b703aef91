#pragma once
// One participant's settled place in a match, as the results table shows it.
#include <string>

#include "profile/RankData.h"

namespace gf {

struct ResultData {
  // Experience of the places beyond 11 (and of any place below 1).
  static constexpr int k_MIN_POINTS = 5;

  ResultData(int playerIndex, int battleRank, int remainingSeconds, std::string userName, int userRankId)
      : PlayerIndex(playerIndex),
        BattleRank(battleRank),
        RemainingSeconds(remainingSeconds),
        UserName(std::move(userName)),
        UserRankId(userRankId) {}

  int PlayerIndex;       // slot, 0 = the local player
  int BattleRank;        // final place, 1 = winner
  int RemainingSeconds;  // match time left when the place was settled, whole seconds
  std::string UserName;
  int UserRankId;

  bool IsOwn() const { return PlayerIndex == 0; }
  // Experience earned by the place: 80, 60, 50, 45 … 10 for places 1 … 11, then k_MIN_POINTS.
  int GetTotalExp() const;
  RankData GetUserRank() const { return RankData::GetById(UserRankId); }
  // "[PlayerIndex:0,BattleRank:1,RemainingSeconds:30,UserName:Player,UserRankId:1,IsOwn:True]".
  std::string ToString() const;

  bool operator==(const ResultData&) const = default;
};

}  // namespace gf
