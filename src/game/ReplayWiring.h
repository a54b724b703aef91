#pragma once
// Every match the game plays ends up on the replay shelf: the last ones, and the won ones apart.

namespace gf {

// Installs the match driver's record hand-over (MatchSettings::onMatchRecorded) to keep each
// match's replay in the data folder's Replays/ (ReplayShelf).
void KeepMatchReplays();

}  // namespace gf
