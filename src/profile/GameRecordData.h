#pragma once
// The local player's play record: lifetime totals and the last 10 matches one by one.
#include <memory>
#include <string>
#include <vector>

#include "core/Reactive.h"

namespace gf {

struct GameRecordRoundData {
  bool IsWin = false;
  int KillCount = 0;
  // "       IsWin :True       KillCount:2".
  std::string ToString() const;
  bool operator==(const GameRecordRoundData&) const = default;
};

class GameRecordData {
 public:
  using RoundList = ReactiveCollection<GameRecordRoundData>;

  // Figures over the recent-match list only.
  struct RecentData {
    int WinCount = 0;
    int LoseCount = 0;
    int KillCount = 0;
    float WinRate = 0;
    float KillCountAvarage = 0;
  };

  static constexpr int k_ROUND_DATA_KEEP_COUNT = 10;

  // From the saved record: the counts, and the saved recent matches in their order.
  GameRecordData(int playCount, int winCount, int loseCount, int killCount,
                 std::vector<GameRecordRoundData> rounds = {});
  GameRecordData(const GameRecordData&) = delete;
  GameRecordData& operator=(const GameRecordData&) = delete;

  // Records one finished match of the local player: the counts first, then the recent list (dropping
  // its oldest entry at 10), so that an observer of the append sees counts that agree with it. The
  // counts stop at the int range's top instead of wrapping.
  void SetResultData(bool isWin, int killCount);
  RecentData GetRecentData() const;
  // Takes the other record's counts and its recent-match list object (the two records then share it).
  void LoadFrom(const GameRecordData& other);

  int PlayCount() const { return m_playCount; }
  int WinCount() const { return m_winCount; }
  int LoseCount() const { return m_loseCount; }
  int KillCount() const { return m_killCount; }
  // WinCount / PlayCount; 0 when PlayCount ≤ 0.
  float WinRate() const { return m_winRate; }
  // KillCount / PlayCount; 0 when PlayCount ≤ 0.
  float KillCountAvarage() const { return m_killCountAvarage; }
  // The recent matches, oldest first, at most 10. LoadFrom may swap the list object.
  const RoundList& GameRecordRoundDatas() const { return *m_rounds; }
  RoundList& GameRecordRoundDatas() { return *m_rounds; }
  // Every append to whichever recent-match list the record holds at the time.
  Observable<CollectionAddEvent<GameRecordRoundData>> ObserveRoundAdded() const {
    return m_roundAdded.AsObservable();
  }

  std::string ToString() const;

 private:
  void ComputeRates();
  void FollowRounds();

  int m_playCount;
  int m_winCount;
  int m_loseCount;
  int m_killCount;
  float m_winRate = 0;
  float m_killCountAvarage = 0;
  std::shared_ptr<RoundList> m_rounds;
  Subject<CollectionAddEvent<GameRecordRoundData>> m_roundAdded;
  Subscription m_roundsFollowed;
};

}  // namespace gf
