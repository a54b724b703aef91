/*
 * Plays a record from its seed up to its last checkpoint and reports the first one whose step or
 * hash disagrees. Each turn of the loop chooses the inputs, puts in the recorded one, steps the
 * state and compares a checkpoint when its step is reached. The last checkpoint waits until a
 * possible ending call has been tried. States come from Pool<GameState>, and this code must give
 * back its own as well as those ProcessFrame returns.
 */
#include "replay/MatchReplayer.h"

#include <array>

#include "core/Pool.h"
#include "replay/MatchSteps.h"
#include "sim/Random.h"

namespace gf {

ReplayOutcome ReplayMatch(const MatchRecord& record,
                          const std::function<void(const MatchRecord::Checkpoint&, uint64_t)>& onCheckpoint) {
  using Input = GameState::Input;
  ReplayOutcome out;
  if (!Pool<GameState>::IsInitialized()) GameState::InitializePools();
  // Set-up and search draw from this stream, so a draw between here and Initialize would shift all
  // that follow.
  RandomUtils::Shared().SetSeed(record.seed);
  GameState* state = Pool<GameState>::Get();
  const int32_t players = record.PlayerCount();
  state->Initialize({}, players, record.difficulty, record.board);

  std::array<Input, GameState::k_MAX_PLAYER_NUMBER> inputs{};
  ClearableList<int32_t> choices{32};
  MatchSteps::InputRules rules{players, record.difficulty, false, record.localSearch};
  // A view, not a copy: refilling inputs changes what the next ProcessFrame is given.
  const std::span<const Input> given(inputs.data(), static_cast<size_t>(players));
  size_t nextInput = 0, nextCheckpoint = 0;
  const int32_t last = record.LastStep();
  auto diverged = [&](const MatchRecord::Checkpoint& c, uint64_t found) {
    out.matches = false;
    out.divergedStep = c.step;
    out.expectedHash = c.hash;
    out.actualHash = found;
  };
  while (state->m_gameTime < last) {
    const int32_t step = state->m_gameTime + 1;
    // With firstStartedStep 91, steps 1 to 90 run before the start signal; with 0, none do.
    rules.started = step >= record.firstStartedStep;
    MatchSteps::ChooseInputs(*state, inputs, choices, rules);
    MatchSteps::PutRecordedInput(record, step, nextInput, inputs);
    bool needRefresh = false;
    GameState* before = state->ProcessFrame(given, needRefresh, nullptr, true, record.difficulty);
    // Null means the match ended and there is no earlier state to free.
    if (!before) {
      out.over = true;
      break;
    }
    Pool<GameState>::Free(before);
    const int32_t now = state->m_gameTime;
    // The last checkpoint holds the final state, compared below once the end is known.
    if (nextCheckpoint + 1 < record.checkpoints.size() && record.checkpoints[nextCheckpoint].step == now) {
      const MatchRecord::Checkpoint& c = record.checkpoints[nextCheckpoint++];
      const uint64_t found = MatchSteps::StateHash(*state);
      if (onCheckpoint) onCheckpoint(c, found);
      if (c.hash != found) {
        diverged(c, found);
        break;
      }
    }
  }
  // A match that ended at its last step did so in one more call, which only settles the last
  // places: tried on a copy, kept only when it ends the match.
  if (out.matches && !out.over && state->m_gameTime == last) {
    GameState* probe = state->Clone();
    // The recorder keeps no input for the ending call, so none is given here.
    inputs.fill(Input::NONE);
    bool needRefresh = false;
    if (GameState* before = probe->ProcessFrame(given, needRefresh, nullptr, true, record.difficulty)) {
      Pool<GameState>::Free(before);
      Pool<GameState>::Free(probe);
    } else {
      Pool<GameState>::Free(state);
      state = probe;
      out.over = true;
    }
  }
  out.steps = state->m_gameTime;
  out.finalHash = MatchSteps::StateHash(*state);
  if (out.matches && nextCheckpoint < record.checkpoints.size()) {
    const MatchRecord::Checkpoint& c = record.checkpoints[nextCheckpoint];
    if (onCheckpoint) onCheckpoint(c, out.finalHash);
    // The step counts too: a match that ends before this checkpoint diverges whatever its hash.
    if (c.step != out.steps || c.hash != out.finalHash) diverged(c, out.finalHash);
  }
  // The placings are read from the state, so this must come before it is freed.
  for (auto e = state->GetResultsEnumerator(); e.MoveNext();)
    out.placings.push_back({e.Current(), e.CurrentRank(), e.CurrentDeathFrame()});
  Pool<GameState>::Free(state);
  return out;
}

}  // namespace gf
