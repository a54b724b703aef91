// Nothing allocates inside a frame step or a whole search once the pools are warm.
#include <gtest/gtest.h>

#include "CountAllocations.h"
#include "SimTestUtil.h"
#include "sim/GameStateAI.h"

namespace gf {
namespace {
using Input = GameState::Input;
using test::CountAllocations;

// A seeded four-participant match at difficulty 5 run until the search has real choices to make.
struct SearchScene {
  GameState state;
  ClearableList<int32_t> choices{64};
  std::array<Input, 12> out{};

  SearchScene() {
    GameState::InitializePools();
    test::Seed(77);
    state.Initialize({}, 4, 5, 1);
    for (int step = 0; step < 400; ++step) {
      GameState::MiniMaxInputs(state, out, choices, 4);
      bool refresh = false;
      Pool<GameState>::Free(state.ProcessFrame(out, refresh, nullptr, false));
    }
    // On to a step where someone stands at a real choice, so the search builds a tree.
    for (int step = 0; step < 2000; ++step) {
      GameState* probe = state.Clone();
      bool refresh = false;
      Pool<GameState>::Free(probe->ProcessFrame(GameState::AINode::k_AUTOSHOT_INPUTS, refresh, &choices, false));
      Pool<GameState>::Free(probe);
      if (GameState::AINode::RealChoiceAvailable(choices)) return;
      Pool<GameState>::Free(state.ProcessFrame(out, refresh, nullptr, false));
    }
    ADD_FAILURE() << "no real choice came up";
  }
};

TEST(Allocation, WarmSearchAndFrameStepAllocateNothing) {
  SearchScene scene;
  const int32_t freeStates = Pool<GameState>::Count();
  // First search warms the nodes' child lists; the same search again must not allocate.
  test::Seed(5);
  GameState::MiniMaxInputs(scene.state, scene.out, scene.choices, 5);
  EXPECT_EQ(Pool<GameState>::Count(), freeStates);
  test::Seed(5);
  EXPECT_EQ(CountAllocations([&] { GameState::MiniMaxInputs(scene.state, scene.out, scene.choices, 5); }), 0);
  EXPECT_EQ(CountAllocations([&] {
              bool refresh = false;
              for (int i = 0; i < 100; ++i) {
                GameState* prev = scene.state.ProcessFrame(scene.out, refresh, &scene.choices, true);
                if (!prev) break;
                Pool<GameState>::Free(prev);
              }
            }),
            0);
}

}  // namespace
}  // namespace gf
