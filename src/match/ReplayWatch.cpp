/*
 * Hands a record, given directly or decoded from a link, to the next match through the shared
 * settings.
 */
#include "match/ReplayWatch.h"

#include <utility>

#include "app/StateController.h"
#include "match/MatchSettings.h"
#include "replay/ReplayLink.h"

namespace gf {

void WatchReplay(MatchRecord record) {
  // Must precede the transition: the match driver reads it at set-up.
  MatchSettings::Current().playback = std::move(record);
  StateController::TransitionTo(State::GAMEPLAY, true);
}

std::string WatchReplayLink(std::string_view link) {
  MatchRecordFile::Decoded opened = ReplayLink::Open(link);
  // A link without a record returns here, before playback is set.
  if (!opened.record) return opened.error;
  WatchReplay(std::move(*opened.record));
  return {};
}

}  // namespace gf
