/*
 * Decides what happens in one step of a match and condenses the resulting state into a number, so
 * that live play and re-simulation can be compared. For each step ChooseInputs comes first and
 * PutRecordedInput may then overwrite slot 0, so the reverse order would lose the recorded input.
 * The caller owns the cursor into the record and carries it from step to step. StateHash feeds the
 * state through a Hasher in a fixed order.
 */
#include "replay/MatchSteps.h"

#include <type_traits>

#include "sim/Random.h"

namespace gf::MatchSteps {

void ChooseInputs(const GameState& state, std::span<GameState::Input> inputs, ClearableList<int32_t>& choices,
                  const InputRules& rules) {
  // The search gets deeper with the difficulty and shallower with more survivors.
  const int depth = GameState::SearchDepth(state.CalculateLivePlayers(), rules.difficulty);
  if (depth >= 1) {
    GameState::MiniMaxInputs(state, inputs, choices, depth + 1);
  } else if (rules.started && rules.playerCount >= 2) {
    // With 4 players and no localSearch, first is 1 and the span covers slots 1 to 3. When neither
    // branch runs, inputs keeps what the caller passed in.
    const int first = rules.localSearch ? 0 : 1;
    GameState::PickAllAtRandom(state, inputs.subspan(first, rules.playerCount - first), first);
  }
}

void PutRecordedInput(const MatchRecord& record, int32_t step, size_t& next, std::span<GameState::Input> inputs) {
  if (record.localSearch && record.inputs.empty()) return;
  inputs[0] = GameState::Input::NONE;
  // The cursor moves only on an exact match. With events at steps 3 and 7 it waits at 0 until step
  // 3, then at 1 until step 7. Steps must therefore ascend without duplicates and be asked for one
  // by one, or the cursor sticks.
  if (next < record.inputs.size() && record.inputs[next].step == step) inputs[0] = record.inputs[next++].input;
}

void DrawBoardAndTheme(int32_t seed, int32_t& board, int32_t& theme) {
  // Changing this constant, or the order of the two draws, would put existing seeds on other
  // boards and themes.
  StandaloneRandom setup(seed ^ 0x5E7B0A2D);
  board = setup.Range(0, GameBoardShape::k_BOARD_COUNT);
  theme = setup.Range(0, 4) + 1;
}

namespace {

class Hasher {
 public:
  void Add(int32_t value) { Mix(value); }
  void Add(FixedPoint value) { Mix(value.GetRaw()); }
  void Add(bool value) { Mix(value ? 1 : 0); }
  template <typename E>
    requires std::is_enum_v<E>
  void Add(E value) {
    Mix(static_cast<int64_t>(value));
  }
  void AddEntity(const FieldEntity& e) {
    Add(e.m_x);
    Add(e.m_y);
    Add(e.m_z);
    Add(e.m_active);
  }
  uint64_t Value() const { return m_h; }

 private:
  // Takes eight bytes, lowest first, by shifting, so the result does not depend on the machine's
  // byte order. Narrower values are widened first: an int32_t of -1 mixes eight 0xFF bytes.
  void Mix(int64_t value) {
    uint64_t v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i, v >>= 8) {
      m_h ^= v & 0xFF;
      m_h *= 0x100000001B3ull;
    }
  }
  uint64_t m_h = 0xCBF29CE484222325ull;
};

}  // namespace

// The order of the Add calls is part of the result: moving, adding or dropping one changes the
// hash of an unchanged state.
uint64_t StateHash(const GameState& s) {
  Hasher h;
  h.Add(s.m_gameTime);
  h.Add(s.m_blockStep);
  h.Add(s.m_difficulty);
  h.Add(s.m_boardNum);
  for (int32_t w : s.m_noramlItemDropRate) h.Add(w);
  for (const PlayerState& p : s.m_playerStates) {
    h.AddEntity(p);
    h.Add(p.m_direction);
    h.Add(p.m_nextRotation);
    h.Add(p.m_stunEndTime);
    h.Add(p.m_bulletStunEndTime);
    h.Add(p.m_boostEndTime);
    h.Add(p.m_boostCount);
    h.Add(p.m_tempBoostMult);
    h.Add(p.m_pausedTime);
    h.Add(p.m_deadTime);
    h.Add(p.m_rotating);
    h.Add(p.m_deadReason);
    h.Add(p.m_hitOtherPlayer);
    h.Add(p.m_dummy);
    h.Add(p.m_invincibleEndTime);
    h.Add(p.m_noTurnEndTime);
    h.Add(p.m_stopEndTime);
    h.Add(p.m_knockBackEndTime);
    h.Add(p.m_nextBulletType);
    h.Add(p.m_specialBulletEndTime);
    h.Add(p.m_lastShotTime);
  }
  for (const BulletState& b : s.m_bulletStates) {
    h.AddEntity(b);
    h.Add(b.m_direction);
    h.Add(b.m_parent);
    h.Add(b.m_vanishTime);
    h.Add(b.m_hitting);
    h.Add(b.m_hitPlayerId);
    h.Add(b.m_type);
    h.Add(b.m_dummy);
  }
  for (const ItemState& i : s.m_itemStates) {
    h.AddEntity(i);
    h.Add(i.m_type);
    h.Add(i.m_hitting);
    h.Add(i.m_createdTime);
    h.Add(i.m_activeTime);
    h.Add(i.m_pickedPlayerIdx);
    h.Add(i.m_sourceX);
    h.Add(i.m_sourceY);
    h.Add(i.m_sourceZ);
  }
  return h.Value();
}

}  // namespace gf::MatchSteps
