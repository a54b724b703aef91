// libFuzzer target: any bytes as the save file of a starting game. The whole profile load runs on
// them (read, verify, clamp, build the profile with its rank, tournament and record, write it back);
// it must never crash, overflow or read out of bounds. The file layer is in memory, so nothing
// touches the disk. Build as CMakeLists.txt says.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "storage/UserDataManager.h"

namespace {

// Serves the fuzzer's bytes as the save file; every write succeeds and is forgotten.
class InputFiles final : public gf::FileSystem {
 public:
  std::vector<uint8_t> input;

  gf::FileResult CreateUnique(const std::string& folder, const std::string& prefix, int& handle,
                              std::string& path) override {
    handle = 3;
    path = folder + "/" + prefix + "x";
    return {};
  }
  gf::FileResult Write(int, std::span<const uint8_t>) override { return {}; }
  gf::FileResult Flush(int) override { return {}; }
  gf::FileResult Close(int) override { return {}; }
  gf::FileResult Rename(const std::string&, const std::string&) override { return {}; }
  gf::FileResult RenameNoReplace(const std::string&, const std::string&) override { return {}; }
  gf::FileResult Remove(const std::string&) override { return {}; }
  gf::FileResult SyncFolder(const std::string&) override { return {}; }
  gf::FileRead ReadWhole(const std::string&, size_t maxBytes) override {
    gf::FileRead read;
    if (input.size() > maxBytes) {
      read.status = gf::ReadStatus::TooLarge;
      return read;
    }
    read.status = gf::ReadStatus::Ok;
    read.bytes = input;
    return read;
  }
  gf::FileRead ReadEnd(const std::string& path, size_t maxBytes) override { return ReadWhole(path, maxBytes); }
  gf::FileResult Append(const std::string&, std::span<const uint8_t>, size_t) override { return {}; }
  gf::FileResult Restrict(const std::string&) override { return {}; }
  bool Exists(const std::string&) override { return true; }
  gf::FileResult CreateFolder(const std::string&) override { return {}; }
  gf::FileResult LockFolder(const std::string&, int& handle) override {
    handle = 4;
    return {};
  }
  void Unlock(int) override {}
  std::vector<std::string> ListFiles(const std::string&) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFiles s_files;
  static gf::HeadlessPlatform s_platform("/fuzz", s_files);
  static const bool s_ready = [] {
    gf::SetMinLogLevel(gf::LogLevel::Error);
    gf::Platform::Install(&s_platform);
    return true;
  }();
  (void)s_ready;
  s_files.input.assign(data, data + size);
  gf::UserData& user = gf::UserDataManager::GetUserData();
  (void)user.Rank.Value();
  (void)user.GetTournamentData().CurrentStatus.Value();
  gf::UserDataManager::UnloadForTests();
  return 0;
}
