#pragma once
// The one way into watching a kept match: the results screen's REPLAY, the record screen's
// replay list, a shared link and `gridfire --replay` all come through here.
#include <string>
#include <string_view>

#include "replay/MatchRecord.h"

namespace gf {

// The next match plays `record` back (MatchSettings::playback) and the game goes to it now.
// While it plays, the driver's PlaysBack() is true: the HUD shows the replay's controls (pause,
// 1× / 2× / 4×), a tap on the name strip picks whom the camera follows, nothing is recorded or
// kept, and its results screen writes nothing to the profile.
void WatchReplay(MatchRecord record);
// Watches the replay a shared link carries (ReplayLink::Open); "" then, else why it cannot be
// played, and nothing changes.
std::string WatchReplayLink(std::string_view link);

}  // namespace gf
