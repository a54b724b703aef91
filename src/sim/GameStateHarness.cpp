/*
 * Plays whole matches between decision functions and turns finishing ranks into average scores, to
 * compare how well the functions do. DoSimulation deals two search depths out to the actors and
 * calls SimulateGame, which runs a match for each board and seating in the range and adds up
 * scores by actor, not by seat. The seat tables are static, so one simulation must end before
 * another begins, and the state and AI pools have to be filled beforehand.
 */
#include <charconv>
#include <string>

#include "core/Log.h"
#include "sim/GameStateAI.h"
#include "core/Pool.h"

namespace gf {

namespace {
using Input = GameState::Input;
constexpr int32_t N = GameState::k_MAX_PLAYER_NUMBER;

// Shortest text that reads back as the same value, as the harness's log lines show numbers.
template <typename T>
std::string Shortest(T value) {
  char buf[64];
  // to_chars writes no terminator, so the text ends at res.ptr. 64 characters hold the shortest
  // form of any float or double.
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}
}  // namespace

std::array<GameState::ActorFunc, GameState::k_MAX_PLAYER_NUMBER> GameState::s_curActors;
std::array<GameState::Input, GameState::k_MAX_PLAYER_NUMBER> GameState::s_curInputs{};
std::array<int32_t, GameState::k_MAX_PLAYER_NUMBER> GameState::s_invIdxLookup{};

void GameState::SimulateGame(std::span<const ActorFunc> actors, std::span<float> outScores) {
  SimulateGame(actors, outScores, SimulationRange());
}

std::array<std::string, 2> GameState::DoSimulation() { return DoSimulation(SimulationRange()); }

void GameState::SimulateGame(std::span<const ActorFunc> actors, std::span<float> outScores, const SimulationRange& range) {
  for (int32_t i = 0; i < N; ++i) outScores[i] = 0.0f;
  int32_t matches = 0;
  for (int32_t b = range.firstBoard; b < range.lastBoard; ++b) {
    for (int32_t a = range.firstArrangement; a < range.lastArrangement; ++a) {
      // Seat actor i in the (r + 1)-th still empty seat, r being the next digit of a in a
      // falling-base count: only the first two actors move over the 24 arrangements.
      std::array<bool, N> taken{};
      // For a = 13, 13 % 12 = 1 puts actor 0 in seat 1; then 1 % 11 = 1 puts actor 1 in the second
      // empty seat, seat 2. Later digits are 0, so the others fill up from seat 0.
      int32_t n = a, m = N;
      for (int32_t i = 0; i < N; ++i) {
        const int32_t r = n % m;
        n /= m;
        for (int32_t seat = 0, empty = -1; seat < N; ++seat) {
          // The || skips the increment for taken seats, so empty counts free ones.
          if (taken[seat] || ++empty != r) continue;
          taken[seat] = true;
          s_curActors[seat] = actors[i];
          s_invIdxLookup[seat] = i;
          break;
        }
        --m;
      }

      GameState* state = Pool<GameState>::Get();
      state->Initialize({}, N, 3, b);
      for (;;) {
        // Inputs are collected from everybody before the frame runs, so no one acts on a state the
        // others have already moved.
        for (int32_t seat = 0; seat < N; ++seat) s_curInputs[seat] = s_curActors[seat](*state, seat);
        bool needRefresh = false;
        GameState* before = state->ProcessFrame(s_curInputs, needRefresh, nullptr, true);
        if (!before) break;
        // Without this, each frame would keep one more state out of the pool.
        Pool<GameState>::Free(before);
      }
      // Rank 1 scores 1, rank 2 about 0.33, rank 3 about -0.33 and rank 4 -1.
      for (auto e = state->GetResultsEnumerator(); e.MoveNext();)
        outScores[s_invIdxLookup[e.Current()]] += 1.6666666f - 0.6666667f * static_cast<float>(e.CurrentRank());
      Pool<GameState>::Free(state);
      ++matches;
      if (range.onMatchDone) range.onMatchDone(b, a, matches);
    }
  }
  const float scale = 1.0f / static_cast<float>(range.BoardCount() * range.ArrangementCount());
  for (int32_t i = 0; i < N; ++i) outScores[i] *= scale;
}

std::array<std::string, 2> GameState::DoSimulation(const SimulationRange& range) {
  const std::array<ActorFunc, 2> funcs{GetMiniMaxIndividualFunc(3), GetMiniMaxIndividualFunc(5)};
  std::array<ActorFunc, N> actors;
  std::array<int32_t, N> funcOfActor{};
  for (int32_t i = 0; i < N; ++i) {
    // Actor 1 searches at depth 5 against eleven at depth 3, hence the division by group size
    // below.
    funcOfActor[i] = i == 1 ? 1 : 0;
    actors[i] = funcs[funcOfActor[i]];
  }
  std::array<float, N> scores{};
  SimulateGame(actors, scores, range);

  std::array<float, 2> sum{};
  std::array<int32_t, 2> count{};
  for (int32_t i = 0; i < N; ++i) {
    sum[funcOfActor[i]] += scores[i];
    ++count[funcOfActor[i]];
  }
  std::array<std::string, 2> lines;
  for (int32_t f = 0; f < 2; ++f) {
    const float average = sum[f] / static_cast<float>(count[f]);
    // Undoes the score formula of SimulateGame: an average of 1 gives (5 - 3) / 2 = rank 1, and -1
    // gives rank 4.
    const double rank = static_cast<double>(5.0f - 3.0f * average) * 0.5;
    lines[f] = std::string("[") + std::to_string(f) + "] score = " + Shortest(average) + "(rank = " + Shortest(rank);
    LogInfo(lines[f]);
  }
  return lines;
}

}  // namespace gf
