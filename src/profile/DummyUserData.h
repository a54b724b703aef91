#pragma once
// Generated opponents: a random given name, skin, the bullet and a rank label, made up for one match
// set-up and never saved. Draws come from the engine's random source, not the match's shared stream.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/IUserInfo.h"

namespace gf {

class DummyUserData : public IUserInfo {
 public:
  // Highest rank ID an opponent is labelled with.
  static constexpr int k_maxRankId = 50;

  DummyUserData(std::string name, int selectedSkinId, int selectedBulletId, int rankId)
      : m_name(std::move(name)),
        m_skinIdForNextBattle(selectedSkinId),
        m_bulletIdForNextBattle(selectedBulletId),
        m_rankId(rankId) {}

  // One new opponent: name, skin 1 … 15, `bulletId` or a drawn catalogue bullet, rank 1 … 50.
  static std::unique_ptr<DummyUserData> CreateData(std::optional<int> bulletId = std::nullopt);
  // `count` new opponents (none for count ≤ 0).
  static std::vector<std::unique_ptr<IUserInfo>> Create(int count);
  // The 933 given names: 439 male, then 494 female, each half alphabetical.
  static const std::vector<std::string>& NameList();

  // Always 0: opponents count no losses.
  int GetLoseCountForBattle() const { return 0; }

  // IUserInfo
  int GetPlayerId() const override { return m_playerId; }
  void SetPlayerId(int playerId) override { m_playerId = playerId; }
  std::string GetName() const override { return m_name; }
  int GetSkinIdForNextBattle() const override { return m_skinIdForNextBattle; }
  int GetBulletIdForNextBattle() const override { return m_bulletIdForNextBattle; }
  int GetKillCountForBattle() const override { return m_killCountForBattle; }
  void SetKillCountForBattle(int killCount) override { m_killCountForBattle = killCount; }
  int GetRankId() const override { return m_rankId; }
  RankData GetRank() const override { return RankData::GetById(m_rankId); }
  void UsedSkinAndBullet() override {}

 private:
  int m_playerId = 0;
  std::string m_name;
  int m_skinIdForNextBattle;
  int m_bulletIdForNextBattle;
  int m_killCountForBattle = 0;
  int m_rankId;
};

}  // namespace gf
