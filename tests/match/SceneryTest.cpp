// The stage scenery on every board: the obstacle scatter never lands on a tile, a dynamite mark or
// a lane beside them, nor on another obstacle; each fall step gets a prop per mark up to five; the
// floor's panels are laid out and stretched as the break maps expect. The theme assets here are
// small stand-ins registered by the fixture (the real ones live above this layer).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "match/GameFieldController.h"
#include "engine/physics/RigidBody.h"
#include "match/scenery/BlockDestroyController.h"
#include "match/scenery/DynamiteController.h"
#include "match/scenery/FloorController.h"
#include "match/scenery/StageScenery.h"
#include "engine/render/MeshRenderer.h"
#include "sim/MathUtils.h"
#include "sim/Random.h"

namespace gf {
namespace {

// Boards are 63 cells wide and 17 deep, and cell (x, y) is stored at y * W + x throughout these
// tests.
constexpr int W = GameBoardShape::k_BOARD_WIDTH;
constexpr int H = GameBoardShape::k_BOARD_HEIGHT;
const std::string k_STAGE = std::string(StageScenery::k_STAGE_PATH) + "9/";  // the fixture's theme

// A panel template as the floor asset expects: root at the panel's extent, one unit child.
TemplateRef Panel(const std::string& name) {
  // The root carries the panel's size as its scale, so the child works in panel units: a child
  // scale of 1 covers exactly one panel.
  return MakeTemplate(name, [](GameObject& root) {
    root.GetTransform().SetLocalScale({FloorController::k_panelSizeX, 1.0f, FloorController::k_panelSizeY});
    GameObject::Create("Slab", &root.GetTransform());
  });
}

class SceneryTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The templates are registered after the engine is set up, under the paths of theme 9. Themes
    // without such entries, like 8 in a test below, therefore have no floor and no models.
    Resources::AddTemplate(k_STAGE + "Floor", [](GameObject& root) {
      auto* floor = root.AddComponent<FloorController>();
      floor->m_innerPrefab = Panel("Inner");
      floor->m_sideLPrefab = Panel("SideL");
      floor->m_sideRPrefab = Panel("SideR");
      floor->m_sideBPrefab = Panel("SideB");
      floor->m_sideTPrefab = Panel("SideT");
      floor->m_cornerLBPrefab = Panel("CornerLB");
      floor->m_cornerLTPrefab = Panel("CornerLT");
      floor->m_cornerRBPrefab = Panel("CornerRB");
      floor->m_cornerRTPrefab = Panel("CornerRT");
    });
    // The height of 0.25 is the model's own; the obstacle test checks that placing a model keeps
    // it.
    for (const char* path : {"1x1/1", "1x1/2", "2x2/1"})
      Resources::AddTemplate(k_STAGE + path, [](GameObject& root) { root.GetTransform().SetLocalPosition({0, 0.25f, 0}); });
    Resources::AddTemplate(StageScenery::k_DYNAMITE_PATH, [](GameObject& root) { root.AddComponent<DynamiteController>(); });
  }
  // The engine goes first, so its objects are gone before their templates. Without the removal
  // theme 9 would stay registered for later tests. One test has already removed "2x2/1" itself, so
  // removing a path that is absent must do no harm.
  void TearDown() override {
    EngineTest::TearDown();
    for (const char* path : {"Floor", "1x1/1", "1x1/2", "2x2/1"}) Resources::Remove(k_STAGE + path);
    Resources::Remove(StageScenery::k_DYNAMITE_PATH);
  }

  StageScenery* MakeScenery() {
    BuildScope scope;
    return GameObject::Create("GameField")->AddComponent<StageScenery>();
  }
};

// Whether cell (x, y) or a neighbour within the lane width holds a floor-0 tile or a dynamite mark.
bool NearTileOrMark(const GameBoardShape& shape, int x, int y) {
  // Lanes are looked for to the left and right only, within the same row.
  for (int dx = -StageScenery::k_ROAD_EXTRA_WIDTH; dx <= StageScenery::k_ROAD_EXTRA_WIDTH; ++dx) {
    const int nx = x + dx;
    // Without this check a neighbour past the end of the row would wrap: x = 63 in row y has the
    // same index as x = 0 in row y + 1.
    if (nx < 0 || nx >= W) continue;
    const int c = y * W + nx;
    if (shape.m_data[c] != GameBoardShape::BLOCKED || shape.m_dynamitePos[c] == 1) return true;
  }
  return false;
}

