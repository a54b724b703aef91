#pragma once
// Tournament progress: five won rounds in a row make a run. After a won round the next must start
// within 30 minutes; a lost (or abandoned) round locks the tournament until the next local midnight.
//
// The status is computed only at construction, StartPlay, EndPlay and LoadFrom, never by itself when a
// deadline passes; RemainingTime alone counts down, once a second on the main scheduler.
#include <optional>
#include <string>

#include "core/Clock.h"
#include "core/Reactive.h"

namespace gf {

class TournamentData {
 public:
  enum class State { First = 0, Continue = 1, Losed = 2 };

  struct Status {
    State m_state = State::First;
    int m_round = 1;            // the round the screen highlights, 0 … 5 (0 only after losing round 1)
    Ticks m_remainingTime{0};   // until the window or the lock-out ends
    bool m_isPlayable = true;   // not Losed
    bool operator==(const Status&) const = default;
  };

  static constexpr int k_tournamentRoundCount = 5;
  static constexpr int k_tournamentWinAfterMinutes = 30;
  static constexpr int k_tournamentWinAfterSeconds = 1800;
  // The countdown step.
  static constexpr Ticks s_second = std::chrono::seconds(1);

  TournamentData(int lastRound, bool isLosed, std::optional<UtcTime> lastEndTime);
  TournamentData(const TournamentData&) = delete;
  TournamentData& operator=(const TournamentData&) = delete;

  // A tournament match has begun: it counts as lost, from now, until EndPlay(true). A run begun from
  // `First` starts its count at zero. Ignored while a match is under way.
  void StartPlay();
  // The tournament match has ended (win = place 1). Ignored without a StartPlay before it.
  void EndPlay(bool isWin);
  // Takes over the other's saved values and recomputes the status in the same holder.
  void LoadFrom(const TournamentData& other);

  // The status from the saved values and the clocks, now.
  Status GetStatus() const;

  // Rounds won in the current run (saved).
  int LastRound() const { return m_lastRound; }
  // The last round ended, or was left, without a win (saved).
  bool IsLosed() const { return m_isLosed; }
  // When the last round started or ended, UTC (saved); none at the start of a run.
  const std::optional<UtcTime>& LastEndTime() const { return m_lastEndTime; }
  bool IsPlaying() const { return m_isPlaying; }
  bool IsCountingDown() const { return m_countDown.IsHeld(); }

  // "LastRound:2\nIsLosed:False\nLastEndTime:…\nisPlaying:False".
  std::string ToString() const;

  ReactiveProperty<Status> CurrentStatus;
  ReactiveProperty<Ticks> RemainingTime{Ticks(0)};

 private:
  Ticks ComputeRemainingTime() const;
  void StartCountDown(Ticks duration);

  int m_lastRound;
  bool m_isLosed;
  std::optional<UtcTime> m_lastEndTime;
  bool m_isPlaying = false;
  Subscription m_countDown;
  Subscription m_statusFollowed;
};

}  // namespace gf
