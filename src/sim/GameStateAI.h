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

#include "core/ClearableList.h"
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

  // The children, a block of the shared child list: a node's children are made together, so
  // they sit side by side there. One list reserved for the whole pool (instead of a growing list
  // per node) keeps a search free of allocation even as the pool hands out other nodes.
  struct Children {
    int32_t start = 0, count = 0;
    int32_t size() const { return count; }
    bool empty() const { return count == 0; }
    AINode* operator[](int32_t i) const { return s_childList[start + i]; }
  };
  Children m_children;
  AINode* m_bestChild = nullptr;
  GameState* m_state = nullptr;    // owned; returned to its pool by Free
  StateValue* m_val = nullptr;     // owned; created on demand by GetValue
  Inputs m_input{};                // the inputs that led here from the parent (NONE = no choice)
  int32_t m_depth = 0;             // remaining decision levels when processed
  // What m_state's next look-ahead frame may take as known (GameState::FrameCarry; the default,
  // knowing nothing, on a node fresh from the pool). Children start from their parent's: a
  // child's state is the parent's plus one frame, in which shots add their slots, and items
  // only ever go.
  FrameCarry m_carry;

  // True when some participant has at least two entries in the decision list.
  static bool RealChoiceAvailable(const ClearableList<int32_t>& list);
  // Runs m_state on with automatic fire (GameState::LookAheadFrame) until a real choice arises,
  // the match ends or nobody is left; the node keeps the state just before that frame. Above
  // the last level, adds and processes one child per combination of the offered ways.
  void Process(ClearableList<int32_t>& list, int32_t toDepth = 1);
  // One child per combination of the ways offered in list, each stepped one frame.
  void AddChildren(const ClearableList<int32_t>& list);
  // Minimax per participant from the leaves up; chooses m_bestChild.
  void PropagateUpwards();
  // The node's values, estimated from m_state on first use when fill is set.
  std::array<float, k_MAX_PLAYER_NUMBER>& GetValue(bool fill = true);
  // Returns children, state and values to their pools and forgets them.
  void Free();
  // Appends a child to this node's block; only the node whose block ends the shared list (the
  // one adding children now) may grow.
  void AddChild(AINode* child);

  // Every search's children, in blocks; emptied when a search ends.
  static std::vector<AINode*> s_childList;
  static std::array<int32_t, k_MAX_PLAYER_NUMBER> s_countByUser;
  static BestMovePick s_bestMove;
};

}  // namespace gf
