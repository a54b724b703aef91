#pragma once
// What the match driver and the headless re-simulation share, so that both step a match the same
// way: every participant's inputs for one step, and the hash a checkpoint keeps.
#include <cstdint>
#include <span>

#include "core/ClearableList.h"
#include "replay/MatchRecord.h"
#include "sim/GameState.h"

namespace gf::MatchSteps {

struct InputRules {
  int32_t playerCount = 1;
  int32_t difficulty = 0;
  bool started = false;      // the start signal has come (before it the opponents stand still)
  bool localSearch = false;  // participant 0 is played by the search too (autoplay)
};

// Fills inputs[0 ... playerCount - 1] for the next step of `state`: the search at the depth the
// live count and difficulty ask for, else (once started) random inputs for the opponents and, with
// localSearch, for participant 0. The caller then puts the local player's own input in slot 0
// unless localSearch. Draws only from the shared stream; `choices` is the caller's scratch.
void ChooseInputs(const GameState& state, std::span<GameState::Input> inputs, ClearableList<int32_t>& choices,
                  const InputRules& rules);

// Puts participant 0's input for `step` of a played-back `record` in inputs[0], after ChooseInputs:
// the record's event for the step, NONE without one. A record of a match the search played for
// participant 0 keeps no inputs, so the search's choice stays; a file from before kept the
// search's choices as events and plays them as it did. `next` walks record.inputs, from 0.
void PutRecordedInput(const MatchRecord& record, int32_t step, size_t& next, std::span<GameState::Input> inputs);

// The board (0 ... board count - 1) and theme (1 ... 4) a match with this seed is played on: from a
// set-up stream of the seed's own, never the shared one.
void DrawBoardAndTheme(int32_t seed, int32_t& board, int32_t& theme);

// A 64-bit hash (FNV-1a) of everything a step reads of `state`: time, fall stage, difficulty,
// board and every participant, bullet and item record, field by field (never padding).
uint64_t StateHash(const GameState& state);

}  // namespace gf::MatchSteps