// The parameter is the board number, so each test of this suite runs once per board.
class ObstacleBoardTest : public SceneryTest, public testing::WithParamInterface<int> {};

TEST_P(ObstacleBoardTest, ObstaclesStayOffTilesMarksLanesAndEachOther) {
  const int board = GetParam();
  const GameBoardShape& shape = GameBoardShape::k_BOARDS[board];
  for (int seed : {1, 2, 3}) {
    // Seeding before the scatter makes each layout repeatable, and the seed in the failure message
    // is enough to get it back.
    RandomUtils::Shared().SetSeed(seed);
    StageScenery* scenery = MakeScenery();
    scenery->InitializeStageModel(9, board, shape);
    // An empty scatter would pass all the checks in the loop below without testing anything.
    ASSERT_FALSE(scenery->Obstacles().empty()) << "board " << board << " seed " << seed;
    // A try places one obstacle at most, and tries that find no room place none.
    EXPECT_LE(scenery->Obstacles().size(), static_cast<size_t>(StageScenery::k_OBSTACLE_TRIES));
    std::set<int> taken;
    for (const StageScenery::Placement& p : scenery->Obstacles()) {
      // The cell is the footprint's lowest corner. An obstacle of size n covers 3n by n cells, so
      // n = 2 takes 6 by 2, and the two assertions keep that inside the board before single cells
      // are looked up.
      const int fx = p.cell % W, fy = p.cell / W;
      ASSERT_LE(fx + 3 * p.n, W);
      ASSERT_LE(fy + p.n, H);
      for (int y = fy; y < fy + p.n; ++y)
        for (int x = fx; x < fx + 3 * p.n; ++x) {
          EXPECT_FALSE(NearTileOrMark(shape, x, y)) << "cell " << x << "," << y << " board " << board;
          // The insertion fails when an earlier obstacle already claimed the cell, which is how an
          // overlap is found.
          EXPECT_TRUE(taken.insert(y * W + x).second) << "two obstacles share cell " << x << "," << y;
        }
      // Drawn at its footprint's centre, give or take the jitter, on the model's own height.
      const glm::vec3 at = p.object->GetTransform().LocalPosition();
      // A cell is 1 unit wide and 3 deep. For n = 1 at cell (10, 4) the centre is x = 11.5 and z =
      // 4.5 * 3 = 13.5; the tolerance leaves room for the jitter.
      EXPECT_NEAR(at.x, fx + 1.5f * p.n, 0.21f);
      EXPECT_NEAR(at.z, (fy + 0.5f * p.n) * 3.0f, 0.21f);
      EXPECT_FLOAT_EQ(at.y, 0.25f);
      EXPECT_EQ(p.object->GetTransform().Parent(), &scenery->StageParent()->GetTransform());
    }
    // Each seed gets its own scenery, so the old one is destroyed and given a frame to go before
    // the next is made.
    Destroy(&scenery->GetGameObject());
    Frames(1);
  }
}

TEST_P(ObstacleBoardTest, EachFallStepGetsAPropPerMarkUpToFive) {
  const int board = GetParam();
  const GameBoardShape& shape = GameBoardShape::k_BOARDS[board];
  // Works out the expected props independently: each mark is looked up in the board's break map
  // through its panel and counted for the step in which that panel falls.
  const auto& map = FloorController::s_breakMaps().at(board);
  int marks[StageScenery::k_DYNAMITE_STEPS] = {};
  for (int c = 0; c < GameBoardShape::k_BOARD_LEN; ++c) {
    if (shape.m_dynamitePos[c] != 1) continue;
    const int v = map[FloorController::PanelIndex(c % W, c / W)];
    // Break values are powers of two, and the exponent is the step: 1 is step 0, 2 is step 1. A
    // value of 0 has no step and must be left out before the logarithm.
    if (v != 0) ++marks[MathUtils::Log2(v)];
  }
  // Has to exist before AddDynamite, since the messages counted below are logged by the props made
  // there.
  LogCapture capture;
  StageScenery* scenery = MakeScenery();
  scenery->AddDynamite(shape.m_dynamitePos, 0.0f, board, nullptr);
  int total = 0;
  for (int step = 0; step < StageScenery::k_DYNAMITE_STEPS; ++step) {
    EXPECT_EQ(scenery->DynamiteCount(step), std::min(marks[step], StageScenery::k_MAX_DYNAMITE_PER_STEP)) << "step " << step;
    // Slots fill from the first.
    for (int slot = 0; slot < scenery->DynamiteCount(step); ++slot) EXPECT_NE(scenery->Dynamite(step, slot), nullptr);
    total += scenery->DynamiteCount(step);
  }
  EXPECT_GT(total, 0);
  // No effect controller in this fixture: every prop says so once.
  EXPECT_EQ(capture.Count(LogLevel::Error), total);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Dynamite Controller] effectsController == null?"));
}

