#pragma once
// MatchRecord: what a replay needs to play one match again exactly, and nothing more.
//
// A match is a pure function of its seed, its set-up and the local player's inputs: the driver
// seeds the shared stream with `seed` just before the state is set up, the opponents' inputs come
// from the search (which draws only from that stream) and the views draw from streams of their
// own. So a record keeps the seed, what set-up drew (board, theme, participants, difficulty), the
// local inputs as (step, input) events (none when the search played them: it plays them again)
// and, as checkpoints, a state hash every few hundred steps so that a re-simulation can tell
// where it went apart. Plain data; MatchRecordFile stores it.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/GameState.h"

namespace gf {

struct MatchRecord {
  // The file layout's version; older layouts are refused, never guessed at.
  static constexpr uint32_t k_FORMAT_VERSION = 1;
  // A checkpoint every this many steps, and one after the last step.
  static constexpr int32_t k_CHECKPOINT_STEPS = 300;

  struct Participant {
    std::string name;
    int32_t skin = 0;
    int32_t bullet = 0;
    int32_t rank = 0;
    bool operator==(const Participant&) const = default;
  };
  // Participant 0's input for step `step` (1 = the first step); steps without an event are NONE.
  struct InputEvent {
    int32_t step = 0;
    GameState::Input input = GameState::Input::NONE;
    bool operator==(const InputEvent&) const = default;
  };
  // The state hash (StateHash) right after step `step`.
  struct Checkpoint {
    int32_t step = 0;
    uint64_t hash = 0;
    bool operator==(const Checkpoint&) const = default;
  };

  uint32_t formatVersion = k_FORMAT_VERSION;
  uint32_t simulationVersion = 0;
  int32_t seed = 0;
  int32_t board = 0;
  int32_t theme = 1;
  int32_t difficulty = 0;
  std::vector<Participant> participants;  // 0 = the local player; the count is the match's size
  bool localSearch = false;               // participant 0 was played by the search (autoplay)
  int32_t firstStartedStep = 0;           // steps before this one ran before the start signal
  // Ascending steps, at most one per step, never NONE. None with localSearch: the search plays
  // participant 0 again (a file from before kept its choices here, and plays them).
  std::vector<InputEvent> inputs;
  std::vector<Checkpoint> checkpoints;    // ascending steps
  int64_t playedAt = 0;                   // Unix seconds, UTC; 0 unknown
  // How it went for the local player, for the lists of kept matches (a re-run needs neither).
  int32_t place = 0;                      // 1 = won; 0 unknown or left before it was settled
  int32_t kills = 0;
  int64_t dailyDay = 0;                   // the daily match of this UTC day (DailyMatch::day); 0 none

  int32_t PlayerCount() const { return static_cast<int32_t>(participants.size()); }
  // The last step the match ran (the last checkpoint's), 0 when there is none.
  int32_t LastStep() const { return checkpoints.empty() ? 0 : checkpoints.back().step; }
  bool operator==(const MatchRecord&) const = default;
};

}  // namespace gf
