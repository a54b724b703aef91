/*
 * Keeps the player's rank in step with their experience and offers the profile's few operations. A
 * change to TotalExp, whoever makes it, runs through a subscription that sets Rank, so code that
 * changes experience must not set the rank as well. The tournament and record objects are owned
 * here and must not be null, since the accessors and the debugging text dereference them.
 */
#include "profile/UserData.h"

#include <sstream>

#include "core/Log.h"
#include "core/Saturating.h"

namespace gf {

UserData::UserData(std::string name, int totalExp, std::vector<int> skinIDs, std::vector<int> bulletIDs,
                   int selectedSkinId, int selectedBulletId, bool muteSound, bool muteVibration,
                   std::unique_ptr<TournamentData> tournamentData, bool tutorialFirstView,
                   std::unique_ptr<GameRecordData> gameRecordData)
    : Name(std::move(name)),
      TotalExp(totalExp),
      SkinIDs(std::move(skinIDs)),
      BulletIDs(std::move(bulletIDs)),
      SelectedSkinId(selectedSkinId),
      SelectedBulletId(selectedBulletId),
      MuteSound(muteSound),
      MuteVibration(muteVibration),
      TutorialFirstView(tutorialFirstView),
      m_tournamentData(std::move(tournamentData)),
      m_gameRecordData(std::move(gameRecordData)) {
  // The callback holds `this`, which stays valid because the profile can't be copied or moved. The
  // subscription goes into m_subscriptions, the last member declared and so the first destroyed,
  // before the fields the callback uses.
  TotalExp.AsObservable().DistinctUntilChanged().Subscribe([this](int exp) {
    Rank.SetValue(RankData::GetByTotalExp(exp));
  }).AddTo(m_subscriptions);
}

// Setting the value is enough to move the rank: 600 plus 80 gives 680, and the subscription then
// sets Silver 1.
void UserData::AddExp(int amount) { TotalExp.SetValue(SaturatingAdd(TotalExp.Value(), amount)); }

bool UserData::HasSkin(int) const { return true; }

void UserData::GetSkin(int id) {
  if (HasSkin(id)) return;
  SkinIDs.Add(id);
  OnSkinGot.OnNext(id);
}

void UserData::UsedSkinAndBullet() { LogInfo("UsedSkinAndBullet()"); }

std::string UserData::ToString() const {
  // Puts a comma before each ID but the first, so an empty collection gives empty text.
  auto list = [](const ReactiveCollection<int>& ids) {
    std::ostringstream out;
    for (int i = 0; i < ids.Count(); ++i) out << (i ? "," : "") << ids[i];
    return out.str();
  };
  auto flag = [](bool b) { return b ? "True" : "False"; };
  std::ostringstream out;
  out << "Name:" << Name.Value() << "\nTotalExp:" << TotalExp.Value() << "\nRank:" << Rank.Value().ToString()
      << "\nSkinIDs:" << list(SkinIDs) << "\nBulletIDs:" << list(BulletIDs)
      << "\nSelectedSkinId:" << SelectedSkinId.Value() << "\nSelectedBulletId:" << SelectedBulletId.Value()
      << "\nMuteSound:" << flag(MuteSound.Value()) << "\nMuteVibration:" << flag(MuteVibration.Value())
      << "\nTournamentData:\n" << m_tournamentData->ToString()
      << "\nTutorialFirstView:" << flag(TutorialFirstView.Value())
      << "\nRankListFirstView:" << flag(RankListFirstView.Value()) << "\nGameRecordData:\n"
      << m_gameRecordData->ToString() << "m_playerId:" << m_playerId
      << "\nm_killCountForBattle:" << m_killCountForBattle << "\nm_loseCountForBattle:" << m_loseCountForBattle;
  return out.str();
}

}  // namespace gf
