#include "profile/TournamentData.h"

#include <algorithm>
#include <sstream>

#include "core/Scheduler.h"

namespace gf {

TournamentData::TournamentData(int lastRound, bool isLosed, std::optional<UtcTime> lastEndTime)
    // Clamped so that the status's round (one past it) stays within the run.
    : m_lastRound(std::clamp(lastRound, 0, k_tournamentRoundCount - 1)), m_isLosed(isLosed), m_lastEndTime(lastEndTime) {
  CurrentStatus.SetValueAndForceNotify(GetStatus());
  m_statusFollowed = CurrentStatus.AsObservable().DistinctUntilChanged().Subscribe(
      [this](const Status& status) { StartCountDown(status.m_remainingTime); });
}

Ticks TournamentData::ComputeRemainingTime() const {
  if (!m_lastEndTime) return Ticks(0);
  const UtcTime now = Clock::UtcNow();
  if (m_isLosed) {
    const UtcTime deadline = Clock::NextLocalMidnight(*m_lastEndTime);
    return deadline > now ? deadline - now : Ticks(0);
  }
  const UtcTime deadline = *m_lastEndTime + std::chrono::seconds(k_tournamentWinAfterSeconds);
  return deadline >= now ? deadline - now : Ticks(0);
}

TournamentData::Status TournamentData::GetStatus() const {
  Status status;
  status.m_remainingTime = ComputeRemainingTime();
  const bool running = status.m_remainingTime > Ticks(0);
  if (!m_lastEndTime) {
    status.m_state = State::First;
  } else if (m_isLosed) {
    status.m_state = running ? State::Losed : State::First;
  } else {
    status.m_state = running ? State::Continue : State::First;
  }
  switch (status.m_state) {
    case State::Continue: status.m_round = m_lastRound + 1; break;
    case State::Losed: status.m_round = m_lastRound; break;
    case State::First: status.m_round = 1; break;
  }
  status.m_isPlayable = status.m_state != State::Losed;
  return status;
}

void TournamentData::StartPlay() {
  if (m_isPlaying) return;
  // Round 1 is the one played from First, so a new run counts its wins from zero (a lapsed window or
  // lock-out would otherwise add the new wins to the old run's count).
  if (GetStatus().m_state == State::First) m_lastRound = 0;
  // Counts as lost until it ends with a win: a match abandoned by closing the program stays locked.
  m_isLosed = true;
  m_lastEndTime = Clock::UtcNow();
  m_isPlaying = true;
  CurrentStatus.SetValue(GetStatus());
}

void TournamentData::EndPlay(bool isWin) {
  if (!m_isPlaying) return;
  if (isWin) m_lastRound += 1;
  m_isLosed = !isWin;
  m_lastEndTime = Clock::UtcNow();
  if (m_lastRound >= k_tournamentRoundCount) {
    // Run complete: the next one starts from nothing.
    m_isLosed = false;
    m_lastEndTime.reset();
    m_lastRound = 0;
  }
  m_isPlaying = false;
  CurrentStatus.SetValue(GetStatus());
}

void TournamentData::LoadFrom(const TournamentData& other) {
  m_lastRound = other.m_lastRound;
  m_isLosed = other.m_isLosed;
  m_lastEndTime = other.m_lastEndTime;
  m_isPlaying = false;
  CurrentStatus.SetValue(GetStatus());
}

void TournamentData::StartCountDown(Ticks duration) {
  m_countDown.Dispose();
  RemainingTime.SetValue(duration);
  if (duration <= Ticks(0)) return;
  m_countDown = Scheduler::Main().Interval(1.0).Subscribe([this](int64_t) {
    if (RemainingTime.Value() > Ticks(0)) {
      RemainingTime.SetValue(RemainingTime.Value() - s_second);
    } else {
      m_countDown.Dispose();
      RemainingTime.SetValue(Ticks(0));
    }
  });
}

std::string TournamentData::ToString() const {
  std::ostringstream out;
  out << "LastRound:" << m_lastRound << "\nIsLosed:" << (m_isLosed ? "True" : "False")
      << "\nLastEndTime:" << (m_lastEndTime ? Clock::FormatUtc(*m_lastEndTime) : std::string())
      << "\nisPlaying:" << (m_isPlaying ? "True" : "False");
  return out.str();
}

}  // namespace gf
