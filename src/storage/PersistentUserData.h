#pragma once
// The only code that touches the save file: UserSaveDataStruct ↔ "<data folder>/SavedData.dat".
//
// A save never destroys the previous good file: the bytes go to a temporary file in the same folder,
// are flushed to disk, then renamed over the old one. A load checks the buffer with the FlatBuffers
// verifier; a damaged file is kept as "SavedData.dat.broken" before it is treated like a foreign one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/UserSaveDataStruct.h"

namespace gf::PersistentUserData {

constexpr const char* k_savedDataPath = "/SavedData.dat";
constexpr const char* k_brokenSuffix = ".broken";
constexpr const char* k_identifier = "BACK";
// Logged (developer log) for a file that is not a usable save file.
constexpr const char* k_identifierMessage =
    "[LoadDataFlatBuffer] identifier test failed. Are you sure this is the correct buffer?";

// The save file's path: the persistent data folder followed by "/SavedData.dat".
std::string SaveFilePath();

// Writes `data` as the save file. On failure logs an error with the reason, leaves any previous file
// as it was and returns false; the caller's next save tries again.
bool SaveUserData(const UserSaveDataStruct& data);
// The saved record; nothing when there is no file or it is not a usable save file.
std::optional<UserSaveDataStruct> LoadUserData();

// The file's bytes for `data`, in the writing order that fixes them (no catalogue filter).
std::vector<uint8_t> BuildBuffer(const UserSaveDataStruct& data);
// The record in `bytes`, catalogue-filtered; nothing (after the identifier message) when the buffer is
// shorter than 8 bytes, lacks the identifier or fails the verifier. Touches no file.
std::optional<UserSaveDataStruct> ReadBuffer(const std::vector<uint8_t>& bytes);
// Whether `bytes` carry the identifier but fail the verifier, or are shorter than 8 bytes.
bool IsDamaged(const std::vector<uint8_t>& bytes);

// Writes `bytes` to `path` through a temporary file in the same folder (flushed, then renamed over
// `path`). False, with the reason in `error`, when any step fails; `path` is then untouched.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// The stored 64-bit date value: 0 for none, else the UTC tick count since 0001-01-01 with bit 62 set.
int64_t ToDateValue(const std::optional<UtcTime>& time);
std::optional<UtcTime> FromDateValue(int64_t value);

}  // namespace gf::PersistentUserData
