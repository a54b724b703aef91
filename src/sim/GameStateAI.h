#pragma once
// The opponent search: a minimax over decision points of the match's own simulation.
//
// MiniMaxInputs lets everybody run on with automatic fire until someone reaches a junction
// with more than one way, branches over every combination of the offered ways, repeats that to
// `depth` decision levels, scores the leaves with EstimateImmediateValue and lets each
// participant take the way whose worst outcome is best. Trees live only inside one call; nodes,
// states and value arrays come from pools filled by InitializeAIPools (4096 each) and are all
// returned before the call ends. Single-threaded: the scratch statics below are shared.
#include <array>
#include <cstdint>
#include <vector>

#include "sim/ClearableList.h"
#include "sim/GameState.h"

namespace gf {

// One value per participant for a searched state.
struct GameState::StateValue {
  std::array<float, k_MAX_PLAYER_NUMBER> m_vals{};
};

// Scratch of PropagateUpwards: worst value per (participant, input), the chosen inputs and
// each participant's worst value over all children.
struct GameState::BestMovePick {
  static constexpr int32_t k_LEN = 60;  // index participant + 12 x input
  std::array<float, k_LEN> m_minVals{};
  std::array<Input, k_MAX_PLAYER_NUMBER> m_bestInput{};
  std::array<float, k_MAX_PLAYER_NUMBER> m_worstPerPlayer{};
};

class GameState::AINode {
 public:
  using Inputs = std::array<Input, k_MAX_PLAYER_NUMBER>;
  static const Inputs k_AUTOSHOT_INPUTS;

  // Children are made from the node pool; the vector keeps its capacity across reuse so a
  // warm pool stops allocating.
  std::vector<AINode*> m_children;
  AINode* m_bestChild = nullptr;
  GameState* m_state = nullptr;    // owned; returned to its pool by Free
  StateValue* m_val = nullptr;     // owned; created on demand by GetValue
  Inputs m_input{};                // the inputs that led here from the parent (NONE = no choice)
  int32_t m_depth = 0;             // remaining decision levels when processed

  // True when some participant has at least two entries in the decision list.
  static bool RealChoiceAvailable(const ClearableList<int32_t>& list);
  // Runs m_state on with automatic fire until a real choice arises (or the match ends); the
  // node keeps the state just before that frame. Above the last level, adds and processes one
  // child per combination of the offered ways.
  void Process(ClearableList<int32_t>& list, int32_t toDepth = 1);
  // One child per combination of the ways offered in list, each stepped one frame.
  void AddChildren(const ClearableList<int32_t>& list);
  // Minimax per participant from the leaves up; chooses m_bestChild.
  void PropagateUpwards();
  // The node's values, estimated from m_state on first use when fill is set.
  std::array<float, k_MAX_PLAYER_NUMBER>& GetValue(bool fill = true);
  // Returns children, state and values to their pools and forgets them.
  void Free();

  static std::array<int32_t, k_MAX_PLAYER_NUMBER> s_countByUser;
  static BestMovePick s_bestMove;
};

}  // namespace gf
