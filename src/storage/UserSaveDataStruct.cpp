/*
 * Builds save records in two ways: one constructor takes default lists as given, the other filters
 * the ID lists against the skin and bullet catalogues.
 */
#include "storage/UserSaveDataStruct.h"

#include <algorithm>

#include "profile/BulletData.h"
#include "profile/SkinData.h"

namespace gf {
namespace {

// Keeps the order and any duplicates of `ids`; with no entry for 16, {1, 16} becomes {1}. The
// result may be empty.
template <typename Table>
std::vector<int> InCatalogue(const std::vector<int>& ids, const Table& table) {
  std::vector<int> kept;
  for (int id : ids)
    if (std::any_of(table.begin(), table.end(), [id](const auto& entry) { return entry.Id() == id; }))
      kept.push_back(id);
  return kept;
}

}  // namespace

// The selections read the members, as the parameters have been moved from by then. This needs the
// lists declared before the selected IDs in the struct.
UserSaveDataStruct::UserSaveDataStruct(std::vector<int> defaultSkins, std::vector<int> defaultBullets)
    : skinIDs(std::move(defaultSkins)),
      bulletIDs(std::move(defaultBullets)),
      selectedSkinID(skinIDs.empty() ? 0 : skinIDs.front()),
      selectedBulletID(bulletIDs.empty() ? 0 : bulletIDs.front()) {}

// Only the lists are filtered. A selected ID may therefore name an entry that was just dropped;
// UserDataManager passes it through ClampId when it builds the profile.
UserSaveDataStruct::UserSaveDataStruct(std::string name_, bool reserved1_, bool reserved2_, int totalExp_,
                                       std::vector<int> skinIDs_, std::vector<int> bulletIDs_, int selectedSkinID_,
                                       int selectedBulletID_, bool muteSound_, bool muteVibration_,
                                       TournamentSaveDataStruct tournamentData_, bool tutorialFirstView_,
                                       GameRecordSaveDataStruct gameRecordData_)
    : name(std::move(name_)),
      reserved1(reserved1_),
      reserved2(reserved2_),
      totalExp(totalExp_),
      skinIDs(InCatalogue(skinIDs_, SkinData::Table())),
      bulletIDs(InCatalogue(bulletIDs_, BulletData::Table())),
      selectedSkinID(selectedSkinID_),
      selectedBulletID(selectedBulletID_),
      muteSound(muteSound_),
      muteVibration(muteVibration_),
      tournamentData(std::move(tournamentData_)),
      tutorialFirstView(tutorialFirstView_),
      gameRecordData(std::move(gameRecordData_)) {}

}  // namespace gf
