/*
 * Checks the profile against the real file on disk, from loading through changes to saving. A test
 * first prepares the data folder, left empty or filled with SaveUserData, then calls GetUserData,
 * which loads the profile and keeps it until UnloadForTests. Changes go in through the UserData
 * values, and the result is read back by FileRecord as stored or by ReadBuffer, which drops ids
 * outside the catalogue. The last two tests call the save and load functions directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Log.h"
#include "profile/UserTempData.h"
#include "StorageTestUtil.h"
#include "engine/PlatformTestUtil.h"
#include "storage/UserSaveData_generated.h"

namespace gf {
namespace {

namespace fb = PersistentStorage;
using namespace PersistentUserData;

class ProfileManagerTest : public ::testing::Test {
 protected:
  // The record in the file, unfiltered.
  UserSaveDataStruct FileRecord() {
    const auto bytes = m_folder.Saved();
    EXPECT_GE(bytes.size(), 8u);
    // root points into bytes, so each value is copied into r before bytes is freed. A stored {1,
    // 16} comes back whole, where ReadBuffer would give {1}.
    const auto* root = fb::GetUserSaveData(bytes.data());
    UserSaveDataStruct r;
    r.name = root->Name()->str();
    r.totalExp = root->TotalExp();
    r.skinIDs.assign(root->SkinIDs()->begin(), root->SkinIDs()->end());
    r.bulletIDs.assign(root->BulletIDs()->begin(), root->BulletIDs()->end());
    r.selectedSkinID = root->SelectedSkinID();
    r.selectedBulletID = root->SelectedBulletID();
    r.tutorialFirstView = root->TutorialFirstView() == 1;
    r.tournamentData.lastRound = root->TournamentData()->TournamentLastRound();
    r.tournamentData.isLost = root->TournamentData()->TournamentIsLost() == 1;
    r.gameRecordData.playCount = root->GameRecord()->PlayCount();
    // Only the number of rounds is carried over; the entries stay at their defaults, so compare
    // sizes, not contents.
    r.gameRecordData.gameRecordRoundSaveData.resize(root->GameRecord()->RoundData()->size());
    return r;
  }
  std::deque<RankData>& RankUps() { return UserTempDataManager::GetUserTempData().rankUpQueue; }

  test::TempDataFolder m_folder;
};

TEST_F(ProfileManagerTest, FirstStartWritesTheDefaultProfile) {
  ASSERT_FALSE(std::filesystem::exists(m_folder.File()));
  UserData& user = UserDataManager::GetUserData();
  EXPECT_EQ(user.Rank.Value().ID, 1);
  const auto bytes = m_folder.Saved();
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "BACK");
  const auto file = FileRecord();
  EXPECT_EQ(file.name, "Player");
  EXPECT_EQ(file.totalExp, 0);
  EXPECT_EQ(file.skinIDs, (std::vector<int>{1, 16}));
  EXPECT_EQ(file.bulletIDs, (std::vector<int>{1}));
  EXPECT_EQ(file.selectedSkinID, 1);
  EXPECT_EQ(file.selectedBulletID, 1);
  EXPECT_TRUE(file.tutorialFirstView);
  EXPECT_EQ(user.SkinIDs.Items(), (std::vector<int>{1, 16}));
  EXPECT_FALSE(std::filesystem::exists(m_folder.File() + ".tmp"));
}

// The first start writes the default list {1, 16}, but loading drops 16 again, leaving {1}. The
// file shows {1} too, so the load saves its corrected record.
TEST_F(ProfileManagerTest, SecondStartDropsSkin16AndRewritesTheFile) {
  UserDataManager::GetUserData();
  // Without this the next GetUserData would return the profile still in memory and the file would
  // not be read.
  UserDataManager::UnloadForTests();
  UserData& user = UserDataManager::GetUserData();
  EXPECT_EQ(user.SkinIDs.Items(), (std::vector<int>{1}));
  EXPECT_EQ(FileRecord().skinIDs, (std::vector<int>{1}));
  EXPECT_TRUE(user.RankListFirstView.Value());
}

// Skin 9 is not in {1, 3} and bullet 4 is not in the default {1}, so both selections become the
// first entry of their list, 1.
TEST_F(ProfileManagerTest, SelectionThatIsNotOwnedFallsBackToTheFirstOwned) {
  UserSaveDataStruct saved = UserDataManager::GetDefaultUserSaveData();
  saved.skinIDs = {1, 3};
  saved.selectedSkinID = 9;
  saved.selectedBulletID = 4;
  ASSERT_TRUE(SaveUserData(saved));
  LogCapture log;
  UserData& user = UserDataManager::GetUserData();
  EXPECT_EQ(user.SelectedSkinId.Value(), 1);
  EXPECT_EQ(user.SelectedBulletId.Value(), 1);
  EXPECT_EQ(FileRecord().selectedSkinID, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "SelectedSkinId.Change!! :1"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "MuteSound.Change!! :False"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "TutorialFirstView.Change!! :True"));
}

// Filtering takes 16 and 40 from the skins and 7 from the bullets, which empties both lists. The
// default lists then replace them unfiltered, so 16 is back, and the selected 40, not in {1, 16},
// becomes 1.
TEST_F(ProfileManagerTest, OwnedListsEmptiedByTheCatalogueFallBackToTheDefaults) {
  UserSaveDataStruct saved = UserDataManager::GetDefaultUserSaveData();
  saved.skinIDs = {16, 40};
  saved.bulletIDs = {7};
  saved.selectedSkinID = 40;
  ASSERT_TRUE(SaveUserData(saved));
  LogCapture log;
  UserData& user = UserDataManager::GetUserData();
  EXPECT_EQ(user.SkinIDs.Items(), (std::vector<int>{1, 16}));
  EXPECT_EQ(user.BulletIDs.Items(), (std::vector<int>{1}));
  EXPECT_EQ(user.SelectedSkinId.Value(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No owned skins"));
  EXPECT_EQ(FileRecord().skinIDs, (std::vector<int>{1, 16}));
}

// The queue takes the ranks passed through, not the one reached: 200 exp leads from rank 1 to rank
// 3 and queues 1 and 2, while 21000 + 3000 leads from 30 to 32 and queues 30 and 31.
TEST_F(ProfileManagerTest, ClimbQueuesEveryRankLeftBehindAndSaves) {
  const struct {
    int from;
    int gain;
    std::vector<int> queued;
  } cases[] = {
      {0, 200, {1, 2}},            // Bronze 1 → Bronze 3
      {0, 700, {1, 2, 3, 4, 5}},   // → Silver 1
      {160, 0, {}},                // no change
      {21000, 3000, {30, 31}},     // Master 5 → Legend 2
  };
  for (const auto& c : cases) {
    // A new folder for each case unloads the profile and clears the queue. It also takes over the
    // data path from m_folder, so the file is read through folder below and not with FileRecord.
    test::TempDataFolder folder;
    UserSaveDataStruct saved = UserDataManager::GetDefaultUserSaveData();
    saved.totalExp = c.from;
    ASSERT_TRUE(SaveUserData(saved));
    UserData& user = UserDataManager::GetUserData();
    EXPECT_TRUE(RankUps().empty());  // loading queues nothing
    user.TotalExp.SetValue(user.TotalExp.Value() + c.gain);
    std::vector<int> queued;
    for (const auto& rank : RankUps()) queued.push_back(rank.ID);
    EXPECT_EQ(queued, c.queued) << c.from << "+" << c.gain;
    EXPECT_EQ(ReadBuffer(folder.Saved())->totalExp, c.from + c.gain);
  }
}

TEST_F(ProfileManagerTest, ResetExpDropsToBronzeOneWithoutQueueing) {
  UserData& user = UserDataManager::GetUserData();
  user.TotalExp.SetValue(2600);  // Gold 2
  // The climb to Gold 2 has queued ranks of its own; they must go first, or the check after the
  // reset would find them.
  RankUps().clear();
  UserDataManager::ResetExp();
  EXPECT_EQ(user.Rank.Value().ID, 1);
  EXPECT_TRUE(RankUps().empty());
  EXPECT_EQ(FileRecord().totalExp, 0);
}

TEST_F(ProfileManagerTest, UnchangedValuesWriteNothing) {
  UserData& user = UserDataManager::GetUserData();
  // With the file gone, any save would create it again, so its absence after the three calls
  // proves that none of them wrote.
  std::filesystem::remove(m_folder.File());
  user.Name.SetValue("Player");
  user.MuteSound.SetValue(false);
  user.TotalExp.SetValue(0);
  EXPECT_FALSE(std::filesystem::exists(m_folder.File()));
  user.Name.SetValue("Ada");
  EXPECT_EQ(FileRecord().name, "Ada");
}

TEST_F(ProfileManagerTest, ListsTournamentAndRecordChangesAreSaved) {
  UserData& user = UserDataManager::GetUserData();
  UserDataManager::GetBullet(2);
  UserDataManager::GetBullet(2);
  EXPECT_EQ(FileRecord().bulletIDs, (std::vector<int>{1, 2}));
  user.SkinIDs.Set(0, 5);
  EXPECT_EQ(FileRecord().skinIDs, (std::vector<int>{5, 16}));

  // The loss is stored as soon as play starts and withdrawn by EndPlay(true), so a game that stops
  // in between leaves a lost tournament on disk.
  user.GetTournamentData().StartPlay();
  EXPECT_TRUE(FileRecord().tournamentData.isLost);
  user.GetTournamentData().EndPlay(true);
  EXPECT_FALSE(FileRecord().tournamentData.isLost);
  EXPECT_EQ(FileRecord().tournamentData.lastRound, 1);

  user.GetGameRecordData().SetResultData(true, 2);
  EXPECT_EQ(FileRecord().gameRecordData.playCount, 1);
  EXPECT_EQ(FileRecord().gameRecordData.gameRecordRoundSaveData.size(), 1u);
}

TEST_F(ProfileManagerTest, DeleteSaveDataRestoresDefaultsInProfileAndFile) {
  UserData& user = UserDataManager::GetUserData();
  UserDataManager::UnloadForTests();
  // Loading again makes the skins {1}, so the {1, 16} expected after the delete has to come from
  // the defaults and can't be left over.
  UserData& loaded = UserDataManager::GetUserData();  // skins {1} after the reload
  (void)user;
  loaded.Name.SetValue("Ada");
  loaded.TotalExp.SetValue(5000);
  loaded.SkinIDs.Add(4);
  loaded.SelectSkin(4);
  UserDataManager::GetBullet(3);
  loaded.SelectedBulletId.SetValue(3);
  loaded.MuteSound.SetValue(true);
  loaded.TutorialFirstView.SetValue(false);
  loaded.RankListFirstView.SetValue(false);
  loaded.GetGameRecordData().SetResultData(false, 1);
  loaded.GetTournamentData().StartPlay();

  UserDataManager::DeleteSaveData();
  EXPECT_EQ(loaded.Name.Value(), "Player");
  EXPECT_EQ(loaded.Rank.Value().ID, 1);
  EXPECT_EQ(loaded.SkinIDs.Items(), (std::vector<int>{1, 16}));
  EXPECT_EQ(loaded.SelectedSkinId.Value(), 1);
  EXPECT_EQ(loaded.BulletIDs.Items(), (std::vector<int>{1}));
  EXPECT_EQ(loaded.SelectedBulletId.Value(), 1);
  EXPECT_FALSE(loaded.MuteSound.Value());
  EXPECT_TRUE(loaded.TutorialFirstView.Value());
  EXPECT_TRUE(loaded.RankListFirstView.Value());
  EXPECT_EQ(loaded.GetGameRecordData().PlayCount(), 0);
  EXPECT_EQ(loaded.GetGameRecordData().GameRecordRoundDatas().Count(), 0);
  EXPECT_EQ(loaded.GetTournamentData().LastEndTime(), std::nullopt);
  EXPECT_EQ(m_folder.Saved(), BuildBuffer(UserDataManager::GetDefaultUserSaveData()));

  loaded.GetGameRecordData().SetResultData(true, 1);  // the new list is still watched
  EXPECT_EQ(FileRecord().gameRecordData.playCount, 1);
}

TEST_F(ProfileManagerTest, WriteIntoAnUnwritableFolderLogsKeepsTheProfileAndRetriesLater) {
  UserData& user = UserDataManager::GetUserData();
  const auto before = m_folder.Saved();

  // A data folder path that runs through a regular file cannot be created or written, even by root.
  const std::string blocked = m_folder.Path() + "/SavedData.dat/inner";
  DataFolder::SetPersistentDataPath(blocked);
  {
    LogCapture log;
    user.Name.SetValue("Ada");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveDataFlatBuffer] Couldn't write the save file"));
    EXPECT_EQ(user.Name.Value(), "Ada");
  }
  EXPECT_EQ(m_folder.Saved(), before);

  DataFolder::SetPersistentDataPath(m_folder.Path());
  // A save writes the full record, not just the changed value, so this one carries the name Ada as
  // well.
  user.TotalExp.SetValue(80);
  const auto after = ReadBuffer(m_folder.Saved());
  EXPECT_EQ(after->name, "Ada");  // the missed change went out with the next one
  EXPECT_EQ(after->totalExp, 80);
}

// The first save has to succeed so that there is an old file to protect; the rename is made to
// fail only after it. SavedData.dat then keeps its old bytes, and the single directory entry
// counted at the end is that file.
TEST(SaveStoreTest, ASaveWhoseRenameFailsReturnsFalseAndLeavesNoTemporaryFile) {
  test::RecordingFileSystem files;
  test::ScopedTempPlatform platform(files);
  test::TempDataFolder folder;
  const UserSaveDataStruct first = UserDataManager::GetDefaultUserSaveData();
  ASSERT_TRUE(SaveUserData(first));
  files.failStep = "rename";
  UserSaveDataStruct second = first;
  second.name = "Ada";
  LogCapture log;
  EXPECT_FALSE(SaveUserData(second));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveDataFlatBuffer] Couldn't write the save file: cannot rename"));
  EXPECT_EQ(folder.Saved(), BuildBuffer(first));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

// A missing file is the normal state of a first start and is not treated like an empty one, for
// which ReadBuffer logs the identifier message.
TEST(SaveStoreTest, NoFileGivesNothingAndNoMessage) {
  test::TempDataFolder folder;
  LogCapture log;
  EXPECT_FALSE(LoadUserData());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(SaveFilePath(), folder.Path() + "/SavedData.dat");
}

}  // namespace
}  // namespace gf
