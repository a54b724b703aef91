#include "storage/UserDataManager.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>

#include "core/Log.h"
#include "profile/SkinData.h"
#include "profile/UserTempData.h"
#include "storage/PersistentUserData.h"

namespace gf::UserDataManager {
namespace {

struct Loaded {
  UserSaveDataStruct saveData;
  std::unique_ptr<UserData> userData;
  CompositeSubscription subscriptions;
  // While the subscriptions are made each one reports its current value: one write follows instead.
  bool subscribing = false;
  // The file on disk could not be kept aside: it is never replaced this run.
  bool inMemoryOnly = false;
};
std::unique_ptr<Loaded> s_loaded;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void Save() {
  if (s_loaded->subscribing || s_loaded->inMemoryOnly) return;
  PersistentUserData::SaveUserData(s_loaded->saveData);
}

TournamentSaveDataStruct TournamentPart(const TournamentData& tournament) {
  return {tournament.LastRound(), tournament.IsLosed(), tournament.LastEndTime()};
}

GameRecordSaveDataStruct RecordPart(const GameRecordData& record) {
  GameRecordSaveDataStruct part{record.PlayCount(), record.WinCount(), record.LoseCount(), record.KillCount(), {}};
  for (const auto& round : record.GameRecordRoundDatas())
    part.gameRecordRoundSaveData.push_back({round.IsWin, round.KillCount});
  return part;
}

std::unique_ptr<TournamentData> MakeTournament(const TournamentSaveDataStruct& saved) {
  return std::make_unique<TournamentData>(saved.lastRound, saved.isLost, saved.lastEndTime);
}

std::unique_ptr<GameRecordData> MakeRecord(const GameRecordSaveDataStruct& saved) {
  std::vector<GameRecordRoundData> rounds;
  for (const auto& round : saved.gameRecordRoundSaveData) rounds.push_back({round.isWin, round.killCount});
  return std::make_unique<GameRecordData>(saved.playCount, saved.winCount, saved.loseCount, saved.killCount,
                                          std::move(rounds));
}

// A list the catalogue filter emptied (a foreign or hand-edited file) would leave nothing to select.
void FallBackWhenEmpty(std::vector<int>& ids, const std::vector<int>& defaults, const char* what) {
  if (!ids.empty()) return;
  LogWarning("[UserDataManager] No owned ", what, " in the save file? Using the default list.");
  ids = defaults;
}

void Subscribe(UserData& user) {
  auto& subs = s_loaded->subscriptions;
  auto& save = s_loaded->saveData;

  // 1, 2: name and experience.
  user.Name.AsObservable().DistinctUntilChanged().Subscribe([&save](const std::string& name) {
    save.name = name;
    Save();
  }).AddTo(subs);
  user.TotalExp.AsObservable().DistinctUntilChanged().Subscribe([&save](int exp) {
    save.totalExp = exp;
    Save();
  }).AddTo(subs);

  // 3, 4: owned lists, on later changes only.
  user.SkinIDs.ObserveCountChanged().AsUnit().Merge(user.SkinIDs.ObserveReplace().AsUnit()).Subscribe(
      [&save, &user](Unit) {
        save.skinIDs = user.SkinIDs.Items();
        Save();
      }).AddTo(subs);
  user.BulletIDs.ObserveCountChanged().AsUnit().Merge(user.BulletIDs.ObserveReplace().AsUnit()).Subscribe(
      [&save, &user](Unit) {
        save.bulletIDs = user.BulletIDs.Items();
        Save();
      }).AddTo(subs);

  // 5: ranks left behind go to the rank-up queue; then the rank missions.
  user.Rank.AsObservable().DistinctUntilChanged().Pairwise().Subscribe([&user](const Pair<RankData>& ranks) {
    for (int id = ranks.previous.ID; id < ranks.current.ID; ++id)
      UserTempDataManager::AddRankData(RankData::GetById(id));
    SkinData::GetSkinByRank(user);
  }).AddTo(subs);

  // 6 … 9: selections and settings, each with its change log.
  user.SelectedSkinId.AsObservable().DistinctUntilChanged().Subscribe([&save](int id) {
    save.selectedSkinID = id;
    Save();
    LogInfo("SelectedSkinId.Change!! :", id);
  }).AddTo(subs);
  user.SelectedBulletId.AsObservable().DistinctUntilChanged().Subscribe([&save](int id) {
    save.selectedBulletID = id;
    Save();
    LogInfo("SelectedBulletId.Change!! :", id);
  }).AddTo(subs);
  user.MuteSound.AsObservable().DistinctUntilChanged().Subscribe([&save](bool muted) {
    save.muteSound = muted;
    Save();
    LogInfo("MuteSound.Change!! :", TrueFalse(muted));
  }).AddTo(subs);
  user.MuteVibration.AsObservable().DistinctUntilChanged().Subscribe([&save](bool muted) {
    save.muteVibration = muted;
    Save();
    LogInfo("MuteVibration.Change!! :", TrueFalse(muted));
  }).AddTo(subs);

  // 10: the tournament, when its status changes (not on the per-second countdown).
  user.GetTournamentData().CurrentStatus.AsObservable().DistinctUntilChanged().Subscribe(
      [&save, &user](const TournamentData::Status&) {
        save.tournamentData = TournamentPart(user.GetTournamentData());
        Save();
      }).AddTo(subs);

  // 11: the tutorial flag.
  user.TutorialFirstView.AsObservable().DistinctUntilChanged().Subscribe([&save](bool firstView) {
    save.tutorialFirstView = firstView;
    Save();
    LogInfo("TutorialFirstView.Change!! :", TrueFalse(firstView));
  }).AddTo(subs);

  // 12: every finished match appended to the play record, whichever list it holds.
  user.GetGameRecordData().ObserveRoundAdded().Subscribe(
      [&save, &user](const CollectionAddEvent<GameRecordRoundData>&) {
        save.gameRecordData = RecordPart(user.GetGameRecordData());
        Save();
      }).AddTo(subs);
}

void Load() {
  s_loaded = std::make_unique<Loaded>();
  PersistentUserData::LoadResult loaded = PersistentUserData::Load();
  std::optional<UserSaveDataStruct> record = std::move(loaded.record);
  if (!record) record = GetDefaultUserSaveData();
  s_loaded->inMemoryOnly = loaded.outcome == PersistentUserData::LoadOutcome::NotKept;
  FallBackWhenEmpty(record->skinIDs, s_default_SkinIDs, "skins");
  FallBackWhenEmpty(record->bulletIDs, s_default_BulletIDs, "bullets");
  s_loaded->saveData = *record;

  const UserSaveDataStruct& r = s_loaded->saveData;
  s_loaded->userData = std::make_unique<UserData>(
      r.name, r.totalExp, r.skinIDs, r.bulletIDs, ClampId(r.skinIDs, r.selectedSkinID),
      ClampId(r.bulletIDs, r.selectedBulletID), r.muteSound, r.muteVibration, MakeTournament(r.tournamentData),
      r.tutorialFirstView, MakeRecord(r.gameRecordData));
  s_loaded->subscribing = true;
  Subscribe(*s_loaded->userData);
  s_loaded->subscribing = false;
  // One write of what the subscriptions reported: a new profile, or a loaded one with its values clamped.
  Save();
}

// Makes `list` exactly `defaults`: drops what does not belong, then appends what is missing, in order.
void ResetList(ReactiveCollection<int>& list, const std::vector<int>& defaults, ReactiveProperty<int>& selected) {
  for (int i = list.Count() - 1; i >= 0; --i)
    if (std::find(defaults.begin(), defaults.end(), list[i]) == defaults.end()) list.RemoveAt(i);
  for (int id : defaults)
    if (!list.Contains(id)) list.Add(id);
  if (!list.Contains(selected.Value())) selected.SetValue(list[0]);
}

}  // namespace

UserData& GetUserData() {
  if (!s_loaded) Load();
  assert(s_loaded->userData && "UserDataManager::GetUserData called while the profile loads (from a log listener?)");
  return *s_loaded->userData;
}

const UserSaveDataStruct& GetSaveData() {
  GetUserData();
  return s_loaded->saveData;
}

bool IsInMemoryOnly() {
  GetUserData();
  return s_loaded->inMemoryOnly;
}

void GetSkin(int id) { GetUserData().GetSkin(id); }

void GetBullet(int id) {
  UserData& user = GetUserData();
  if (!user.HasBullet(id)) user.BulletIDs.Add(id);
}

void ResetExp() { GetUserData().TotalExp.SetValue(0); }

void DeleteSaveData() {
  UserData& user = GetUserData();

  // 1: defaults to the file, and back.
  UserSaveDataStruct defaults = GetDefaultUserSaveData();
  const std::vector<uint8_t> bytes = PersistentUserData::BuildBuffer(defaults);
  if (auto readBack = PersistentUserData::ReadBuffer(bytes)) defaults = *readBack;
  s_loaded->saveData = defaults;
  Save();

  // 2: the profile's values, each saved on its way.
  user.Name.SetValue(defaults.name);
  user.TotalExp.SetValue(defaults.totalExp);
  ResetList(user.SkinIDs, s_default_SkinIDs, user.SelectedSkinId);
  ResetList(user.BulletIDs, s_default_BulletIDs, user.SelectedBulletId);
  user.MuteSound.SetValue(defaults.muteSound);
  user.MuteVibration.SetValue(defaults.muteVibration);

  // 3: tournament and play record from fresh instances.
  user.GetTournamentData().LoadFrom(*MakeTournament(defaults.tournamentData));
  user.GetGameRecordData().LoadFrom(*MakeRecord(defaults.gameRecordData));

  // 4: the flags.
  user.TutorialFirstView.SetValue(defaults.tutorialFirstView);
  user.RankListFirstView.SetValue(true);
}

UserSaveDataStruct GetDefaultUserSaveData() { return UserSaveDataStruct(s_default_SkinIDs, s_default_BulletIDs); }

int ClampId(const std::vector<int>& ids, int id) {
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return id;
  return ids.empty() ? 0 : ids.front();
}

void UnloadForTests() { s_loaded.reset(); }

}  // namespace gf::UserDataManager
