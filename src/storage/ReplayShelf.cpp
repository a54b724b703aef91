/*
 * Keeps encoded match records as files in one folder and lets the file names do the bookkeeping,
 * so no index is held in memory. Keep encodes a record once, writes the same bytes under one to
 * three names, then lists the folder and trims each kind by sorted name. List and ListMatches go
 * by names alone, while Load and DailyBest read and decode a file. An empty FolderPath ends any of
 * these calls before a file is touched.
 */
#include "storage/ReplayShelf.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/Log.h"
#include "engine/platform/Platform.h"
#include "replay/MatchRecordFile.h"
#include "storage/DataFolder.h"

namespace gf::ReplayShelf {

namespace {

constexpr const char* k_RECENT_PREFIX = "Replay-";
constexpr const char* k_BEST_PREFIX = "Best-";
constexpr const char* k_DAILY_PREFIX = "Daily-";
constexpr const char* k_SUFFIX = ".gfr";

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const char* suffix) {
  const std::string_view x(suffix);
  return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}
bool IsReplayName(const std::string& name, const char* prefix) { return StartsWith(name, prefix) && EndsWith(name, k_SUFFIX); }

// Zero padding makes text order follow time order, with the seed telling apart matches of the same
// second: a match played at 1700000000 with seed 42 becomes "Replay-001700000000-0000002a.gfr". A
// negative time is stored as 0, since a minus sign would upset the sorting.
std::string FileName(const char* prefix, const MatchRecord& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%012" PRId64 "-%08x%s", prefix, std::max<int64_t>(r.playedAt, 0),
                static_cast<uint32_t>(r.seed), k_SUFFIX);
  return buf;
}

std::string DailyFileName(int64_t day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%08" PRId64 "%s", k_DAILY_PREFIX, std::max<int64_t>(day, 0), k_SUFFIX);
  return buf;
}

// The part after the kind: the time and the seed, which order the files.
std::string OrderKey(const std::string& name) { return name.substr(name.find('-') + 1); }

// Sorts its own copy of the names, then removes from the front: 23 names with `keep` 20 lose
// entries 0, 1 and 2. A failed removal is logged and the others still go.
void DropOldest(FileSystem& files, const std::string& folder, std::vector<std::string> names, size_t keep) {
  if (names.size() <= keep) return;
  std::sort(names.begin(), names.end());
  for (size_t i = 0; i + keep < names.size(); ++i) {
    if (FileResult removed = files.Remove(folder + "/" + names[i]); !removed)
      LogWarning("[Replays] Couldn't remove the old replay ", names[i], ": ", removed.error);
  }
}

}  // namespace

std::string FolderPath() {
  const std::string data = DataFolder::PersistentDataPath();
  return data.empty() ? std::string() : data + k_FOLDER;
}

bool Keep(const MatchRecord& record, bool won) {
  const std::string folder = FolderPath();
  if (folder.empty()) return false;
  const std::vector<uint8_t> bytes = MatchRecordFile::Encode(record);
  // The size bound is the one Load reads with, so a file written here is not refused later for its
  // length.
  if (bytes.empty() || bytes.size() > MatchRecordFile::k_MAX_BYTES) {
    LogWarning("[Replays] The match's replay is not sound (", MatchRecordFile::Validate(record), "); not kept");
    return false;
  }
  Platform& platform = Platform::Current();
  FileSystem& files = platform.Files();
  if (FileResult made = files.CreateFolder(folder); !made) {
    LogError("[Replays] Couldn't create ", folder, ": ", made.error);
    return false;
  }
  std::vector<std::string> names{FileName(k_RECENT_PREFIX, record)};
  if (won) names.push_back(FileName(k_BEST_PREFIX, record));
  if (record.dailyDay > 0 && record.place > 0) {  // a match left unsettled is no result
    const std::optional<MatchRecord> kept = DailyBest(record.dailyDay);
    // BetterResult is strict, so a tie leaves the earlier file in place. A kept file that can't be
    // decoded or belongs to another day counts as none and is replaced.
    if (!kept || BetterResult(record, *kept)) names.push_back(DailyFileName(record.dailyDay));
  }
  bool ok = true;
  // One failed write doesn't stop the others, but it makes the result false; the trimming below
  // still runs.
  for (const std::string& name : names) {
    if (FileResult written = platform.WriteFileAtomically(folder + "/" + name, bytes); !written) {
      LogError("[Replays] Couldn't write the replay: ", written.error);
      ok = false;
    }
  }
  std::vector<std::string> recent, best, daily;
  // Listed after the writes so that the new files count towards the bounds. Names matching none of
  // the patterns are left alone.
  for (const std::string& name : files.ListFiles(folder)) {
    if (IsReplayName(name, k_RECENT_PREFIX)) recent.push_back(name);
    else if (IsReplayName(name, k_BEST_PREFIX)) best.push_back(name);
    else if (IsReplayName(name, k_DAILY_PREFIX)) daily.push_back(name);
    else if (StartsWith(name, ".") && name.find(std::string(k_SUFFIX) + ".tmp-") != std::string::npos)
      files.Remove(folder + "/" + name);  // a write the process never finished (the folder is ours while locked)
  }
  DropOldest(files, folder, recent, k_MAX_RECENT);
  DropOldest(files, folder, best, k_MAX_BEST);
  DropOldest(files, folder, daily, k_MAX_DAILY);
  return ok;
}

