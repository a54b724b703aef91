#pragma once
// ReplayShelf: the replays kept in "<data folder>/Replays/": the last k_MAX_RECENT matches and up to
// k_MAX_BEST won ones, each a file of its own written crash-safe like the profile (temp file,
// flush, rename), so a kill mid-write leaves the previous files as they were.
//
// Names carry the kind and the order: "Replay-<played at, 12 digits of Unix seconds>-<seed>.gfr"
// and "Best-…" for a won match; the oldest by name goes first when a kind is over its bound.
// Files past MatchRecordFile::k_MAX_BYTES are never written nor read.
#include <optional>
#include <string>
#include <vector>

#include "replay/MatchRecord.h"

namespace gf::ReplayShelf {

constexpr const char* k_FOLDER = "/Replays";
constexpr size_t k_MAX_RECENT = 20;
constexpr size_t k_MAX_BEST = 20;

// The folder's path (data folder + k_FOLDER); empty when there is no data folder.
std::string FolderPath();

// Writes `record` (a won match also as a best one) and drops what is then over the bounds, oldest
// first; leftover temp files of killed writes go too. False, logged, when it could not be written.
bool Keep(const MatchRecord& record, bool won);

struct Entry {
  std::string name;  // file name in the folder
  bool best = false;
};
// The kept replays, newest first (best ones and recent ones mixed, by when they were played).
std::vector<Entry> List();

// The replay in the folder's file `name`, or nothing with the reason in `why`.
std::optional<MatchRecord> Load(const std::string& name, std::string* why = nullptr);

}  // namespace gf::ReplayShelf