// The range excludes its end, so this covers boards 0 to 5; 6 has no break map, as the floor test
// shows.
INSTANTIATE_TEST_SUITE_P(AllBoards, ObstacleBoardTest, testing::Range(0, 6));

TEST_F(SceneryTest, TheMarkAt32_2OfBoard0BelongsToTheSecondStep) {
  StageScenery* scenery = MakeScenery();
  // Traced by hand: column (13 * 32 + 13) / 65 = 6 and row (7 * 2 + 14) / 21 = 1 in whole numbers.
  // That panel falls in the second step, index 1, and row 2 lies at z = 2 * 3 = 6.
  scenery->AddDynamite(GameBoardShape::k_BOARDS[0].m_dynamitePos, 0.0f, 0, nullptr);
  EXPECT_EQ(FloorController::PanelColumn(32), 6);
  EXPECT_EQ(FloorController::PanelRow(2), 1);
  bool found = false;
  for (int slot = 0; slot < scenery->DynamiteCount(1); ++slot)
    found |= scenery->Dynamite(1, slot)->GetTransform().LocalPosition() == glm::vec3(32.0f, 0.0f, 6.0f);
  EXPECT_TRUE(found);
}

TEST_F(SceneryTest, MarksBeyondFivePerStepGetNoProp) {
  std::vector<int32_t> marks(GameBoardShape::k_BOARD_LEN, 0);
  for (int x = 50; x < 57; ++x) marks[x] = 1;  // row 0, panel columns 10 and 11: step 0 on board 0
  StageScenery* scenery = MakeScenery();
  scenery->AddDynamite(marks, 0.0f, 0, nullptr);
  // Seven marks fall into one step, and the last two get no prop; they do not spill over into the
  // next step.
  EXPECT_EQ(scenery->DynamiteCount(0), StageScenery::k_MAX_DYNAMITE_PER_STEP);
  EXPECT_EQ(scenery->DynamiteCount(1), 0);
  // The first five marks in cell order are the ones shown.
  for (int slot = 0; slot < 5; ++slot)
    EXPECT_EQ(scenery->Dynamite(0, slot)->GetTransform().LocalPosition().x, 50.0f + slot);
}

TEST_F(SceneryTest, ABoardWithoutBreakMapGetsNoDynamite) {
  StageScenery* scenery = MakeScenery();
  // Board 0's marks are passed on purpose, so only the missing map for board 17 can be the reason
  // for the empty steps.
  scenery->AddDynamite(GameBoardShape::k_BOARDS[0].m_dynamitePos, 0.0f, 17, nullptr);
  for (int step = 0; step < StageScenery::k_DYNAMITE_STEPS; ++step) EXPECT_EQ(scenery->DynamiteCount(step), 0);
}

