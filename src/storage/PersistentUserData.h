#pragma once
// The only code that touches the save file: UserSaveDataStruct ↔ "<data folder>/SavedData.dat".
//
// A save never destroys the previous good file: the platform writes the bytes to a fresh temporary
// file beside it, flushes them and renames it over the old one. A load takes only a regular file of
// bounded size that carries the identifier, passes the FlatBuffers verifier and has a root table with
// fields; anything else is renamed aside as "SavedData.dat.broken-<UTC time>" before the caller may
// write a new profile, and a file that cannot be kept aside is reported so that it is never replaced.
// Values out of their range are clamped with a warning as the record is built.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/UserSaveDataStruct.h"

namespace gf::PersistentUserData {

constexpr const char* k_savedDataPath = "/SavedData.dat";
// A refused file is kept as the save file's path + this + the UTC time ("20261225T045647Z").
constexpr const char* k_brokenSuffix = ".broken-";
// Names longer than this many bytes are cut (at a character boundary) when loaded.
constexpr size_t k_maxNameBytes = 128;
constexpr const char* k_identifier = "BACK";
// Logged (developer log) for a file that is not a usable save file.
constexpr const char* k_identifierMessage =
    "[LoadDataFlatBuffer] identifier test failed. Are you sure this is the correct buffer?";

// The save file's path: the persistent data folder followed by "/SavedData.dat".
std::string SaveFilePath();

// Writes `data` as the save file. On failure logs an error with the reason, leaves any previous file
// as it was and returns false; the caller's next save tries again.
bool SaveUserData(const UserSaveDataStruct& data);

enum class LoadOutcome {
  Loaded,    // `record` holds the file's profile
  NoFile,    // nothing at the path
  KeptAside, // the file was not a usable save file and now sits at `keptAs`
  NotKept,   // not usable and could not be moved aside: it must not be overwritten this run
};
struct LoadResult {
  LoadOutcome outcome = LoadOutcome::NoFile;
  std::optional<UserSaveDataStruct> record;
  std::string reason;  // why the file was refused (and why it could not be kept)
  std::string keptAs;
};
// Loads the save file, moving an unusable one aside (see the banner). Logs what it refused and why.
LoadResult Load();
// The saved record; nothing when there is no file or it is not a usable save file (then moved aside).
std::optional<UserSaveDataStruct> LoadUserData();

// The file's bytes for `data`, in the writing order that fixes them (no catalogue filter).
std::vector<uint8_t> BuildBuffer(const UserSaveDataStruct& data);
// The record in `bytes`, catalogue-filtered and clamped; nothing (after the identifier message, and
// with the reason in `why`) when the buffer is shorter than 8 bytes, lacks the identifier, fails the
// verifier or has a root table without fields. Touches no file.
std::optional<UserSaveDataStruct> ReadBuffer(const std::vector<uint8_t>& bytes, std::string* why = nullptr);
// Brings every value of `data` into its range: counts and experience not negative, the tournament
// round 0 … 5, dates within years 1 … 9999, the name valid UTF-8 of at most k_maxNameBytes without
// control characters (IsControlCodePoint). Returns one line per value changed (empty: all were in range).
std::vector<std::string> ClampValues(UserSaveDataStruct& data);
// Whether `time` lies within years 1 … 9999, the range the file's date value and its text can hold.
bool IsStorableTime(UtcTime time);

// The stored 64-bit date value: 0 for none, else the UTC tick count since 0001-01-01 with bit 62 set.
int64_t ToDateValue(const std::optional<UtcTime>& time);
std::optional<UtcTime> FromDateValue(int64_t value);

}  // namespace gf::PersistentUserData
