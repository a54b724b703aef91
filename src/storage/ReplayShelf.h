#pragma once
// ReplayShelf: the replays kept in "<data folder>/Replays/": the last k_MAX_RECENT matches and up to
// k_MAX_BEST won ones, each a file of its own written crash-safe like the profile (temp file,
// flush, rename), so a kill mid-write leaves the previous files as they were.
//
// Names carry the kind and the order: "Replay-<played at, 12 digits of Unix seconds>-<seed>.gfr"
// and "Best-…" for a won match; the oldest by name goes first when a kind is over its bound.
// A daily match's best result of its day is kept apart too, as "Daily-<day, 8 digits>.gfr", for
// the last k_MAX_DAILY days. Files past MatchRecordFile::k_MAX_BYTES are never written nor read.
#include <optional>
#include <string>
#include <vector>

#include "replay/MatchRecord.h"
#include "replay/MatchRecordFile.h"

namespace gf::ReplayShelf {

constexpr const char* k_FOLDER = "/Replays";
constexpr size_t k_MAX_RECENT = 20;
constexpr size_t k_MAX_BEST = 20;
constexpr size_t k_MAX_DAILY = 7;

// The folder's path (data folder + k_FOLDER); empty when there is no data folder.
std::string FolderPath();

// Writes `record` (a won match also as a best one; a daily match also as its day's, when it did
// better than the one kept, see BetterResult, and was settled) and drops what is then over the bounds, oldest
// first; leftover temp files of killed writes go too. False, logged, when it could not be written.
bool Keep(const MatchRecord& record, bool won);

// Whether `a` did better than `b`: a better place (an unknown place, 0, is the worst), then more
// kills on the same place.
bool BetterResult(const MatchRecord& a, const MatchRecord& b);
// The best kept result of the daily match of `day` (days since 1970, UTC), or nothing when none
// is kept or its file cannot be read.
std::optional<MatchRecord> DailyBest(int64_t day);

struct Entry {
  std::string name;  // file name in the folder
  bool best = false;
};
// The kept replays, newest first (best ones and recent ones mixed, by when they were played).
std::vector<Entry> List();
// The same, each match once: a won match by its best file only.
std::vector<Entry> ListMatches();

// The replay in the folder's file `name`, or nothing with the reason in `why` (and its kind in
// `refusal`: DAMAGED also for a file that cannot be read).
std::optional<MatchRecord> Load(const std::string& name, std::string* why = nullptr,
                                MatchRecordFile::Refusal* refusal = nullptr);

}  // namespace gf::ReplayShelf