TEST_F(SceneryTest, CheckEmptySpaceKeepsInsideTheBoardAndOffBlockedCells) {
  // The map is static and may still hold what another scatter left, so it is cleared first. The
  // arguments of the calls are width, height, x and y.
  StageScenery::s_blockedMap.fill(0);
  EXPECT_FALSE(StageScenery::CheckEmptySpace(3, 1, 61, 0));  // x + w − 1 = 63
  EXPECT_TRUE(StageScenery::CheckEmptySpace(3, 1, 60, 0));
  EXPECT_FALSE(StageScenery::CheckEmptySpace(3, 1, -1, 0));
  EXPECT_FALSE(StageScenery::CheckEmptySpace(6, 2, 10, 16));  // y + h − 1 = 17
  // A height of 0 covers no cells, so nothing can block it.
  EXPECT_TRUE(StageScenery::CheckEmptySpace(3, 0, 5, 5));
  // Blocks cell (12, 5). Three cells from x = 10 reach 12 and fail, while three from x = 13 start
  // just past it and fit.
  StageScenery::s_blockedMap[5 * W + 12] = 1;
  EXPECT_FALSE(StageScenery::CheckEmptySpace(3, 1, 10, 5));
  EXPECT_TRUE(StageScenery::CheckEmptySpace(3, 1, 13, 5));
  // The driver's function must give the same answer for the same blocked cell.
  EXPECT_FALSE(GameFieldController::CheckEmptySpace(3, 1, 10, 5));
}

TEST_F(SceneryTest, AThemeWithoutLargeModelsOnlyDrawsSmallOnes) {
  // Removed before the stage is set up, because the choice of models is made from what is
  // registered then.
  Resources::Remove(k_STAGE + "2x2/1");
  RandomUtils::Shared().SetSeed(5);
  StageScenery* scenery = MakeScenery();
  scenery->InitializeStageModel(9, 0, GameBoardShape::k_BOARDS[0]);
  // The two small models and no large one give the weights 2 and 0, so a large obstacle can never
  // be drawn.
  EXPECT_EQ(StageScenery::s_curProbWeights, (std::array<int, 2>{2, 0}));
  ASSERT_FALSE(scenery->Obstacles().empty());
  for (const auto& p : scenery->Obstacles()) EXPECT_EQ(p.n, 1);
}

TEST_F(SceneryTest, AThemeWithoutModelsScattersNothingAndLeavesTheStreamAlone) {
  RandomUtils::Shared().SetSeed(5);
  // Records the first number the seed gives, then seeds again. The draw at the end matches it only
  // if setting up a theme without models took nothing from the shared stream.
  const int expected = RandomUtils::RangeNonSync(0, 1000000);
  RandomUtils::Shared().SetSeed(5);
  StageScenery* scenery = MakeScenery();
  scenery->InitializeStageModel(8, 0, GameBoardShape::k_BOARDS[0]);  // theme 8 has nothing
  EXPECT_TRUE(scenery->Obstacles().empty());
  EXPECT_EQ(scenery->Floor(), nullptr);
  EXPECT_EQ(RandomUtils::RangeNonSync(0, 1000000), expected);
}

TEST_F(SceneryTest, FloorPanelsAreLaidOutAndStretchedOutward) {
  StageScenery* scenery = MakeScenery();
  scenery->InitializeStageModel(9, 3, GameBoardShape::k_BOARDS[3]);
  FloorController* floor = scenery->Floor();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->BoardNumber(), 3);
  // There are 13 columns by 7 rows of panels, stored row by row, which is the indexing used for
  // Panel below.
  ASSERT_EQ(floor->GetBreakMap().size(), 91u);
  EXPECT_EQ(floor->BreakValue(0), 1);
  EXPECT_EQ(floor->BreakValue(3), 2);
  EXPECT_EQ(floor->BreakValue(12), 0);
  struct Case {
    int column, row;
    const char* name;
    glm::vec3 childScale, childOffset;
  };
  // Edge panels grow outward only. A child scaled to 5 and moved by -2 spans -4.5 to 0.5, so its
  // inner edge stays where an unscaled one ends and meets the next panel without a gap. Corners do
  // this along both axes, sides along one.
  const Case cases[] = {{0, 0, "CornerLB", {5, 1, 5}, {-2, 0, -2}},  {12, 6, "CornerRT", {5, 1, 5}, {2, 0, 2}},
                        {0, 3, "SideL", {5, 1, 1}, {-2, 0, 0}},      {6, 0, "SideB", {1, 1, 5}, {0, 0, -2}},
                        {6, 6, "SideT", {1, 1, 5}, {0, 0, 2}},       {12, 0, "CornerRB", {5, 1, 5}, {2, 0, -2}},
                        {6, 3, "Inner", {1, 1, 1}, {0, 0, 0}}};
  for (const Case& c : cases) {
    GameObject* panel = floor->Panel(c.row * 13 + c.column);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), c.name);
    const Transform& node = panel->GetTransform();
    // Panels are 5 by 9 units apart, so column 12, row 6 lies at x = 61.5 and z = 52.5.
    EXPECT_EQ(node.LocalPosition(), glm::vec3(1.5f + 5.0f * c.column, -5.5f, -1.5f + 9.0f * c.row)) << c.name;
    EXPECT_EQ(node.LocalScale(), glm::vec3(5.0f, 10.0f, 9.0f)) << c.name;
    EXPECT_EQ(node.GetChild(0)->LocalScale(), c.childScale) << c.name;
    EXPECT_EQ(node.GetChild(0)->LocalPosition(), c.childOffset) << c.name;
  }
  // Board 6 has no map. Asking for it must clear the map of board 3, and values then read as 0
  // where panel 0 gave 1 before.
  floor->InitializeBreakMap(6);
  EXPECT_TRUE(floor->GetBreakMap().empty());
  EXPECT_EQ(floor->BreakValue(0), 0);
}

