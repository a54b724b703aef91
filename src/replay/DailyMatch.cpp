#include "replay/DailyMatch.h"

#include "sim/Random.h"

namespace gf {

DailyMatch DailyMatchForDay(int64_t day) {
  // A fixed salt, so the daily seeds are not simply the day numbers other seeds might be.
  SmallStateRandom mix{static_cast<uint64_t>(day) ^ 0xD1A1'7E57'0000'0000ull};
  DailyMatch m;
  m.day = day;
  m.seed = static_cast<int32_t>(static_cast<uint32_t>(mix.Next()));
  m.opponentSeed = static_cast<uint32_t>(mix.Next());
  return m;
}

int64_t UtcDayOf(int64_t seconds) {
  // Floor division: the seconds before 1970 belong to the days before it.
  return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

}  // namespace gf
