/*
 * Converts between UTC instants counted in 100-nanosecond ticks and calendar fields, and writes
 * and reads their text form. The current time comes from whichever source s_source points at.
 * Conversions to calendar fields first pass through Split, because the C library's calendar
 * functions work in whole seconds; FormatUtc is the one that keeps the remainder. Local
 * conversions depend on the process-wide time zone, which ScopedTimeZone swaps, while the UTC ones
 * do not.
 */
#include "core/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace gf {
namespace {

class SystemClock : public IClockSource {
 public:
  UtcTime UtcNow() const override {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
  }
};

const SystemClock s_systemClock;
// Never null, since SetSource turns nullptr back into the system clock, so UtcNow calls through it
// unchecked.
const IClockSource* s_source = &s_systemClock;

std::tm ToTm(const CivilTime& c) {
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = c.hour;
  tm.tm_min = c.minute;
  tm.tm_sec = c.second;
  // A negative value makes mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  return tm;
}

CivilTime FromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Whole seconds since the epoch, rounded down, and the ticks left over (0 … 9 999 999).
void Split(UtcTime time, std::time_t& seconds, int64_t& fraction) {
  // Flooring keeps the fraction non-negative before 1970 too: one tick before the epoch gives
  // second -1 and fraction 9 999 999.
  const auto s = std::chrono::floor<std::chrono::seconds>(time);
  seconds = static_cast<std::time_t>(s.time_since_epoch().count());
  fraction = (time - s).count();
}

}  // namespace

namespace Clock {

UtcTime UtcNow() { return s_source->UtcNow(); }
void SetSource(const IClockSource* source) { s_source = source ? source : &s_systemClock; }

CivilTime ToLocal(UtcTime time) {
  std::time_t seconds;
  int64_t fraction;
  Split(time, seconds, fraction);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return FromTm(tm);
}

UtcTime FromLocal(const CivilTime& local) {
  std::tm tm = ToTm(local);
  const std::time_t seconds = std::mktime(&tm);
  return UtcTime(std::chrono::seconds(seconds));
}

UtcTime NextLocalMidnight(UtcTime time) {
  CivilTime day = ToLocal(time);
  // Stepping the calendar day rather than adding 24 hours stays right on days of 23 or 25 hours.
  day.day += 1;  // mktime normalises the end of a month or year
  day.hour = day.minute = day.second = 0;
  return FromLocal(day);
}

CivilTime ToUtcCivil(UtcTime time) {
  std::time_t seconds;
  int64_t fraction;
  Split(time, seconds, fraction);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  return FromTm(tm);
}

UtcTime FromUtcCivil(const CivilTime& utc) {
  using namespace std::chrono;
  // A day past the month's end carries over, so 31 February 2023 becomes 3 March; ParseUtc relies
  // on this to spot such dates.
  const sys_days date = year{utc.year} / month{static_cast<unsigned>(utc.month)} /
                        day{static_cast<unsigned>(utc.day)};
  return UtcTime(duration_cast<Ticks>(date.time_since_epoch() + hours{utc.hour} + minutes{utc.minute} +
                                      seconds{utc.second}));
}

std::string FormatUtc(UtcTime time) {
  std::time_t seconds;
  int64_t fraction;
  Split(time, seconds, fraction);
  const CivilTime c = ToUtcCivil(time);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", c.year, c.month, c.day, c.hour,
                c.minute, c.second, static_cast<long long>(fraction));
  return text;
}

bool ParseUtc(const std::string& text, UtcTime& out) {
  // Fixed layout first: sscanf alone would accept spaces and signs inside the fields.
  static const char k_layout[] = "dddd-dd-ddTdd:dd:dd";
  // Nineteen layout characters plus at least the 'Z', so text[19] below exists.
  if (text.size() < 20) return false;
  for (size_t i = 0; i < 19; ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (k_layout[i] == 'd' ? !digit : text[i] != k_layout[i]) return false;
  }
  CivilTime c;
  std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &c.year, &c.month, &c.day, &c.hour, &c.minute,
              &c.second);
  int64_t fraction = 0;
  size_t at = 19;
  if (text[at] == '.') {
    ++at;
    // Exactly seven digits, one tick being the last place: ".0000015" gives 15, while ".5" is
    // refused.
    for (int digits = 0; digits < 7; ++digits, ++at) {
      if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
      fraction = fraction * 10 + (text[at] - '0');
    }
  }
  if (at + 1 != text.size() || text[at] != 'Z') return false;
  if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31 || c.hour > 23 || c.minute > 59 || c.second > 59)
    return false;
  const UtcTime whole = FromUtcCivil(c);
  if (ToUtcCivil(whole) != c) return false;  // 31 February and the like
  out = whole + Ticks(fraction);
  return true;
}

}  // namespace Clock

ScopedTimeZone::ScopedTimeZone(const char* tz) {
  const char* previous = std::getenv("TZ");
  m_hadPrevious = previous != nullptr;
  // Copied because the setenv below may invalidate the pointer getenv returned.
  if (previous) m_previous = previous;
  setenv("TZ", tz, 1);
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  // An unset TZ is told apart from an empty one, so it is removed again rather than set to "".
  if (m_hadPrevious) {
    setenv("TZ", m_previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace gf