TEST_F(SceneryTest, CellsMapOntoPanelsAcrossTheBoard) {
  EXPECT_EQ(FloorController::PanelIndex(0, 0), 0);
  // The last cell of the board falls on the last panel: column 819 / 65 = 12, row 126 / 21 = 6,
  // and 6 * 13 + 12 = 90.
  EXPECT_EQ(FloorController::PanelIndex(62, 16), 90);
  EXPECT_EQ(FloorController::PanelColumn(3), 0);   // (39 + 13) / 65
  EXPECT_EQ(FloorController::PanelColumn(4), 1);   // (52 + 13) / 65
  EXPECT_EQ(FloorController::PanelRow(0), 0);      // 14 / 21
  EXPECT_EQ(FloorController::PanelRow(1), 1);      // 21 / 21
  EXPECT_EQ(FloorController::PanelRow(16), 6);     // clamped from 6
}

TEST_F(SceneryTest, EveryRoadMeshBecomesAFrozenDroppableBlockThatFallsWhenReleased) {
  GameObject* roads;
  {
    BuildScope scope;
    roads = GameObject::Create("Roads");
    for (int i = 0; i < 3; ++i) {
      GameObject* piece = GameObject::Create("Piece", &roads->GetTransform());
      GameObject::Create("Mesh", &piece->GetTransform())->AddComponent<MeshRenderer>();
    }
  }
  StageScenery::AddBlockComponents(roads->GetTransform());
  StageScenery::AddBlockComponents(roads->GetTransform());  // idempotent
  std::vector<BlockDestroyController*> blocks;
  roads->GetComponentsInChildren(blocks, true);
  // One block per mesh; the second call above must not have added another three.
  ASSERT_EQ(blocks.size(), 3u);
  const RigidBody* body = blocks[0]->Body();
  ASSERT_NE(body, nullptr);
  // Until released the body is kinematic, so physics does not move it; the ten frames below
  // confirm that it stays put.
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FLOAT_EQ(body->Mass(), 10.0f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 0.5f);
  // Only sideways movement is locked. The block can drop along y and is still free to turn.
  EXPECT_EQ(body->GetConstraints(), RigidBody::FreezePositionX | RigidBody::FreezePositionZ);
  Frames(10);
  EXPECT_EQ(blocks[0]->GetTransform().Position(), glm::vec3(0.0f));
  blocks[0]->DestroyBlock();
  Frames(30);
  const glm::vec3 at = blocks[0]->GetTransform().Position();
  EXPECT_LT(at.y, -0.5f);
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_EQ(at.z, 0.0f);
  // Releasing one block leaves its neighbours in place, as each has its own body.
  EXPECT_EQ(blocks[1]->GetTransform().Position(), glm::vec3(0.0f));
  // Half a second after the drop the block is still shown. With the next 160 frames it is 190
  // frames, about 3.2 seconds, and by then it must have been switched off.
  EXPECT_TRUE(blocks[0]->GetGameObject().ActiveSelf());
  Frames(160);  // past three seconds from the drop
  EXPECT_FALSE(blocks[0]->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace gf
