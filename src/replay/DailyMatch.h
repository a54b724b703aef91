#pragma once
// The daily match: one seeded match per UTC day, the same for every player. The day fixes the
// match seed (hence board and theme, MatchSteps::DrawBoardAndTheme) and the seed of the
// opponents' names, skins, bullets and ranks; the match's size and difficulty stay the
// player's own rank's.
#include <cstdint>

namespace gf {

struct DailyMatch {
  int64_t day = 0;              // days since 1970-01-01 (UTC)
  int32_t seed = 0;             // the match seed
  uint32_t opponentSeed = 0;    // seeds the draw of the generated opponents
  bool operator==(const DailyMatch&) const = default;
};

// The daily match of `day` (days since 1970-01-01, UTC).
DailyMatch DailyMatchForDay(int64_t day);
// The day (since 1970-01-01, UTC) that Unix time `seconds` falls on.
int64_t UtcDayOf(int64_t seconds);

}  // namespace gf
