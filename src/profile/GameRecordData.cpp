/*
 * Keeps the player's lifetime totals, the rates derived from them and a short list of recent
 * matches. Whatever changes the totals calls ComputeRates afterwards, so the stored rates agree
 * with them. The recent list is held by shared pointer and may be swapped for another record's;
 * FollowRounds subscribes to the current list and passes its appends on through the record's own
 * subject, so observers needn't subscribe again after a swap.
 */
#include "profile/GameRecordData.h"

#include <sstream>

#include "core/Saturating.h"

namespace gf {

std::string GameRecordRoundData::ToString() const {
  std::ostringstream out;
  out << "       IsWin :" << (IsWin ? "True" : "False") << "       KillCount:" << KillCount;
  return out.str();
}

GameRecordData::GameRecordData(int playCount, int winCount, int loseCount, int killCount,
                               std::vector<GameRecordRoundData> rounds)
    : m_playCount(playCount),
      m_winCount(winCount),
      m_loseCount(loseCount),
      m_killCount(killCount),
      m_rounds(std::make_shared<RoundList>(std::move(rounds))) {
  ComputeRates();
  FollowRounds();
}

void GameRecordData::ComputeRates() {
  // A saved count may be zero or negative; both rates are then 0 instead of a division by zero.
  if (m_playCount <= 0) {
    m_winRate = 0;
    m_killCountAvarage = 0;
    return;
  }
  // The casts come before the division, so 3 wins in 4 matches give 0.75 and not 0.
  m_winRate = static_cast<float>(m_winCount) / static_cast<float>(m_playCount);
  m_killCountAvarage = static_cast<float>(m_killCount) / static_cast<float>(m_playCount);
}

void GameRecordData::FollowRounds() {
  // The callback holds a pointer to this record, so the record must stay at its address while
  // subscribed.
  m_roundsFollowed = m_rounds->ObserveAdd().Subscribe(
      [this](const CollectionAddEvent<GameRecordRoundData>& added) { m_roundAdded.OnNext(added); });
}

void GameRecordData::SetResultData(bool isWin, int killCount) {
  m_playCount = SaturatingAdd(m_playCount, 1);
  if (isWin) {
    m_winCount = SaturatingAdd(m_winCount, 1);
  } else {
    m_loseCount = SaturatingAdd(m_loseCount, 1);
  }
  m_killCount = SaturatingAdd(m_killCount, killCount);
  ComputeRates();
  // Trimmed before the append, so a list of 10 goes to 9 and back to 10, and an observer of the
  // append never sees 11.
  if (m_rounds->Count() >= k_ROUND_DATA_KEEP_COUNT) m_rounds->RemoveAt(0);
  m_rounds->Add(GameRecordRoundData{isWin, killCount});
}

// Works from the list alone, not the totals: rounds of win 2, loss 0, win 4 give a win rate of 2/3
// and an average of 2 kills. An empty list leaves every figure at 0.
GameRecordData::RecentData GameRecordData::GetRecentData() const {
  RecentData recent;
  for (const auto& round : *m_rounds) {
    if (round.IsWin) {
      recent.WinCount += 1;
    } else {
      recent.LoseCount += 1;
    }
    recent.KillCount = SaturatingAdd(recent.KillCount, round.KillCount);  // saved kills can be anything
  }
  const int n = m_rounds->Count();
  if (n > 0) {
    recent.WinRate = static_cast<float>(recent.WinCount) / static_cast<float>(n);
    recent.KillCountAvarage = static_cast<float>(recent.KillCount) / static_cast<float>(n);
  }
  return recent;
}

void GameRecordData::LoadFrom(const GameRecordData& other) {
  m_playCount = other.m_playCount;
  m_winCount = other.m_winCount;
  m_loseCount = other.m_loseCount;
  m_killCount = other.m_killCount;
  ComputeRates();
  // From here a result recorded on either record is appended to the list both hold and reaches the
  // observers of both, while the totals change only in the record that was called. The swap must
  // come before FollowRounds, which subscribes to whatever m_rounds points at.
  m_rounds = other.m_rounds;
  FollowRounds();
}

std::string GameRecordData::ToString() const {
  std::ostringstream out;
  out << "PlayCount:" << m_playCount << "\nWinCount:" << m_winCount << "\nLoseCount:" << m_loseCount
      << "\nKillCount:" << m_killCount << "\nGameRecordRoundDatas:\n";
  // Numbered from 1 with the oldest match first, so an index shifts once old entries are dropped.
  int i = 1;
  for (const auto& round : *m_rounds) out << "   index:" << i++ << "\n" << round.ToString() << "\n";
  return out.str();
}

}  // namespace gf
