#pragma once
// The one way into watching a kept match: the results screen's REPLAY, the record screen's
// replay list, a shared link and `gridfire --replay` all come through here.
#include <string>
#include <string_view>

#include "replay/MatchRecord.h"

namespace gf {

// The next match plays `record` back (MatchSettings::playback) and the game goes to it now.
void WatchReplay(MatchRecord record);
// Watches the replay a shared link carries (ReplayLink::Open); "" then, else why it cannot be
// played, and nothing changes.
std::string WatchReplayLink(std::string_view link);

}  // namespace gf
