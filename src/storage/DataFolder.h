#pragma once
// The persistent data folder that holds the save file.
//
// The installed platform's data folder (desktop: $XDG_DATA_HOME/gridfire, else ~/.local/share/gridfire).
// Programs that touch the profile accept `--data-dir DIR` and pass DIR to SetPersistentDataPath before
// anything reads the profile; they refuse an empty DIR, which would mean the real profile.
#include <optional>
#include <string>

namespace gf::DataFolder {

// The folder path, without a trailing separator, created when missing (a failure to create it is
// logged; the save then fails and reports its own error).
std::string PersistentDataPath();
// Uses `folder` instead of the platform's folder; an empty string restores the platform's.
void SetPersistentDataPath(const std::string& folder);

// The value of `--data-dir DIR` (or `--data-dir=DIR`, also empty) among the program's arguments, if given.
std::optional<std::string> FindDataDirArgument(int argc, const char* const* argv);

}  // namespace gf::DataFolder
