#pragma once
// Owner of the run's one local-player profile. The first GetUserData() loads the save file (or writes
// a default profile); from then on every change of a saved value, whoever makes it, rewrites the whole
// file before the change returns. A rank change also queues the ranks passed for the rank-up popup
// and checks the rank missions.
#include <vector>

#include "profile/UserData.h"
#include "storage/UserSaveDataStruct.h"

namespace gf::UserDataManager {

// Skins and bullets of a new profile. Skin 16 has no catalogue entry: the first files carry it, the
// first load drops it.
inline const std::vector<int> s_default_SkinIDs = {1, 16};
inline const std::vector<int> s_default_BulletIDs = {1};

// The profile; the first call loads it. Main thread only.
UserData& GetUserData();
// The in-memory mirror of the save file (loads the profile first).
const UserSaveDataStruct& GetSaveData();

// Whether this run's profile lives in memory only: the save file was unusable and could not be moved
// aside, so it is never written over (loads the profile first).
bool IsInMemoryOnly();

// Gives skin `id` unless the profile has it (every skin counts as owned, so nothing happens).
void GetSkin(int id);
// Appends bullet `id` unless the profile owns it.
void GetBullet(int id);
// Experience back to 0; rank and file follow.
void ResetExp();
// Profile and file back to the defaults (the run's announcement queues stay).
void DeleteSaveData();

// The record of a new profile.
UserSaveDataStruct GetDefaultUserSaveData();
// `id` when `ids` holds it, else the first of `ids` (0 for an empty list).
int ClampId(const std::vector<int>& ids, int id);

// Forgets the profile and its subscriptions so that the next GetUserData loads again. Tests only:
// anything still holding the old profile must be gone.
void UnloadForTests();

}  // namespace gf::UserDataManager
