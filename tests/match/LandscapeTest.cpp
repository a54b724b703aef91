// The landscape beyond the board: the floor's outer ring grouped by the panels that break
// together (a group that mixed fall steps would leave trees standing over a hole), and chunks
// that sink with their panels and go with them while the others and the ground beyond stay.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "match/scenery/FloorController.h"
#include "match/scenery/LandscapeController.h"

namespace gf {
namespace {

constexpr int NX = FloorController::k_gridCountX, NY = FloorController::k_gridCountY;

bool OnRing(int panel) {
  const int row = panel / NX, col = panel % NX;
  return row == 0 || row == NY - 1 || col == 0 || col == NX - 1;
}

// ---- Groups -------------------------------------------------------------------------------------

// Board number, or -1 for a floor without a break map.
class RingGroupsTest : public testing::TestWithParam<int> {};

TEST_P(RingGroupsTest, GroupsCoverTheRingOnceWithPanelsOfOneStepAndOneHalf) {
  std::vector<int> map;
  if (GetParam() >= 0) {
    const auto& m = FloorController::s_breakMaps().at(GetParam());
    map.assign(m.begin(), m.end());
  }
  const auto groups = LandscapeController::RingGroups(map);
  std::multiset<int> seen;
  for (const auto& group : groups) {
    ASSERT_FALSE(group.empty());
    const bool right = group.front() % NX >= LandscapeController::k_SPLIT_COLUMN;
    for (int p : group) {
      seen.insert(p);
      EXPECT_TRUE(OnRing(p)) << p;
      if (!map.empty()) {
        EXPECT_EQ(map[p], map[group.front()]) << "panel " << p << " falls apart from its group";
      }
      EXPECT_EQ(p % NX >= LandscapeController::k_SPLIT_COLUMN, right) << "panel " << p << " in the other half";
    }
  }
  EXPECT_EQ(seen.size(), 36u);
  EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 36u) << "a panel in two groups";
  // Two halves and at most three fall steps each: a match gains few draws.
  EXPECT_LE(groups.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Boards, RingGroupsTest, testing::Values(-1, 0, 1, 2, 3, 4, 5));

TEST(RingGroupsTest, WithoutABreakMapOnlyTheHalvesSplit) { EXPECT_EQ(LandscapeController::RingGroups({}).size(), 2u); }

// ---- Chunks that sink -----------------------------------------------------------------------------

class LandscapeChunkTest : public test::EngineTest {
 protected:
  // Board 0's floor with empty panels, and a landscape with one piece on panel `a`, one on
  // panel `b` and one beyond the floor.
  LandscapeController* Build(int a, int b) {
    BuildScope scope;
    floor = GameObject::Create("Floor")->AddComponent<FloorController>();
    const TemplateRef panel = MakeTemplate("Panel", [](GameObject&) {});
    for (TemplateRef* slot : {&floor->m_innerPrefab, &floor->m_sideLPrefab, &floor->m_sideRPrefab, &floor->m_sideBPrefab,
                              &floor->m_sideTPrefab, &floor->m_cornerLBPrefab, &floor->m_cornerLTPrefab,
                              &floor->m_cornerRBPrefab, &floor->m_cornerRTPrefab})
      *slot = panel;
    floor->InitializeBreakMap(0);
    auto* landscape = GameObject::Create("Landscape")->AddComponent<LandscapeController>();
    auto mesh = std::make_shared<Mesh>(Mesh::Box());
    landscape->m_pieces = {{a, 0, mesh}, {b, 0, mesh}, {LandscapeController::k_BEYOND, 3, mesh}};
    landscape->m_material = std::make_shared<Material>();
    landscape->m_floor = floor;
    return landscape;
  }
  FloorController* floor = nullptr;
};

TEST_F(LandscapeChunkTest, AChunkSinksWithItsPanelAndGoesWithItWhileTheOthersStay) {
  // Board 0, near row: panel 10 falls at the first step, panel 2 at the second.
  constexpr int k_FIRST = 10, k_SECOND = 2;
  LandscapeController* landscape = Build(k_FIRST, k_SECOND);
  Frames(1);
  ASSERT_EQ(floor->BreakValue(k_FIRST), 1);
  ASSERT_EQ(floor->BreakValue(k_SECOND), 2);
  const auto chunks = landscape->Chunks();
  ASSERT_EQ(chunks.size(), 3u) << "two ring groups and one beyond";
  for (const auto& chunk : chunks) {
    ASSERT_TRUE(chunk);
    const auto* renderer = chunk->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->m_castShadows);
  }
  // Ring groups come first, in ring order: panel 2's (left, second step), then panel 10's.
  GameObject* second = chunks[0].Get();
  GameObject* first = chunks[1].Get();
  GameObject* beyond = chunks[2].Get();
  GameObject* panel = floor->Panel(k_FIRST);
  const float rest = panel->GetTransform().Position().y;

  floor->BreakFloor(1);
  Frames(30);
  const float sunk = panel->GetTransform().Position().y - rest;
  EXPECT_LT(sunk, -2.0f);
  EXPECT_NEAR(first->GetTransform().Position().y, sunk, 1e-3f);
  EXPECT_FLOAT_EQ(second->GetTransform().Position().y, 0.0f);
  EXPECT_FLOAT_EQ(beyond->GetTransform().Position().y, 0.0f);

  Frames(300);  // past the panel's switch-off
  EXPECT_FALSE(first->ActiveInHierarchy());
  EXPECT_TRUE(second->ActiveInHierarchy());
  EXPECT_TRUE(beyond->ActiveInHierarchy());
}

TEST_F(LandscapeChunkTest, PiecesOfOneGroupShareAChunkAndInnerPanelsGetNone) {
  // Board 0: panels 1 and 5 fall together in the left half; row 3, column 5 lies under the board.
  LandscapeController* landscape = Build(1, 5);
  landscape->m_pieces.push_back({3 * NX + 5, 0, std::make_shared<Mesh>(Mesh::Box())});  // under the board
  Frames(1);
  ASSERT_EQ(landscape->Chunks().size(), 2u);
  const auto* renderer = landscape->Chunks()[0]->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->m_mesh->indices.size(), 2 * Mesh::Box().indices.size());
}

}  // namespace
}  // namespace gf
