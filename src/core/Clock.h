#pragma once
// Wall-clock time: the current UTC time and the device's local calendar, behind a source that tests
// replace. Times are UTC instants in 100-nanosecond ticks (the resolution the save file stores).
//
// The local time zone is the process's (TZ, else the system's); tests pin it with ScopedTimeZone.
#include <chrono>
#include <cstdint>
#include <string>

namespace gf {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using UtcTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// Where the current time comes from.
class IClockSource {
 public:
  virtual ~IClockSource() = default;
  virtual UtcTime UtcNow() const = 0;
};

// A calendar date and time of day, no zone attached.
struct CivilTime {
  int year = 1970;
  int month = 1;  // 1 … 12
  int day = 1;    // 1 … 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const CivilTime&) const = default;
};

namespace Clock {

// The current UTC time from the installed source (the system clock unless a test installed one).
UtcTime UtcNow();
// Installs `source` (not owned; nullptr restores the system clock).
void SetSource(const IClockSource* source);

// The local calendar time at `time`.
CivilTime ToLocal(UtcTime time);
// The UTC instant of a local calendar time (in a time-zone gap: the instant after it, as mktime does).
UtcTime FromLocal(const CivilTime& local);
// The start (00:00:00) of the local calendar day after the one holding `time`.
UtcTime NextLocalMidnight(UtcTime time);

// The UTC calendar time at `time`, and back.
CivilTime ToUtcCivil(UtcTime time);
UtcTime FromUtcCivil(const CivilTime& utc);

// "YYYY-MM-DDTHH:MM:SS.fffffffZ".
std::string FormatUtc(UtcTime time);
// Reads the text FormatUtc writes, also without the fraction; false (and `out` untouched) when malformed.
bool ParseUtc(const std::string& text, UtcTime& out);

}  // namespace Clock

// A clock source that stands still until moved; install with ScopedClock.
class FixedClock : public IClockSource {
 public:
  explicit FixedClock(UtcTime now) : m_now(now) {}
  UtcTime UtcNow() const override { return m_now; }
  void Set(UtcTime now) { m_now = now; }
  void Advance(Ticks by) { m_now += by; }

 private:
  UtcTime m_now;
};

// Installs a clock source for its lifetime.
class ScopedClock {
 public:
  explicit ScopedClock(const IClockSource& source) { Clock::SetSource(&source); }
  ~ScopedClock() { Clock::SetSource(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

// Sets the process's local time zone (a POSIX TZ value such as "JST-9") for its lifetime.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool m_hadPrevious;
  std::string m_previous;
};

}  // namespace gf
