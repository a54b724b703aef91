/*
 * Drives the five-round tournament through wins, losses, lapsed windows and reloads, under a clock
 * the tests control. StartPlay records the round as lost in advance, and EndPlay then replaces
 * that with a win or confirms the loss. A win opens thirty minutes for the next round, and a loss
 * locks play until local midnight. CurrentStatus and RemainingTime push values to subscribers,
 * while GetStatus works the state out from the clock at the moment of the call.
 */
#include "profile/TournamentData.h"

#include <gtest/gtest.h>

#include "core/Scheduler.h"

namespace gf {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using State = TournamentData::State;

// Pinned clock and zone (Tokyo, UTC+9, no DST); the main scheduler is ticked by hand, one second at a
// time, moving the clock along with it.
class TournamentTest : public ::testing::Test {
 protected:
  // The main scheduler is shared by the whole process, so countdown jobs left by another test are
  // dropped before and after each one.
  TournamentTest() { Scheduler::Main().CancelAll(); }
  ~TournamentTest() override { Scheduler::Main().CancelAll(); }

  static UtcTime Local(int y, int mo, int d, int h, int mi, int s) { return Clock::FromLocal({y, mo, d, h, mi, s}); }

  // The clock moves before the tick, so a countdown step run by Tick reads the new time.
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) {
      m_time += 1.0;
      m_clock.Advance(seconds(1));
      Scheduler::Main().Tick(m_time);
    }
  }
  void Win(TournamentData& t) {
    t.StartPlay();
    t.EndPlay(true);
  }

  // Declaration order matters. The zone comes first and the clock precedes the ScopedClock that
  // refers to it, so they are torn down in the reverse order.
  ScopedTimeZone m_zone{"JST-9"};
  FixedClock m_clock{Clock::FromUtcCivil({2026, 5, 10, 3, 0, 0})};  // 12:00 local
  ScopedClock m_scopedClock{m_clock};
  // Starts from the scheduler's present time, because that time carries over from earlier tests.
  double m_time = Scheduler::Main().Now();
};

TEST_F(TournamentTest, NewProfileIsFirstRoundOnePlayableWithoutCountdown) {
  TournamentData t(0, false, std::nullopt);
  const auto status = t.CurrentStatus.Value();
  EXPECT_EQ(status.m_state, State::First);
  EXPECT_EQ(status.m_round, 1);
  EXPECT_TRUE(status.m_isPlayable);
  EXPECT_EQ(status.m_remainingTime, Ticks(0));
  EXPECT_EQ(t.RemainingTime.Value(), Ticks(0));
  EXPECT_FALSE(t.IsCountingDown());
}

TEST_F(TournamentTest, WinOpensAThirtyMinuteWindowThatCountsDownToZero) {
  TournamentData t(0, false, std::nullopt);
  Win(t);
  EXPECT_EQ(t.CurrentStatus.Value().m_state, State::Continue);
  EXPECT_EQ(t.CurrentStatus.Value().m_round, 2);
  EXPECT_EQ(t.RemainingTime.Value(), minutes(30));
  EXPECT_EQ(t.LastRound(), 1);

  Seconds(1);
  EXPECT_EQ(t.RemainingTime.Value(), minutes(30) - seconds(1));
  Seconds(1799);
  EXPECT_EQ(t.RemainingTime.Value(), Ticks(0));
  Seconds(5);
  EXPECT_FALSE(t.IsCountingDown());
  EXPECT_EQ(t.CurrentStatus.Value().m_state, State::Continue);  // the status does not move by itself
  EXPECT_EQ(t.GetStatus().m_state, State::First);
}

TEST_F(TournamentTest, CountdownOfAFractionalTimeStepsOnceBelowZeroThenRestsAtZero) {
  // The end time lies 1797.5 seconds back, which leaves 2.5 seconds of the 1800. Subscribing
  // delivers 2.5 at once, four ticks give 1.5, 0.5, -0.5 and 0, and the last two ticks publish
  // nothing.
  TournamentData t(1, false, m_clock.UtcNow() - seconds(1800) + milliseconds(2500));
  std::vector<Ticks> seen;
  Subscription sub = t.RemainingTime.Subscribe([&](Ticks r) { seen.push_back(r); });
  Seconds(6);
  EXPECT_EQ(seen, (std::vector<Ticks>{milliseconds(2500), milliseconds(1500), milliseconds(500),
                                      milliseconds(-500), Ticks(0)}));
  EXPECT_FALSE(t.IsCountingDown());
}

TEST_F(TournamentTest, LossLocksUntilLocalMidnight) {
  m_clock.Set(Local(2026, 5, 10, 18, 30, 0));
  TournamentData t(2, false, std::nullopt);
  t.StartPlay();
  EXPECT_EQ(t.CurrentStatus.Value().m_state, State::Losed);  // a started round counts as lost
  EXPECT_TRUE(t.IsLosed());
  t.EndPlay(false);
  // The run was begun from First, so its count restarted: LastRound 0, round 0 highlighted.
  const auto status = t.CurrentStatus.Value();
  EXPECT_EQ(status.m_state, State::Losed);
  EXPECT_FALSE(status.m_isPlayable);
  EXPECT_EQ(status.m_remainingTime, hours(5) + minutes(30));
  EXPECT_EQ(status.m_round, 0);
}

