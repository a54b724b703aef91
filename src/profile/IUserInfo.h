#pragma once
// A participant as the match sees it: the local profile (UserData) or a generated opponent
// (DummyUserData). The match driver sets the slot and zeroes the kill counter when it builds a match,
// reads the skin, bullet and name, then calls UsedSkinAndBullet on every participant.
#include <string>

#include "profile/RankData.h"

namespace gf {

class IUserInfo {
 public:
  virtual ~IUserInfo() = default;

  // Slot in the current match, 0 … 11 (0 is the local player).
  virtual int GetPlayerId() const = 0;
  virtual void SetPlayerId(int playerId) = 0;
  // The name shown above the character and in the results.
  virtual std::string GetName() const = 0;
  // Skin and bullet IDs for the match being set up.
  virtual int GetSkinIdForNextBattle() const = 0;
  virtual int GetBulletIdForNextBattle() const = 0;
  // Opponents this participant killed in the current match.
  virtual int GetKillCountForBattle() const = 0;
  virtual void SetKillCountForBattle(int killCount) = 0;
  // Rank ID and rank row.
  virtual int GetRankId() const = 0;
  virtual RankData GetRank() const = 0;
  // The match has taken the skin and bullet.
  virtual void UsedSkinAndBullet() = 0;
};

}  // namespace gf
