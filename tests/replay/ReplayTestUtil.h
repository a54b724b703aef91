/*
 * Plays one seeded match without a screen and returns its recording. Each step picks the inputs,
 * overrides those of player 0, advances the state and passes the result to the recorder. The
 * snapshots that stepping returns go back to the pool, as does the state itself at the end.
 */
#pragma once
// A match recorded headless the way the driver records one: seeded, set up, stepped with the
// shared inputs and a local player who turns and shoots on a fixed rhythm.
#include "core/Pool.h"
#include "replay/MatchRecorder.h"
#include "replay/MatchSteps.h"
#include "sim/Random.h"

namespace gf::test {

inline MatchRecord RecordHeadless(int32_t seed, int32_t board, int32_t players, int32_t difficulty, int32_t maxSteps) {
  using Input = GameState::Input;
  if (!Pool<GameState>::IsInitialized()) GameState::InitializePools();
  MatchRecord setup;
  setup.seed = seed;
  setup.board = board;
  setup.difficulty = difficulty;
  constexpr const char* k_NAMES[] = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ida", "Jo", "Kit", "Lu"};
  // There are twelve names, so players must not exceed 12.
  for (int i = 0; i < players; ++i) setup.participants.push_back({k_NAMES[i], 1, 1, 1});
  MatchRecorder recorder;
  recorder.Begin(setup);
  // Seeded before Initialize, so that draws made during set-up repeat too.
  RandomUtils::Shared().SetSeed(seed);
  GameState* state = Pool<GameState>::Get();
  state->Initialize({}, players, difficulty, board);
  std::array<Input, GameState::k_MAX_PLAYER_NUMBER> inputs{};
  ClearableList<int32_t> choices{32};
  constexpr Input k_RHYTHM[] = {Input::LEFT, Input::SHOOT, Input::UP, Input::RIGHT, Input::SHOOT, Input::DOWN};
  for (int step = 1; step <= maxSteps; ++step) {
    MatchSteps::ChooseInputs(*state, inputs, choices, {players, difficulty, true, false});
    // Step 23 gives index 1, SHOOT; LEFT first comes at step 138.
    inputs[0] = step % 23 == 0 ? k_RHYTHM[(step / 23) % 6] : Input::NONE;
    bool refresh = false;
    GameState* before = state->ProcessFrame(std::span<const Input>(inputs.data(), players), refresh, nullptr, true, difficulty);
    recorder.OnStep(inputs[0], true, *state, before == nullptr);
    // Null means the match is over; the last step has already been recorded by then.
    if (!before) break;
    Pool<GameState>::Free(before);
  }
  Pool<GameState>::Free(state);
  return recorder.Finish();
}

}  // namespace gf::test
