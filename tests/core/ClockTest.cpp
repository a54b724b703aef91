/*
 * Checks calendar conversion, UTC text and random numbers with their outside inputs pinned. A
 * scoped object installs a fixed clock, a time zone or a seeded random source for the length of a
 * block, and the static Clock and EngineRandom calls then answer from it. The objects installed
 * are locals declared before their scope, so they outlive it.
 */
#include "core/Clock.h"

#include <gtest/gtest.h>

#include "core/EngineRandom.h"

namespace gf {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

UtcTime Utc(int y, int mo, int d, int h, int mi, int s) { return Clock::FromUtcCivil({y, mo, d, h, mi, s}); }

TEST(ClockTest, FixedSourceReplacesTheSystemClock) {
  FixedClock fixed(Utc(2026, 3, 1, 12, 0, 0));
  {
    ScopedClock scoped(fixed);
    EXPECT_EQ(Clock::UtcNow(), Utc(2026, 3, 1, 12, 0, 0));
    // The clock is advanced after it was installed, so the scope must refer to this object rather
    // than to a copy: 12:00:00 plus 90 seconds reads 12:01:30.
    fixed.Advance(seconds(90));
    EXPECT_EQ(Clock::ToUtcCivil(Clock::UtcNow()), (CivilTime{2026, 3, 1, 12, 1, 30}));
  }
  EXPECT_GT(Clock::UtcNow(), Utc(2025, 1, 1, 0, 0, 0));
}

// at and local name the same instant, in UTC and in tz. nextMidnight is the local midnight after
// it, written in UTC.
struct MidnightCase {
  const char* tz;
  UtcTime at;
  CivilTime local;
  UtcTime nextMidnight;
};

TEST(ClockTest, LocalCalendarAndNextMidnightInPinnedZones) {
  const MidnightCase cases[] = {
      // 18:30 in Tokyo is 09:30 UTC; its next midnight is 15:00 UTC the same day.
      {"JST-9", Utc(2026, 5, 10, 9, 30, 0), {2026, 5, 10, 18, 30, 0}, Utc(2026, 5, 10, 15, 0, 0)},
      // New Year's Eve rolls over month and year.
      {"UTC0", Utc(2026, 12, 31, 23, 59, 59), {2026, 12, 31, 23, 59, 59}, Utc(2027, 1, 1, 0, 0, 0)},
      // The day DST starts in central Europe is 23 hours long.
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2026, 3, 28, 23, 30, 0), {2026, 3, 29, 0, 30, 0},
       Utc(2026, 3, 29, 22, 0, 0)},
  };
  for (const auto& c : cases) {
    // POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC. In the CET case
    // 00:30 is still UTC+1 but the next midnight is UTC+2, so it comes 22.5 hours later, not 23.5.
    ScopedTimeZone zone(c.tz);
    EXPECT_EQ(Clock::ToLocal(c.at), c.local) << c.tz;
    EXPECT_EQ(Clock::NextLocalMidnight(c.at), c.nextMidnight) << c.tz;
    EXPECT_EQ(Clock::FromLocal(c.local), c.at) << c.tz;
  }
}

TEST(ClockTest, UtcTextRoundTripsAndRejectsMalformedText) {
  // A tick is 100 nanoseconds, so 1234567 ticks fill exactly the seven decimals of the text.
  const UtcTime t = Utc(2026, 12, 23, 7, 5, 9) + Ticks(1234567);
  EXPECT_EQ(Clock::FormatUtc(t), "2026-12-23T07:05:09.1234567Z");
  UtcTime parsed;
  ASSERT_TRUE(Clock::ParseUtc("2026-12-23T07:05:09.1234567Z", parsed));
  EXPECT_EQ(parsed, t);
  ASSERT_TRUE(Clock::ParseUtc("2026-12-23T07:05:09Z", parsed));
  EXPECT_EQ(parsed, Utc(2026, 12, 23, 7, 5, 9));
  // Before 1970 the second must be rounded down: truncating toward zero would print midnight of
  // the next day with a wrong fraction.
  EXPECT_EQ(Clock::FormatUtc(Utc(1969, 12, 31, 23, 59, 59) + Ticks(5)), "1969-12-31T23:59:59.0000005Z");

  // The fraction may be left out, but .123 with three digits is refused. Impossible dates such as
  // 31 February are refused rather than carried into March.
  for (const char* bad : {"", "2026-12-23", "2026-12-23T07:05:09", "2026-12-23T07:05:09.123Z",
                          "2026-02-31T00:00:00Z", "2026-12-23 07:05:09Z", "2026-12-23T07:05:09Zx",
                          "+026-12-23T07:05:09Z", "2026-13-01T00:00:00Z"}) {
    // A failed parse must leave the output argument as it was.
    UtcTime untouched = t;
    EXPECT_FALSE(Clock::ParseUtc(bad, untouched)) << bad;
    EXPECT_EQ(untouched, t);
  }
}

TEST(EngineRandomTest, RangeStaysInBoundsAndSourceIsReplaceable) {
  SeededRandomSource seeded(7);
  ScopedRandomSource scoped(seeded);
  bool sawLow = false, sawHigh = false;
  // The upper bound is exclusive, so 50 is the highest draw. With 2000 draws over 50 values both
  // ends turn up, and the fixed seed makes the run repeatable.
  for (int i = 0; i < 2000; ++i) {
    const int v = EngineRandom::Range(1, 51);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 51);
    sawLow |= v == 1;
    sawHigh |= v == 50;
    const float f = EngineRandom::Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives back its lower bound.
  EXPECT_EQ(EngineRandom::Range(3, 3), 3);
}

}  // namespace
}  // namespace gf
