/*
 * Picks inputs for participants by growing a tree of cloned match states and carrying values back
 * from its leaves. MiniMaxInputs steps a copy once to see whether anyone has a real choice;
 * Process and AddChildren then grow the tree, PropagateUpwards values it, and Free returns it
 * before the shared child list is cleared. A decision entry packs the participant in its low bits
 * (k_AI_MOVE_MASK) and the input above them (k_AI_MOVE_FP). The list, the counts and the best-move
 * scratch are static, so two searches must not overlap.
 */
#include "sim/GameStateAI.h"

#include <limits>
#include <memory>

#include "core/Log.h"
#include "sim/MathUtils.h"
#include "core/Pool.h"
#include "sim/Random.h"

namespace gf {

namespace {
using Input = GameState::Input;
using AINode = GameState::AINode;
constexpr int32_t N = GameState::k_MAX_PLAYER_NUMBER;

constexpr AINode::Inputs AllInputs(Input v) {
  AINode::Inputs a{};
  for (auto& e : a) e = v;
  return a;
}
}  // namespace

// Built by a constexpr function, so it is constant-initialised and ready before static
// initialisers that run code.
const AINode::Inputs AINode::k_AUTOSHOT_INPUTS = AllInputs(Input::AUTOSHOOT);
std::array<int32_t, N> AINode::s_countByUser{};
std::vector<AINode*> AINode::s_childList;
GameState::BestMovePick AINode::s_bestMove{};

void GameState::InitializeAIPools() {
  // The AINode pool stands for the whole set: once it exists, a repeated call changes nothing.
  if (Pool<AINode>::IsInitialized()) return;
  Pool<AINode>::Initialize(k_AI_POOL_SIZE);
  Pool<StateValue>::Initialize(k_AI_POOL_SIZE);
  AINode::s_childList.reserve(k_AI_POOL_SIZE);  // a tree within the pool never grows it
}

// ---- Evaluation ----

void GameState::EstimateImmediateValue(std::span<float> outVals, float boostVal, float superVal,
                                       float needRotationVal) const {
  const int32_t T = m_gameTime;
  float sum = 0.0f;
  for (int32_t t = 0; t < N; ++t) {
    const PlayerState& p = m_playerStates[t];
    if (!p.m_active) {
      outVals[t] = 0.0f;
      continue;
    }
    // Danger: anyone who could kill t now.
    float v = 1.0f;
    // A certain kill sets 0 and ends the loop, so a shooter who first needs a rotation cannot
    // raise the value again. The result does not depend on the order of participants.
    for (int32_t i = 0; i < N; ++i) {
      if (i == t || !m_playerStates[i].m_active) continue;  // the dead shoot nobody
      const CanKillResult r = CanKill(i, t);
      if (r == CanKillResult::NO_IF_ROTATION_HAPPENS) {
        v = needRotationVal;
      } else if (r == CanKillResult::YES) {
        v = 0.0f;
        break;
      }
    }
    if (p.m_boostCount > 0)
      v += (p.m_nextBulletType == BulletType::SUPER ? superVal : 0.0f) + static_cast<float>(p.m_boostCount) * boostVal;

    // Ground: how soon the tile falls, allowing the walk to safer ground. A tile without a fall
    // period (0) counts as safe, like one that never falls.
    const int32_t tile = TileIndex(*m_shape, p.CellX(), p.CellY(), p.m_z);
    const int32_t period = tile >= 0 ? m_shape->m_blockPeriod[tile] : 0;
    const int32_t j = period - 1;
    float h;
    // Periods 1 to 3 index k_BLOCK_TIMES_FRAMES as 0 to 2; higher ones take the full ground value.
    // The margin is the frames left after the estimated walk to safety, scaled by k_BLOCK_DIV and
    // clamped to 0..1, so a tile that falls before the walk could end adds 0.
    if (period != 0 && j < 3) {
      const float l = (static_cast<float>(k_BLOCK_TIMES_FRAMES[j]) -
                       (static_cast<float>(T) + static_cast<float>(m_shape->m_distToSafety[tile]) * k_EST_FRAMES_PER_TILE)) *
                      k_BLOCK_DIV;
      h = l >= 1.0f ? k_MAX_BLOCK_VAL : (l < 0.0f ? 0.0f : l * k_MAX_BLOCK_VAL);
    } else {
      h = k_MAX_BLOCK_VAL;
    }
    outVals[t] = v + h;
    sum += outVals[t];
  }
  // Strong rivals lower one's own value. sum was completed first from the raw values, so sum -
  // outVals[t] is the others' raw total even after earlier entries were rewritten: raw 2 and 1
  // become 2 / (1 + k_SUM_REDUCTION) and 1 / (1 + 2 * k_SUM_REDUCTION).
  for (int32_t t = 0; t < N; ++t) outVals[t] = outVals[t] / (1.0f + (sum - outVals[t]) * k_SUM_REDUCTION);
}

// ---- Tree ----

bool AINode::RealChoiceAvailable(const ClearableList<int32_t>& list) {
  if (list.Size() < 2) return false;
  std::array<int32_t, N> count{};
  for (int32_t e : list)
    if (++count[e & k_AI_MOVE_MASK] >= 2) return true;
  return false;
}

void AINode::Process(ClearableList<int32_t>& list, int32_t toDepth) {
  m_depth = toDepth;
  for (;;) {
    const LookAheadEnd end = m_state->LookAheadFrame(k_AUTOSHOT_INPUTS, &list, m_carry);
    if (end == LookAheadEnd::OVER) return;  // m_state is as good as the match's final state
    if (end == LookAheadEnd::CHOICE) break;
  }
  // A leaf ends here and is scored later by GetValue. Depth 3 therefore branches at two levels,
  // and depth 1 or less at none.
  if (toDepth <= 1) return;
  // Must read list to its end before the recursion below, which hands the same list down to be
  // refilled.
  AddChildren(list);
  // By index: processing a child adds its own children to the shared list, which may move it.
  for (int32_t i = 0; i < m_children.size(); ++i) m_children[i]->Process(list, toDepth - 1);
}

void AINode::AddChildren(const ClearableList<int32_t>& list) {
  s_countByUser.fill(0);
  for (int32_t e : list) ++s_countByUser[e & k_AI_MOVE_MASK];
  int32_t childCount = 1;
  // Participants with a single way stay out of the product and keep automatic fire.
  for (int32_t c : s_countByUser)
    if (c > 1) childCount *= c;

  // n is a mixed-base number with one digit per participant who has a choice. With two ways for
  // participant 0 and three for participant 4 there are 6 children; n = 5 gives 5 % 2 = 1, leaves
  // 2, then 2 % 3 = 2: the second way and the third way.
  for (int32_t n = 0; n < childCount; ++n) {
    Inputs inputs = k_AUTOSHOT_INPUTS;
    int32_t rest = n;
    for (int32_t k = 0; k < N; ++k) {
      const int32_t c = s_countByUser[k];
      if (c <= 1) continue;
      int32_t digit = rest % c;
      rest /= c;
      for (int32_t e : list) {
        if ((e & k_AI_MOVE_MASK) != k) continue;
        // Counts down this participant's own entries, which may lie scattered through the list.
        if (digit-- == 0) {
          inputs[k] = static_cast<Input>(e >> k_AI_MOVE_FP);
          break;
        }
      }
    }
    GameState* state = m_state->Clone();
    FrameCarry carry = m_carry;
    // Takes the chosen step at once; otherwise the child's Process would start at the same
    // junction again.
    state->LookAheadFrame(inputs, nullptr, carry);
    // Done after the step, so the simulation still saw automatic fire. NONE now marks a
    // participant without a choice, which the comparison with m_bestInput in PropagateUpwards
    // relies on.
    for (Input& in : inputs)
      if (in == Input::AUTOSHOOT) in = Input::NONE;

    AINode* child = Pool<AINode>::Get();
    child->m_input = inputs;
    child->m_state = state;
    child->m_carry = carry;
    AddChild(child);
  }
}

void AINode::AddChild(AINode* child) {
  if (m_children.empty()) m_children.start = static_cast<int32_t>(s_childList.size());
  s_childList.push_back(child);
  ++m_children.count;
}

std::array<float, N>& AINode::GetValue(bool fill) {
  // An array already present is returned as it is, so values an inner node got from its children
  // are not replaced by an estimate. With fill off, the caller has to write a new array itself.
  if (!m_val) {
    m_val = Pool<StateValue>::Get();
    if (fill) m_state->EstimateImmediateValue(m_val->m_vals, k_BOOST_VAL, k_SUPER_VAL, k_NEED_ROTATION_VAL);
  }
  return m_val->m_vals;
}

void AINode::PropagateUpwards() {
  if (m_children.empty()) return;
  for (int32_t i = 0; i < m_children.size(); ++i) m_children[i]->PropagateUpwards();

  // Filled only after the children's own passes, because each of those overwrites this shared
  // scratch.
  BestMovePick& pick = s_bestMove;
  pick.m_minVals.fill(std::numeric_limits<float>::max());
  pick.m_worstPerPlayer.fill(std::numeric_limits<float>::max());
  for (int32_t c = 0; c < m_children.size(); ++c) {
    AINode* child = m_children[c];
    const auto& vals = child->GetValue(true);
    for (int32_t j = 0; j < N; ++j) {
      const float x = vals[j];
      // A slot still at the float maximum afterwards means that no child used this input for this
      // participant.
      float& slot = pick.m_minVals[j + N * static_cast<int32_t>(child->m_input[j])];
      slot = MathUtils::Min(slot, x);
      pick.m_worstPerPlayer[j] = MathUtils::Min(pick.m_worstPerPlayer[j], x);
    }
  }

  // Each participant takes the way whose worst outcome is best; near ties are broken at random.
  for (int32_t i = 0; i < N; ++i) {
    Input best = Input::NONE;
    float bestVal = k_AI_MIN_VALUE;
    int32_t ties = 0;
    for (int32_t u = 1; u <= 4; ++u) {
      const float c = pick.m_minVals[i + N * u];
      // Drops inputs that no child used and those k_AI_TIE_EPSILON or more below the best so far.
      if (!(c < k_AI_MAX_VALUE && c > bestVal - k_AI_TIE_EPSILON)) continue;
      if (c > bestVal) {
        best = static_cast<Input>(u);
        bestVal = c;
        ties = 0;
      } else {
        // The first tie replaces the pick with chance 1/2, the second with 1/3, so three equal
        // ways end at 1/3 each. bestVal stays at the top value, so a row of near ties cannot drift
        // downwards.
        if (RandomUtils::RangeNonSync(0, ties + 2) == 0) best = static_cast<Input>(u);
        ++ties;
      }
    }
    pick.m_bestInput[i] = best;
  }

  m_bestChild = nullptr;
  // The picks were made independently of each other; this finds the child in which they occur
  // together.
  for (int32_t c = 0; c < m_children.size(); ++c) {
    if (m_children[c]->m_input == pick.m_bestInput) {
      m_bestChild = m_children[c];
      break;
    }
  }
  auto& own = GetValue(false);
  if (!m_bestChild) {
    // Every combination of offered ways is a child, so this cannot happen for lists the step
    // produces; a state estimate keeps the parent's minimax meaningful all the same.
    m_state->EstimateImmediateValue(own, k_BOOST_VAL, k_SUPER_VAL, k_NEED_ROTATION_VAL);
    return;
  }
  const auto& bestVals = m_bestChild->GetValue(true);
  // A participant with a choice takes the best child's value. One without a choice depends on what
  // the others do, so its worst value over the children is mixed in.
  for (int32_t k = 0; k < N; ++k) {
    own[k] = pick.m_bestInput[k] != Input::NONE
                 ? bestVals[k]
                 : k_AI_BEST_WEIGHT * bestVals[k] + k_AI_WORST_WEIGHT * pick.m_worstPerPlayer[k];
  }
}

void AINode::Free() {
  // Children go back while their block in s_childList can still be read. The node itself is
  // returned by its caller.
  for (int32_t i = 0; i < m_children.size(); ++i) {
    AINode* child = m_children[i];
    child->Free();
    Pool<AINode>::Free(child);
  }
  m_children = {};
  m_bestChild = nullptr;
  // Forget what went back to the pools: a reused node must not hand out another node's arrays.
  if (m_state) Pool<GameState>::Free(m_state);
  m_state = nullptr;
  if (m_val) Pool<StateValue>::Free(m_val);
  m_val = nullptr;
  m_input.fill(Input::NONE);
  m_carry = {};  // nothing known about whatever state the node gets next
}

// ---- Entry points ----

void GameState::MiniMaxInputs(const GameState& state, std::span<Input> outInputs, ClearableList<int32_t>& immediateChoices,
                              int32_t depth) {
  const int32_t startCount = Pool<GameState>::Count();
  const size_t written = outInputs.size() < static_cast<size_t>(N) ? outInputs.size() : static_cast<size_t>(N);
  for (size_t i = 0; i < written; ++i) outInputs[i] = Input::AUTOSHOOT;

  GameState* probe = state.Clone();
  bool needRefresh = false;
  // Only a probe: the state before the frame becomes the root, which runs this frame again and
  // meets the same choice. On null the outputs stay at automatic fire.
  GameState* before = probe->ProcessFrame(AINode::k_AUTOSHOT_INPUTS, needRefresh, &immediateChoices, false);
  Pool<GameState>::Free(probe);
  if (!before) return;
  if (!AINode::RealChoiceAvailable(immediateChoices)) {
    Pool<GameState>::Free(before);
    return;
  }

  AINode* root = Pool<AINode>::Get();
  root->m_state = before;
  root->Process(immediateChoices, depth);
  root->PropagateUpwards();
  // There is no best child when depth allowed no branching; otherwise participants without a
  // choice receive NONE.
  if (root->m_bestChild)
    for (size_t i = 0; i < written; ++i) outInputs[i] = root->m_bestChild->m_input[i];
  root->Free();
  Pool<AINode>::Free(root);
  // Has to follow Free, which still walks the list. clear keeps the reserved capacity for the next
  // search.
  AINode::s_childList.clear();

  const int32_t endCount = Pool<GameState>::Count();
  if (endCount != startCount) LogWarning("Start GS count ", startCount, ", end ", endCount);
}

int32_t GameState::SearchDepth(int32_t livePlayers, int32_t difficulty) {
  // More live players mean more combinations per level, so the cap shrinks: at difficulty 5, two
  // players get 4 and six get 2. With 1 or 0, MiniMaxInputs builds no children.
  const int32_t cap = livePlayers >= 10 ? 0 : livePlayers >= 7 ? 1 : livePlayers >= 5 ? 2 : livePlayers >= 3 ? 3 : 4;
  return MathUtils::Min(difficulty, cap);
}

GameState::Input GameState::PickAtRandom(const GameState&, int32_t) {
  // The upper bound is exclusive, so r is 0 to 5; lower numbers are cast straight to the input of
  // that value.
  const int32_t r = RandomUtils::RangeNonSync(0, 6);
  return r == 5 ? Input::AUTOSHOOT : static_cast<Input>(r);
}

void GameState::PickAllAtRandom(const GameState& state, std::span<Input> inputs, int32_t firstPlayer) {
  for (size_t i = 0; i < inputs.size(); ++i) inputs[i] = PickAtRandom(state, firstPlayer + static_cast<int32_t>(i));
}

GameState::ActorFunc GameState::GetMiniMaxIndividualFunc(int32_t depth) {
  struct Scratch {
    std::array<Input, N> inputs{};
    ClearableList<int32_t> choices{36};
  };
  // Copies of the returned function share this scratch, so their calls must not overlap. Each call
  // searches for all participants and keeps one answer.
  auto scratch = std::make_shared<Scratch>();
  return [scratch, depth](GameState& state, int32_t index) {
    MiniMaxInputs(state, scratch->inputs, scratch->choices, depth);
    return scratch->inputs[index];
  };
}

}  // namespace gf
