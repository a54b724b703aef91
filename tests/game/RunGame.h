#pragma once
// What the display tests share: the environment CTest hands them and running the built game.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace gf::test {

// The variable's value, or `fallback` when it is not set.
inline std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

// Runs `cmd` in the shell and returns its stdout and stderr together; `status` is pclose's.
inline std::string RunCommand(const std::string& cmd, int& status) {
  std::string out;
  FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  status = pclose(pipe);
  return out;
}

// A saved profile's record for `gridfire-save encode`: a player with `totalExp` (12400 is
// Platinum 5, twelve participants a match; 0 is Bronze 1, four), the dog, the tutorial seen.
inline std::string ProfileJson(int totalExp, bool muteSound = false,
                               const std::string& tournament = R"({"lastRound":0,"isLost":false,"lastEndTime":null})") {
  return R"({"name":"Player","totalExp":)" + std::to_string(totalExp) +
         R"(,"skinIDs":[1],"bulletIDs":[1],"selectedSkinID":1,"selectedBulletID":1,"muteSound":)" +
         (muteSound ? "true" : "false") + R"(,"muteVibration":false,"tournamentData":)" + tournament +
         R"(,"tutorialFirstView":false,"gameRecordData":{"playCount":0,"winCount":0,"loseCount":0,"killCount":0,"rounds":[]}})";
}

// Encodes `json` as the save file of data folder `folder`; the tool's output, its status in `status`.
inline std::string WriteSave(const std::filesystem::path& folder, const std::string& json, int& status) {
  return RunCommand(Env("GRIDFIRE_BIN_DIR", ".") + "/gridfire-save encode '" + json + "' " + (folder / "SavedData.dat").string(),
                    status);
}

}  // namespace gf::test
