/*
 * Connects match recordings to the places they are kept, opened and shown. Finished matches go to
 * the replay shelf, a file or link from the command line plays when the menu arrives, and a link
 * in the page's address plays once the state controller exists. The current match can also be
 * exported as JSON.
 */
#include "game/ReplayWiring.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/MainMenuController.h"
#include "app/StateController.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "match/GameFieldController.h"
#include "match/MatchSettings.h"
#include "match/ReplayWatch.h"
#include "replay/Base64Url.h"
#include "replay/ReplayLink.h"
#include "storage/ReplayShelf.h"

namespace gf {

void KeepMatchReplays() {
  MatchSettings::Current().onMatchRecorded = [](const MatchRecord& record, int place) {
    ReplayShelf::Keep(record, place == 1);
  };
}

// A link is tried first, and anything else is read as a file path. A failed read is reported as a
// DAMAGED refusal, so callers have one result type to check.
MatchRecordFile::Decoded ReadReplay(const std::string& fileOrLink) {
  if (ReplayLink::LooksLikeLink(fileOrLink)) return ReplayLink::Open(fileOrLink);
  FileRead read = Platform::Current().ReadFile(fileOrLink, MatchRecordFile::k_MAX_BYTES);
  if (!read.Ok()) {
    MatchRecordFile::Decoded refused;
    refused.refusal = MatchRecordFile::Refusal::DAMAGED;
    refused.error = read.error;  // names the path
    return refused;
  }
  return MatchRecordFile::Decode(read.bytes);
}

bool WatchReplayFileAtStart(const std::string& fileOrLink) {
  MatchRecordFile::Decoded decoded = ReadReplay(fileOrLink);
  if (!decoded.record) {
    std::fprintf(stderr, "gridfire: cannot play the replay %s: %s\n", fileOrLink.c_str(),
                 decoded.error.empty() ? "unreadable" : decoded.error.c_str());
    return false;
  }
  // Static, so the subscription outlasts this function: the menu arrives only later. First limits
  // it to one arrival, so returning to the menu does not start the replay again.
  static Subscription s_once;
  s_once = MainMenuController::Arrived().First().Subscribe([record = std::move(*decoded.record)](const Unit&) { WatchReplay(record); });
  return true;
}

void WatchReplayOfPage(Engine& engine) {
  const std::string page = Platform::Current().PageAddress();
  if (!ReplayLink::LooksLikeLink(page)) return;
  // The main scene (and its state controller) loads a frame or two after the boot scene.
  auto hook = std::make_shared<int>(-1);
  *hook = engine.AddHook(Engine::Phase::AfterUpdate, [&engine, hook, page] {
    if (!StateController::Current()) return;
    // Removed before playing, so the link is tried once. The hook's id is known only after AddHook
    // returns, hence the shared int that the lambda reads here.
    engine.RemoveHook(*hook);
    if (const std::string error = WatchReplayLink(page); !error.empty())
      LogWarning("[gridfire] the page's replay link cannot be played: ", error);
    else
      LogInfo("[gridfire] playing the replay of the page's link");
  });
}

std::string CurrentReplayJson() {
  const GameFieldController* field = GameFieldController::Current();
  if (!field || field->RecordTampered()) return "null";
  const MatchRecord record = field->Record();
  const std::vector<uint8_t> file = MatchRecordFile::Encode(record);
  // Also guards the back() call below, which needs at least one checkpoint.
  if (record.checkpoints.empty() || file.empty()) return "null";
  char tail[80];
  // Needs at most 47 characters and the terminating zero, well within the buffer. The hash goes
  // out as a string of 16 hex digits because a JavaScript number cannot hold all 64 bits exactly.
  std::snprintf(tail, sizeof tail, "\",\"step\":%d,\"hash\":\"%016" PRIx64 "\"}", record.LastStep(),
                record.checkpoints.back().hash);
  return "{\"file\":\"" + Base64Url::Encode(file) + tail;
}

}  // namespace gf