TEST_F(TournamentTest, LossOfRoundThreeShowsRoundTwo) {
  TournamentData t(0, false, std::nullopt);
  Win(t);
  Win(t);
  m_clock.Set(Local(2026, 5, 10, 18, 30, 0));
  // A win ten minutes old keeps the window open, so the run goes on at round three and the loss
  // leaves LastRound at 2.
  TournamentData restored(t.LastRound(), t.IsLosed(), m_clock.UtcNow() - minutes(10));
  restored.StartPlay();
  restored.EndPlay(false);
  EXPECT_EQ(restored.LastRound(), 2);
  EXPECT_EQ(restored.CurrentStatus.Value().m_round, 2);
  EXPECT_EQ(restored.CurrentStatus.Value().m_remainingTime, hours(5) + minutes(30));
}

TEST_F(TournamentTest, LossOneSecondBeforeMidnightLocksForOneSecond) {
  m_clock.Set(Local(2026, 5, 10, 23, 59, 59));
  TournamentData t(0, false, std::nullopt);
  t.StartPlay();
  t.EndPlay(false);
  EXPECT_EQ(t.CurrentStatus.Value().m_state, State::Losed);
  EXPECT_EQ(t.RemainingTime.Value(), seconds(1));
  Seconds(2);
  EXPECT_EQ(t.RemainingTime.Value(), Ticks(0));
  EXPECT_EQ(t.GetStatus().m_state, State::First);
}

TEST_F(TournamentTest, FifthWinCompletesTheRunAndTheNextStartsAtRoundOne) {
  TournamentData t(0, false, std::nullopt);
  // Four wins lead to round 5. The fifth clears the end time and the count, so the state is First
  // again instead of Continue.
  for (int i = 0; i < 4; ++i) Win(t);
  EXPECT_EQ(t.CurrentStatus.Value().m_round, 5);
  Win(t);
  EXPECT_EQ(t.LastEndTime(), std::nullopt);
  EXPECT_FALSE(t.IsLosed());
  EXPECT_EQ(t.LastRound(), 0);
  EXPECT_EQ(t.CurrentStatus.Value().m_state, State::First);
  EXPECT_EQ(t.CurrentStatus.Value().m_round, 1);
  Win(t);
  EXPECT_EQ(t.CurrentStatus.Value().m_round, 2);
}

TEST_F(TournamentTest, ARunBegunAfterALapsedWindowCountsFromZero) {
  TournamentData t(3, false, m_clock.UtcNow() - minutes(31));
  EXPECT_EQ(t.CurrentStatus.Value().m_state, State::First);
  Win(t);
  EXPECT_EQ(t.LastRound(), 1);
  EXPECT_EQ(t.CurrentStatus.Value().m_round, 2);
}

TEST_F(TournamentTest, SavedValuesLoadIntoTheStateTheClockImplies) {
  // The clock stands at 12:00 local. A loss at 09:00 the same day has 12 hours left to midnight, a
  // loss at 23:50 the day before has none, and a win exactly 30 minutes old is already out of its
  // window.
  const struct {
    const char* what;
    bool isLosed;
    UtcTime end;
    State state;
    Ticks remaining;
  } cases[] = {
      {"loss yesterday before midnight", true, Local(2026, 5, 9, 23, 50, 0), State::First, Ticks(0)},
      {"loss this morning", true, Local(2026, 5, 10, 9, 0, 0), State::Losed, hours(12)},
      {"win 31 minutes ago", false, m_clock.UtcNow() - minutes(31), State::First, Ticks(0)},
      {"win 29 minutes ago", false, m_clock.UtcNow() - minutes(29), State::Continue, minutes(1)},
      {"win exactly 30 minutes ago", false, m_clock.UtcNow() - minutes(30), State::First, Ticks(0)},
  };
  for (const auto& c : cases) {
    TournamentData t(2, c.isLosed, c.end);
    EXPECT_EQ(t.CurrentStatus.Value().m_state, c.state) << c.what;
    EXPECT_EQ(t.RemainingTime.Value(), c.remaining) << c.what;
    EXPECT_EQ(t.IsCountingDown(), c.remaining > Ticks(0)) << c.what;
  }
}

TEST_F(TournamentTest, EndWithoutStartAndSecondStartChangeNothing) {
  TournamentData t(1, false, m_clock.UtcNow() - minutes(5));
  int notified = 0;
  // Skip(1) drops the current value handed over on subscribing, so notified counts later changes
  // alone.
  Subscription sub = t.CurrentStatus.AsObservable().Skip(1).Subscribe([&](const auto&) { ++notified; });
  t.EndPlay(true);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(t.LastRound(), 1);
  t.StartPlay();
  const auto started = t.LastEndTime();
  // Thirty seconds pass so that a second stamp would differ from the first and show up in the
  // comparison.
  m_clock.Advance(seconds(30));
  t.StartPlay();
  EXPECT_EQ(t.LastEndTime(), started);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TournamentTest, LoadFromKeepsSubscribersAndStopsPlaying) {
  TournamentData t(0, false, std::nullopt);
  t.StartPlay();
  std::vector<State> states;
  Subscription sub = t.CurrentStatus.Subscribe([&](const auto& s) { states.push_back(s.m_state); });
  TournamentData saved(1, false, m_clock.UtcNow() - minutes(1));
  t.LoadFrom(saved);
  EXPECT_FALSE(t.IsPlaying());
  // The first entry is the value at subscribing, and the load adds a single change.
  EXPECT_EQ(states, (std::vector<State>{State::Losed, State::Continue}));
  EXPECT_EQ(t.RemainingTime.Value(), minutes(29));
  t.EndPlay(true);  // not playing any more
  EXPECT_EQ(t.LastRound(), 1);
  EXPECT_EQ(t.ToString().substr(0, 26), "LastRound:1\nIsLosed:False\n");
}

}  // namespace
}  // namespace gf
