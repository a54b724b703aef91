// gridfire-sim show: one headless match at difficulty 0, told in plain words (./scripts/play.sh
// runs it until the windowed game exists).
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Commands.h"
#include "core/Log.h"
#include "sim/GameState.h"
#include "core/Pool.h"
#include "sim/Random.h"

namespace gf::sim_tool {

namespace {

using Input = GameState::Input;

// A board of -1 stands for no board chosen. It is handed to Initialize as it is, and the heading
// reads the board number back from the state. seedGiven tells an explicit --seed 0 from no seed at
// all.
struct ShowArgs {
  int seed = 0, board = -1, players = GameState::k_MAX_PLAYER_NUMBER;
  bool seedGiven = false;
};

// The table points into `a`, so ParseFlags writes the values straight there and flags that are
// absent keep the defaults.
bool ParseShowArgs(int argc, char** argv, ShowArgs& a) {
  const IntFlag ints[] = {
      {"--seed", &a.seed, INT_MIN, INT_MAX, &a.seedGiven},
      {"--board", &a.board, -1, GameBoardShape::k_BOARD_COUNT - 1},
      {"--players", &a.players, 2, GameState::k_MAX_PLAYER_NUMBER},
  };
  return ParseFlags(argc, argv, ints, {}, k_SHOW_USAGE);
}

// "1:02.5" for frame 3750.
std::string Clock(int frame) {
  char buf[32];
  // Works in whole tenths of a second, rounded down. At 60 steps a second frame 3750 gives 625
  // tenths: 625 / 600 is 1 minute, 62 % 60 is 2 seconds, and 625 % 10 is 5 tenths.
  const int tenths = frame * 10 / GameState::k_FPS;
  std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return buf;
}

// Index 0 is spoken of as the reader's own player; the rest are opponents under their index.
std::string Name(int idx) {
  char buf[32];
  std::snprintf(buf, sizeof buf, idx == 0 ? "player %d (you)" : "opponent %d", idx);
  return buf;
}

const char* Ordinal(int place) {
  // The empty entry at 0 lets a place be used directly as the index; places outside 1 to 12 give
  // "?".
  static const std::array<const char*, 13> k_NAMES = {"",    "1st", "2nd",  "3rd",  "4th",  "5th", "6th",
                                                      "7th", "8th", "9th", "10th", "11th", "12th"};
  return place >= 1 && place <= 12 ? k_NAMES[place] : "?";
}

// How one participant left the match, filled in on the frame it happens. The defaults describe
// someone still in at the end: no reason and no shooter.
struct Exit {
  PlayerDeadReason reason = PlayerDeadReason::NONE;
  int frame = 0;
  int shooter = -1;
  BulletType bullet = BulletType::NORMAL;
};

const char* SpecialShot(const Exit& e) {
  // Without a shooter no bullet was found, so `bullet` is just its default and must not be
  // described.
  if (e.shooter < 0) return "a special shot";
  switch (e.bullet) {
    case BulletType::SLOW: return "a slow shot from behind";
    case BulletType::SUPER: return "a super shot";
    case BulletType::FAST: return "a fast shot from behind";
    case BulletType::DOUBLE: return "a double shot from behind";
    default: return "a special shot";
  }
}

// The hit phrases are worded to follow "was" in the running report, and the same text is reused in
// the final table. A super shot by participant 2 reads "hit by a super shot by opponent 2".
std::string HowOut(const Exit& e) {
  std::string by = e.shooter >= 0 ? " by " + Name(e.shooter) : "";
  switch (e.reason) {
    case PlayerDeadReason::BULLET_HIT: return "shot from behind" + by;
    case PlayerDeadReason::SPECIAL_HIT: return std::string("hit by ") + SpecialShot(e) + by;
    case PlayerDeadReason::STAGE_FALL: return "fell with the floor";
    case PlayerDeadReason::TIME_LIMIT: return "still running when time ran out";
    default: return "survived to the end";
  }
}

}  // namespace

int RunShow(int argc, char** argv) {
  ShowArgs a;
  if (!ParseShowArgs(argc, argv, a)) return 2;
  // The chosen seed is printed in the heading, so a later run can be given the same one.
  if (!a.seedGiven) a.seed = static_cast<int>(std::random_device{}());
  static_cast<StandaloneRandom&>(RandomUtils::Shared()).SetSeed(a.seed);
  SetMinLogLevel(LogLevel::Warning);
  // The pools have to be set up before the first state is taken from one.
  GameState::InitializePools();

  GameState* state = Pool<GameState>::Get();
  state->Initialize({}, a.players, 0, a.board);
  std::printf("Gridfire: one headless match on board %d with %d participants (seed %d).\n", state->m_boardNum,
              a.players, a.seed);
  std::printf("Everyone presses random buttons, aiming automatically; the rules run at %d steps a second.\n\n",
              GameState::k_FPS);

  // Step the match, noting each participant's way out as it happens.
  std::array<Exit, GameState::k_MAX_PLAYER_NUMBER> exits{};
  std::vector<Input> inputs(static_cast<size_t>(a.players));
  for (;;) {
    // ProcessFrame changes the state in place, so who was active and the block stage are noted
    // first; exits and floor falls are then found by comparing before with after.
    std::array<bool, GameState::k_MAX_PLAYER_NUMBER> wasActive{};
    for (int i = 0; i < GameState::k_MAX_PLAYER_NUMBER; ++i) wasActive[i] = state->m_playerStates[i].m_active;
    const int stageBefore = state->m_blockStep;

    GameState::PickAllAtRandom(*state, inputs);
    bool needRefresh = false;
    // Null means that the match is over. Otherwise the returned state is a second pooled object,
    // which this loop has to free.
    GameState* prev = state->ProcessFrame(inputs, needRefresh, nullptr, true, 0);

    std::vector<int> fell;
    for (int i = 0; i < GameState::k_MAX_PLAYER_NUMBER; ++i) {
      const PlayerState& p = state->m_playerStates[i];
      // Passes over those already out as well as those still playing, so each exit is recorded in
      // the frame where it happened.
      if (!wasActive[i] || p.m_active) continue;
      Exit& e = exits[i];
      e.reason = p.m_deadReason;
      e.frame = p.m_deadTime;
      // The bullet that hit it: one fired this frame hit at once (it is gone by now, so look in
      // the snapshot taken after the inputs); the others are still marked in the new state.
      auto findShooter = [&](const GameState& s) {
        for (const BulletState& b : s.m_bulletStates) {
          if (b.m_active && b.m_hitting && b.m_hitPlayerId == i) {
            e.shooter = b.m_parent;
            e.bullet = b.m_type;
          }
        }
      };
      if (prev) findShooter(*prev);
      // The new state is searched second, so a bullet found there replaces one found in the
      // snapshot.
      findShooter(*state);
      // Falls are gathered to be named together on the floor's line below, and time-limit exits
      // get no line here because "Time is up." covers them after the loop.
      if (e.reason == PlayerDeadReason::STAGE_FALL) {
        fell.push_back(i);
      } else if (e.reason != PlayerDeadReason::TIME_LIMIT) {
        std::printf("  %s  %s was %s.\n", Clock(e.frame).c_str(), Name(i).c_str(), HowOut(e).c_str());
      }
    }
    if (state->m_blockStep != stageBefore) {
      std::printf("  %s  Floor falls away (stage %d)", Clock(state->m_gameTime).c_str(), state->m_blockStep);
      if (fell.empty()) std::printf("; nobody was standing on it.\n");
      for (size_t k = 0; k < fell.size(); ++k) {
        std::printf("%s%s", k == 0 ? ": " : ", ", Name(fell[k]).c_str());
      }
      if (!fell.empty()) std::printf(" fell.\n");
    }
    // Leaving only after the reports above keeps the exits of the last frame in the output. There
    // is nothing to free in that case.
    if (!prev) break;
    Pool<GameState>::Free(prev);
  }
  if (state->m_gameTime >= GameState::k_TIME_LIMIT) {
    std::printf("  %s  Time is up.\n", Clock(state->m_gameTime).c_str());
  }

  std::printf("\nFinal places:\n");
  std::vector<std::array<int, 2>> order;  // index, place; printed winner first
  // The enumerator hands out places from the last to the winner, hence the list that is walked
  // backwards below.
  for (auto e = state->GetResultsEnumerator(); e.MoveNext();) order.push_back({e.Current(), e.CurrentRank()});
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const int idx = (*it)[0];
    const Exit& e = exits[idx];
    // A survivor's frame is still 0, so printing a time would be misleading.
    std::string when = e.reason == PlayerDeadReason::NONE ? "" : " at " + Clock(e.frame);
    std::printf("  %-4s %-16s %s%s\n", Ordinal((*it)[1]), Name(idx).c_str(), HowOut(e).c_str(), when.c_str());
  }
  // The results are read from this state, so it goes back to the pool last.
  Pool<GameState>::Free(state);
  return 0;
}

}  // namespace gf::sim_tool
