#include "game/ReplayWiring.h"

#include <cstdio>
#include <utility>

#include "app/MainMenuController.h"
#include "engine/platform/Platform.h"
#include "match/MatchSettings.h"
#include "match/ReplayWatch.h"
#include "replay/MatchRecordFile.h"
#include "storage/ReplayShelf.h"

namespace gf {

void KeepMatchReplays() {
  MatchSettings::Current().onMatchRecorded = [](const MatchRecord& record, int place) {
    ReplayShelf::Keep(record, place == 1);
  };
}

bool WatchReplayFileAtStart(const std::string& path) {
  FileRead read = Platform::Current().Files().ReadWhole(path, MatchRecordFile::k_MAX_BYTES);
  std::string why = read.error;
  std::optional<MatchRecord> record;
  if (read.Ok()) {
    MatchRecordFile::Decoded decoded = MatchRecordFile::Decode(read.bytes);
    record = std::move(decoded.record);
    why = decoded.error;
  }
  if (!record) {
    std::fprintf(stderr, "gridfire: cannot play the replay %s: %s\n", path.c_str(), why.empty() ? "unreadable" : why.c_str());
    return false;
  }
  static Subscription s_once;
  s_once = MainMenuController::Arrived().First().Subscribe([record = std::move(*record)](const Unit&) { WatchReplay(record); });
  return true;
}

}  // namespace gf
