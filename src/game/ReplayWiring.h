#pragma once
// Every match the game plays ends up on the replay shelf: the last ones, and the won ones apart.
// `gridfire --replay FILE` plays one kept file back instead of waiting in the menu.
#include <string>

namespace gf {

// Installs the match driver's record hand-over (MatchSettings::onMatchRecorded) to keep each
// match's replay in the data folder's Replays/ (ReplayShelf).
void KeepMatchReplays();

// Reads the replay file at `path` (through the installed platform) and, once the main menu has
// arrived, watches it (WatchReplay). False, with the reason on stderr, for a file it cannot play:
// missing, not a regular file, too large, damaged, or from another format or simulation version.
bool WatchReplayFileAtStart(const std::string& path);

}  // namespace gf