bool BetterResult(const MatchRecord& a, const MatchRecord& b) {
  // An unknown place sorts after every real one.
  const auto rank = [](const MatchRecord& r) { return r.place > 0 ? r.place : GameState::k_MAX_PLAYER_NUMBER + 1; };
  // The place decides first: second with 1 kill beats third with 9.
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  return a.kills > b.kills;
}

std::optional<MatchRecord> DailyBest(int64_t day) {
  // DailyFileName turns negative days into 0, so they are turned away before a name is built.
  if (day <= 0) return std::nullopt;
  std::optional<MatchRecord> r = Load(DailyFileName(day));
  if (r && r->dailyDay != day) return std::nullopt;  // a renamed file is not that day's
  return r;
}

std::vector<Entry> List() {
  std::vector<Entry> out;
  const std::string folder = FolderPath();
  if (folder.empty()) return out;
  for (const std::string& name : Platform::Current().Files().ListFiles(folder)) {
    if (IsReplayName(name, k_RECENT_PREFIX)) out.push_back({name, false});
    else if (IsReplayName(name, k_BEST_PREFIX)) out.push_back({name, true});
  }
  // Newest key first. A won match's two files share one key, and the best one goes first on that
  // tie; ListMatches relies on this order.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    const std::string ka = OrderKey(a.name), kb = OrderKey(b.name);
    return ka != kb ? ka > kb : a.best > b.best;
  });
  return out;
}

std::vector<Entry> ListMatches() {
  std::vector<Entry> out;
  // Equal keys are neighbours after List's sort, so comparing with the last entry kept is enough.
  // Once a best file has been trimmed, the match's recent file stands for it.
  for (Entry& e : List()) {
    // List puts a won match's best file first, its recent one right after.
    if (!out.empty() && OrderKey(out.back().name) == OrderKey(e.name)) continue;
    out.push_back(std::move(e));
  }
  return out;
}

std::optional<MatchRecord> Load(const std::string& name, std::string* why, MatchRecordFile::Refusal* refusal) {
  // Preset so that the early returns below report a kind too; after decoding, Decode's own value
  // replaces it.
  if (refusal) *refusal = MatchRecordFile::Refusal::DAMAGED;
  const std::string folder = FolderPath();
  // A slash could lead out of the folder, and the leading dot covers ".." as well as unfinished
  // temp files.
  if (folder.empty() || name.find('/') != std::string::npos || StartsWith(name, ".")) {
    if (why) *why = "no such replay";
    return std::nullopt;
  }
  const FileRead read = Platform::Current().ReadFile(folder + "/" + name, MatchRecordFile::k_MAX_BYTES);
  if (!read.Ok()) {
    if (why) *why = read.error.empty() ? "cannot read it" : read.error;
    return std::nullopt;
  }
  MatchRecordFile::Decoded decoded = MatchRecordFile::Decode(read.bytes);
  if (refusal) *refusal = decoded.refusal;
  if (!decoded.record && why) *why = decoded.error;
  return std::move(decoded.record);
}

}  // namespace gf::ReplayShelf
