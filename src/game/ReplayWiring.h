#pragma once
// Every match the game plays ends up on the replay shelf: the last ones, and the won ones apart.
// `gridfire --replay FILE` plays one kept file back instead of waiting in the menu; a replay also
// comes in as a shared link, on the command line or as the link the browser's page was opened with.
#include <string>

#include "replay/MatchRecordFile.h"

namespace gf {

class Engine;

// Installs the match driver's record hand-over (MatchSettings::onMatchRecorded) to keep each
// match's replay in the data folder's Replays/ (ReplayShelf).
void KeepMatchReplays();

// The replay `fileOrLink` names: a shared link (ReplayLink::LooksLikeLink) or a replay file's
// path (read through the platform, never past MatchRecordFile::k_MAX_BYTES); the reason otherwise.
MatchRecordFile::Decoded ReadReplay(const std::string& fileOrLink);

// Reads the replay `fileOrLink` (ReadReplay) and, once the main menu has arrived, watches it
// (WatchReplay). False, with the reason on stderr, for one it cannot play: missing, not a regular
// file, too large, damaged, or from another format or simulation version.
bool WatchReplayFileAtStart(const std::string& fileOrLink);

// When the page was opened with a replay link (Platform::PageAddress), plays it at once
// (WatchReplayLink) as soon as the state controller is up, in place of the main menu; a link that
// cannot be played is logged, and the game goes on as usual. Call before Boot. Watching writes
// nothing to the profile.
void WatchReplayOfPage(Engine& engine);

// The match on the field as a replay, for the browser's test to check on the desktop:
//   {"file":"<the replay file, base64url>","step":S,"hash":"<state hash after step S, 16 hex digits>"}
// "null" when there is no match, or none that would replay (not stepped, changed by the console).
std::string CurrentReplayJson();

}  // namespace gf
