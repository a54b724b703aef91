#pragma once
// The local player's profile. Screens change it only through its reactive fields and the operations
// below; the profile manager turns every change of a saved value into a saved file.
#include <memory>
#include <string>
#include <vector>

#include "core/Reactive.h"
#include "profile/GameRecordData.h"
#include "profile/IUserInfo.h"
#include "profile/RankData.h"
#include "profile/TournamentData.h"

namespace gf {

class UserData : public IUserInfo {
 public:
  static constexpr const char* k_defaultUserName = "Player";

  // Only the profile manager creates it. Rank follows totalExp from the start.
  UserData(std::string name, int totalExp, std::vector<int> skinIDs, std::vector<int> bulletIDs,
           int selectedSkinId, int selectedBulletId, bool muteSound, bool muteVibration,
           std::unique_ptr<TournamentData> tournamentData, bool tutorialFirstView,
           std::unique_ptr<GameRecordData> gameRecordData);
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  ReactiveProperty<std::string> Name;
  ReactiveProperty<int> TotalExp;
  // Always RankData::GetByTotalExp(TotalExp); set by the profile itself.
  ReactiveProperty<RankData> Rank;
  ReactiveCollection<int> SkinIDs;    // owned skins, in order of obtaining
  // A skin given to the player (a reward), once per grant; what the new-skin banner announces.
  // Equipping records a skin in SkinIDs without it: the player always had that one.
  Subject<int> OnSkinGot;
  ReactiveCollection<int> BulletIDs;  // owned bullets
  ReactiveProperty<int> SelectedSkinId;
  ReactiveProperty<int> SelectedBulletId;
  ReactiveProperty<bool> MuteSound;
  ReactiveProperty<bool> MuteVibration;
  // The tutorial is still to be shown at the next match start (saved).
  ReactiveProperty<bool> TutorialFirstView;
  // The rank list is still to be shown at the next match start of this run (never saved).
  ReactiveProperty<bool> RankListFirstView{true};

  TournamentData& GetTournamentData() { return *m_tournamentData; }
  const TournamentData& GetTournamentData() const { return *m_tournamentData; }
  GameRecordData& GetGameRecordData() { return *m_gameRecordData; }
  const GameRecordData& GetGameRecordData() const { return *m_gameRecordData; }

  // Every skin counts as owned, whatever SkinIDs holds, so every catalogue skin is selectable.
  bool HasSkin(int id) const;
  // Appends id to SkinIDs and publishes it on OnSkinGot unless HasSkin(id) (so, as things stand,
  // never).
  void GetSkin(int id);
  void SelectSkin(int id) { SelectedSkinId.SetValue(id); }
  // What the screens equip with: SelectSkin, after recording the skin in SkinIDs. Every skin counts
  // as owned, but loading keeps a selection only when SkinIDs holds it, so an unrecorded choice
  // would fall back to the first skin at the next start.
  void EquipSkin(int id) {
    if (!SkinIDs.Contains(id)) SkinIDs.Add(id);
    SelectSkin(id);
  }
  bool HasBullet(int id) const { return BulletIDs.Contains(id); }
  // Adds `amount` to TotalExp, stopping at the int range's ends (the save keeps 32 bits; a wrapped
  // total would load as a negative one and drop the player to Bronze 1).
  void AddExp(int amount);

  // Matches lost in this run (never saved).
  int GetLoseCountForBattle() const { return m_loseCountForBattle; }
  void SetLoseCountForBattle(int count) { m_loseCountForBattle = count; }

  // IUserInfo
  int GetPlayerId() const override { return m_playerId; }
  void SetPlayerId(int playerId) override { m_playerId = playerId; }
  std::string GetName() const override { return Name.Value(); }
  int GetSkinIdForNextBattle() const override { return SelectedSkinId.Value(); }
  int GetBulletIdForNextBattle() const override { return SelectedBulletId.Value(); }
  int GetKillCountForBattle() const override { return m_killCountForBattle; }
  void SetKillCountForBattle(int killCount) override { m_killCountForBattle = killCount; }
  int GetRankId() const override { return Rank.Value().ID; }
  RankData GetRank() const override { return Rank.Value(); }
  // Writes "UsedSkinAndBullet()" to the developer log.
  void UsedSkinAndBullet() override;

  // Multi-line debugging text of every field.
  std::string ToString() const;

 private:
  std::unique_ptr<TournamentData> m_tournamentData;
  std::unique_ptr<GameRecordData> m_gameRecordData;
  int m_playerId = 0;
  int m_killCountForBattle = 0;
  int m_loseCountForBattle = 0;
  CompositeSubscription m_subscriptions;
};

}  // namespace gf
