/*
 * Gives a storage test a private data folder and a profile that is not loaded yet. The constructor
 * of TempDataFolder points the DataFolder path at a new directory and unloads the profile, so the
 * next GetUserData starts from there; the destructor undoes this and deletes the directory. Path,
 * profile and queues are shared by the whole process, so a nested folder takes them over from the
 * outer one.
 */
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "profile/UserTempData.h"
#include "storage/DataFolder.h"
#include "storage/PersistentUserData.h"
#include "storage/UserDataManager.h"

namespace gf::test {

// A fresh, empty data folder for one test; the profile is unloaded before and after.
class TempDataFolder {
 public:
  TempDataFolder() {
    static int s_counter = 0;
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one process: with id 4711, gridfire_storage_4711_0 and then
    // gridfire_storage_4711_1.
    m_path = std::filesystem::temp_directory_path() /
             ("gridfire_storage_" + std::to_string(::getpid()) + "_" + std::to_string(s_counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    DataFolder::SetPersistentDataPath(m_path.string());
    UserDataManager::UnloadForTests();
    ClearQueues();
  }
  ~TempDataFolder() {
    UserDataManager::UnloadForTests();
    ClearQueues();
    DataFolder::SetPersistentDataPath("");
    std::error_code ignored;
    // The owner's rights are restored first, since a locked folder could not be emptied. Errors
    // are ignored because a destructor must not throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  std::string File() const { return m_path.string() + "/SavedData.dat"; }
  std::string Path() const { return m_path.string(); }

  // A file that cannot be opened gives an empty vector, the same as an empty file.
  std::vector<uint8_t> ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<uint8_t> Saved() const { return ReadFile(File()); }
  void WriteSaved(const std::vector<uint8_t>& bytes) const {
    std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
  }

  // The files kept aside as "SavedData.dat.broken-<time>", sorted.
  std::vector<std::string> BrokenFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
      if (entry.path().filename().string().rfind("SavedData.dat.broken-", 0) == 0) found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  static void ClearQueues() {
    UserTempDataManager::GetUserTempData().rankUpQueue.clear();
    UserTempDataManager::GetUserTempData().skinIdsGot.clear();
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace gf::test
