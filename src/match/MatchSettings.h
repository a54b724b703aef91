#pragma once
// The one record of how the next matches are set up beyond the profile: set by main() from the
// command line, by tests and by the developer console; read by the match driver at each set-up and
// by the main panel. Main thread only; `MatchSettings::Current() = {}` restores the defaults.
#include <functional>
#include <optional>

#include "replay/DailyMatch.h"
#include "replay/MatchRecord.h"

namespace gf {

class IUserInfo;

struct MatchSettings {
  // AI difficulty (0 … 5) instead of the one the local player's rank gives.
  std::optional<int> difficulty;
  // Board number instead of a random one.
  std::optional<int> debugBoardNumber;
  // Theme 1 … 4 instead of a random one.
  std::optional<int> debugStageThemaId;
  // Demos and tests: participant 0 is driven like an opponent and touch input is not read.
  bool autoplay = false;
  // Participant 0 instead of the profile (not owned; must outlive the matches it is used in).
  IUserInfo* localUserOverride = nullptr;
  // The main panel presses its start button by itself the next time it is shown (then clears it).
  bool autoStart = false;
  // Autoplay: matches still to play after the current one; the results screen presses RETRY by
  // itself while any are left, one less each time.
  int autoRetries = 0;
  // The developer console's hitbox view: the field view draws every participant's hit box.
  bool showHitboxes = false;
  // The next match plays this record back: its set-up, its participants (the profile takes no
  // part) and its local inputs; it is handed to nobody (then cleared).
  std::optional<MatchRecord> playback;
  // The next match is this daily match: its seed and opponents (then cleared).
  std::optional<DailyMatch> nextDaily;
  // The seed of the next match instead of one drawn from the shared stream (then cleared).
  std::optional<int32_t> nextMatchSeed;
  // Each match's record once, when it ends or when its driver is torn down before (after at
  // least one step), with the local player's place (0 while unsettled) and kills in it, the place
  // also given apart; not called for a match a console command changed.
  std::function<void(const MatchRecord&, int place)> onMatchRecorded;

  static MatchSettings& Current() {
    static MatchSettings s_current;
    return s_current;
  }
};

}  // namespace gf
