// The falling floor: the schedule's exact frames, a seeded match showing the warning, the blast and
// the drop on the road pieces, the dynamite and the panels; the crack-wall neighbour rule; the
// dynamite's pulse running out before it rests, and its shrink times.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "match/FieldSpace.h"
#include "match/GameFieldScenery.h"
#include "match/scenery/BlockDestroyController.h"
#include "match/scenery/BlockWarningManager.h"
#include "match/scenery/DynamiteController.h"
#include "match/scenery/FloorController.h"
#include "match/scenery/StageScenery.h"

namespace gf {
namespace {

using Scenery = GameFieldScenery;

// ---- The schedule ------------------------------------------------------------------------------

struct ScheduleCase {
  int gameTime;
  std::array<int, 3> events;  // per fall step
};

class ScheduleTest : public testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleTest, EachEventFiresOnItsFrameOnly) {
  const ScheduleCase& c = GetParam();
  for (int step = 0; step < 3; ++step) EXPECT_EQ(Scenery::EventsAt(c.gameTime, step), c.events[step]) << "step " << step;
}

constexpr int W = Scenery::k_WARNING, X = Scenery::k_EXPLOSION, F = Scenery::k_FALL;
INSTANTIATE_TEST_SUITE_P(Frames, ScheduleTest,
                         testing::Values(ScheduleCase{0, {0, 0, 0}}, ScheduleCase{1, {0, 0, 0}},
                                         ScheduleCase{899, {0, 0, 0}}, ScheduleCase{900, {W, 0, 0}},
                                         ScheduleCase{901, {0, 0, 0}}, ScheduleCase{1403, {0, 0, 0}},
                                         ScheduleCase{1404, {X, 0, 0}}, ScheduleCase{1499, {0, 0, 0}},
                                         ScheduleCase{1500, {F, 0, 0}}, ScheduleCase{1501, {0, 0, 0}},
                                         ScheduleCase{2400, {0, W, 0}}, ScheduleCase{2904, {0, X, 0}},
                                         ScheduleCase{3000, {0, F, 0}}, ScheduleCase{3900, {0, 0, W}},
                                         ScheduleCase{4404, {0, 0, X}}, ScheduleCase{4500, {0, 0, F}},
                                         ScheduleCase{5400, {0, 0, 0}}));

TEST(ScheduleTest, TheWarningStartsAtFrameOneAtTheEarliest) {
  EXPECT_EQ(Scenery::WarningFrame(1500), 900);
  EXPECT_EQ(Scenery::WarningFrame(600), 1);
  EXPECT_EQ(Scenery::WarningFrame(300), 1);
}

// ---- A match ---------------------------------------------------------------------------------------

// Road pieces with one mesh each (so they become blocks), the theme's road material, a floor with
// crack walls, and dynamite props.
void RegisterSceneModels() {
  const auto mesh = std::make_shared<Mesh>(Mesh::Box());
  const auto& names = GameFieldController::RoadPieceNames();
  for (int mask = 0; mask < 16; ++mask) {
    if (!*names[mask]) continue;
    for (const char* kind : {"Road_", "RoadUp_"})
      Resources::AddTemplate(std::string(FieldSpace::k_ROAD_PATH) + kind + names[mask], [mesh](GameObject& root) {
        root.GetTransform().SetLocalPosition({0.5f, 0.0f, 1.5f});
        root.AddComponent<MeshRenderer>(mesh, std::make_shared<Material>());
      });
  }
  Resources::AddTemplate(FieldSpace::k_POLE_PATH, [](GameObject&) {});
  Resources::AddTemplate(FieldSpace::k_ARROW_PATH, [](GameObject&) {});
  Resources::Add<Material>(std::string(FieldSpace::k_ROAD_MATERIAL_PATH) + "1", std::make_shared<const Material>());
  const auto panel = MakeTemplate("Panel", [](GameObject& root) { GameObject::Create("Slab", &root.GetTransform()); });
  const auto crack = MakeTemplate("Crack", [](GameObject&) {});
  Resources::AddTemplate(std::string(StageScenery::k_STAGE_PATH) + "1/Floor", [panel, crack](GameObject& root) {
    auto* floor = root.AddComponent<FloorController>();
    for (TemplateRef* slot : {&floor->m_innerPrefab, &floor->m_sideLPrefab, &floor->m_sideRPrefab, &floor->m_sideBPrefab,
                              &floor->m_sideTPrefab, &floor->m_cornerLBPrefab, &floor->m_cornerLTPrefab,
                              &floor->m_cornerRBPrefab, &floor->m_cornerRTPrefab})
      *slot = panel;
    floor->m_crackFieldPrefab = crack;
  });
  Resources::AddTemplate(StageScenery::k_DYNAMITE_PATH, [](GameObject& root) { root.AddComponent<DynamiteController>(); });
}

class FallingFloorMatchTest : public test::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    RegisterSceneModels();
    MatchSettings::Current().autoplay = true;
  }
  void TearDown() override {
    MatchTest::TearDown();
    Resources::Clear();
  }
  // Frames until the simulation has reached `gameTime` (or the match ended).
  void RunTo(GameFieldController& driver, int gameTime) {
    for (int f = 0; f < 3 * gameTime && driver.CurrentState()->m_gameTime < gameTime && !driver.IsOver(); ++f) Frames(1);
    ASSERT_EQ(driver.CurrentState()->m_gameTime, gameTime);
  }
  // Whether an enabled renderer on an active object below `root` draws with `material`.
  static bool DrawsWith(Transform& root, const std::shared_ptr<Material>& material) {
    std::vector<MeshRenderer*> renderers;
    root.GetGameObject().GetComponentsInChildren(renderers, false);
    for (MeshRenderer* r : renderers)
      if (r->Enabled() && !r->GetGameObject().IsDestroying() && r->SharedMaterial() == material) return true;
    return false;
  }
  // The materials on the pieces of step 0 and of the other steps.
  static const std::shared_ptr<Material>& MaterialOf(GameObject& piece) {
    return piece.GetComponentInChildren<MeshRenderer>(true)->SharedMaterial();
  }
};

TEST_F(FallingFloorMatchTest, TheFirstStepWarnsExplodesAndDropsOnItsFrames) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  const GameBoardShape& full = GameBoardShape::k_BOARDS[driver->BoardNumber()];
  StageScenery* stage = driver->GetGameObject().GetComponent<StageScenery>();
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->Floor(), nullptr);
  ASSERT_GT(stage->DynamiteCount(0), 0);
  std::vector<int> first, later;
  for (int i = 0; i < full.k_FULL_BOARD_LEN; ++i)
    if (driver->RoadObject(i)) (full.m_blockPeriod[i] == 1 ? first : later).push_back(i);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(later.empty());
  const std::shared_ptr<Material> road = MaterialOf(*driver->RoadObject(first[0]));

  // Nothing before the warning frame.
  RunTo(*driver, 899);
  EXPECT_EQ(driver->GetGameObject().GetComponent<BlockWarningManager>(), nullptr);
  EXPECT_EQ(MaterialOf(*driver->RoadObject(first[0])), road);
  EXPECT_EQ(stage->Dynamite(0, 0)->GetTransform().LocalScale(), glm::vec3(1.0f));

  // The warning: the first step's pieces share a blinking copy; the others keep the theme's.
  RunTo(*driver, 900);
  auto* warning = driver->GetGameObject().GetComponent<BlockWarningManager>();
  ASSERT_NE(warning, nullptr);
  ASSERT_NE(warning->sharedMaterial, nullptr);
  EXPECT_NE(warning->sharedMaterial, road);
  for (int i : first) EXPECT_EQ(MaterialOf(*driver->RoadObject(i)), warning->sharedMaterial) << i;
  for (int i : later) EXPECT_EQ(MaterialOf(*driver->RoadObject(i)), road) << i;
  // What is drawn blinks too: the still pieces are drawn merged, the blinking ones in their own draw.
  EXPECT_TRUE(DrawsWith(driver->GetTransform(), warning->sharedMaterial));
  EXPECT_TRUE(DrawsWith(driver->GetTransform(), road));
  Frames(20);
  const Color c = warning->sharedMaterial->color();
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_LT(c.g, 1.0f);
  EXPECT_FLOAT_EQ(c.g, c.b);
  EXPECT_GE(c.g, 0.5f);
  EXPECT_GT(stage->Dynamite(0, 0)->GetTransform().LocalScale().x, 1.0f);
  if (stage->DynamiteCount(1)) {
    EXPECT_EQ(stage->Dynamite(1, 0)->GetTransform().LocalScale(), glm::vec3(1.0f));
  }

  // The blast.
  RunTo(*driver, 1403);
  EXPECT_FALSE(stage->Dynamite(0, 0)->IsExploding());
  RunTo(*driver, 1404);
  EXPECT_TRUE(stage->Dynamite(0, 0)->IsExploding());
  if (stage->DynamiteCount(1)) {
    EXPECT_FALSE(stage->Dynamite(1, 0)->IsExploding());
  }

  // The drop: the pieces fall and are forgotten, the blink ends white, the panels sink.
  std::vector<Ref<GameObject>> dropped;
  for (int i : first) dropped.push_back(driver->RoadObject(i));
  const std::shared_ptr<Material> blink = warning->sharedMaterial;
  std::vector<int> breaking;
  for (int k = 0; k < FloorController::k_PANEL_COUNT; ++k)
    if (stage->Floor()->BreakValue(k) == 1) breaking.push_back(k);
  ASSERT_FALSE(breaking.empty());
  Ref<GameObject> panel = stage->Floor()->Panel(breaking[0]);
  const float panelY = panel->GetTransform().Position().y;
  RunTo(*driver, 1404 + 74);
  EXPECT_TRUE(stage->Dynamite(0, 0)->GetGameObject().ActiveSelf());  // gone 1.25 s after the blast
  RunTo(*driver, 1404 + 76);
  EXPECT_FALSE(stage->Dynamite(0, 0)->GetGameObject().ActiveSelf());
  RunTo(*driver, 1500);
  Frames(1);
  EXPECT_EQ(driver->GetGameObject().GetComponent<BlockWarningManager>(), nullptr);
  EXPECT_EQ(blink->color().g, 1.0f);
  EXPECT_EQ(blink->color().b, 1.0f);
  for (int i : first) EXPECT_EQ(driver->RoadObject(i), nullptr) << i;
  for (int i : later) EXPECT_NE(driver->RoadObject(i), nullptr) << i;
  EXPECT_EQ(stage->Floor()->Panel(breaking[0]), nullptr);
  EXPECT_FALSE(stage->Dynamite(0, 0)->GetGameObject().ActiveSelf());
  // Falling pieces are drawn one by one, the blinking draw is gone.
  for (const auto& piece : dropped) EXPECT_TRUE(piece->GetComponentInChildren<MeshRenderer>()->Enabled());
  Frames(1);
  EXPECT_FALSE(DrawsWith(*driver->GetTransform().Find("Roads"), blink));
  Frames(29);
  EXPECT_LT(dropped[0]->GetTransform().Position().y, -0.5f);
  EXPECT_TRUE(dropped[0]->ActiveSelf());
  EXPECT_NEAR(panel->GetTransform().Position().y, panelY - 6.0f * 31.0f / 60.0f, 0.2f);
  Frames(160);  // past 3 s: the blocks are off
  for (const auto& piece : dropped) EXPECT_FALSE(piece->ActiveSelf());
  EXPECT_TRUE(panel->ActiveSelf());
  Frames(120);  // past 5 s: the panels too
  EXPECT_FALSE(panel->ActiveSelf());
}

// The pole under a raised piece of the first fall goes with it; every other pole stands on. The
// board is one where the first fall drops some bridge over a pole and keeps another.
TEST_F(FallingFloorMatchTest, OnlyThePolesUnderTheDroppedPiecesGo) {
  int board = -1;
  for (int b = 0; b < 6 && board < 0; ++b) {
    const GameBoardShape& shape = GameBoardShape::k_BOARDS[b];
    bool drops = false, stays = false;
    for (int c = 0; c < static_cast<int>(shape.m_polePoints.size()); ++c) {
      if (shape.m_polePoints[c] != 1) continue;
      for (int above = c + 1071; above < shape.k_FULL_BOARD_LEN; above += 1071) {
        if (shape.m_connections[above] == 0 || shape.m_data[above] != GameBoardShape::OPEN) continue;
        (shape.m_blockPeriod[above] == 1 ? drops : stays) = true;
        break;
      }
    }
    if (drops && stays) board = b;
  }
  ASSERT_GE(board, 0) << "no board drops a bridge over a pole in its first fall";
  MatchSettings::Current().debugBoardNumber = board;
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  const GameBoardShape& full = GameBoardShape::k_BOARDS[board];
  std::vector<glm::vec3> dropping;
  for (int i = 0; i < full.k_FULL_BOARD_LEN; ++i)
    if (GameObject* piece = driver->RoadObject(i); piece && full.m_blockPeriod[i] == 1)
      dropping.push_back(piece->GetTransform().Position());
  std::vector<std::pair<Ref<GameObject>, bool>> poles;  // pole, whether it goes
  int going = 0;
  for (const auto& pole : driver->PoleObjs()) {
    const glm::vec3 at = pole->GetTransform().Position();
    bool goes = false;
    for (const glm::vec3& p : dropping)
      goes |= std::fabs(p.x - at.x) < 1e-3f && std::fabs(p.z - at.z) < 1e-3f && p.y > 1e-3f;
    poles.emplace_back(pole, goes);
    going += goes;
  }
  ASSERT_GT(going, 0);
  ASSERT_LT(going, static_cast<int>(poles.size()));
  RunTo(*driver, 1499);
  for (const auto& [pole, goes] : poles) EXPECT_TRUE(pole->ActiveSelf());
  RunTo(*driver, 1500);
  Frames(1);
  for (const auto& [pole, goes] : poles)
    EXPECT_EQ(pole->ActiveSelf(), !goes) << "pole at " << pole->GetTransform().Position().x << ","
                                          << pole->GetTransform().Position().z;
}

class BlinkTest : public test::EngineTest {};

TEST_F(BlinkTest, ATintedRoadBlinksOverItsTintAndGetsItBack) {
  const Color cream(0.9f, 0.86f, 0.76f);
  auto material = std::make_shared<Material>(ShaderKind::Lit, cream);
  BlockWarningManager* warning;
  {
    BuildScope scope;
    warning = GameObject::Create("Warning")->AddComponent<BlockWarningManager>();
    warning->sharedMaterial = material;
  }
  float least = 1.0f;
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    const Color c = material->color();
    least = std::min(least, c.g);
    EXPECT_FLOAT_EQ(c.r, cream.r);
    EXPECT_LE(c.g, cream.g + 1e-6f);
    EXPECT_GE(c.g, cream.g * 0.5f - 1e-6f);
  }
  EXPECT_LT(least, cream.g * 0.6f);  // it did blink, down near half its green
  Destroy(warning);
  Frames(1);
  EXPECT_FLOAT_EQ(material->color().g, cream.g);
  EXPECT_FLOAT_EQ(material->color().b, cream.b);
}

// ---- Crack walls -------------------------------------------------------------------------------------

struct CrackCase {
  const char* name;
  int index;      // the breaking panel, row × 13 + column
  int value;      // its break value
  std::vector<std::pair<int, int>> neighbours;  // panel index → value (others 0)
  int sides;      // bit 0 right, 1 left, 2 near, 3 far
};

class CrackSidesTest : public testing::TestWithParam<CrackCase> {};

TEST_P(CrackSidesTest, WallsFaceTheNeighboursThatStayLonger) {
  const CrackCase& c = GetParam();
  std::vector<int> map(FloorController::k_PANEL_COUNT, 0);
  map[c.index] = c.value;
  for (auto [k, v] : c.neighbours) map[k] = v;
  EXPECT_EQ(FloorController::CrackSides(map, c.index), c.sides);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, CrackSidesTest,
    testing::Values(
        // Surrounded by ground that never breaks: all four sides.
        CrackCase{"AllGround", 3 * 13 + 6, 1, {}, 15},
        // A value-1 panel beside a value-2 one gets a wall on that side; the value-2 one gets none
        // toward the already broken panel.
        CrackCase{"OneBesideLaterTwo", 3 * 13 + 6, 1, {{3 * 13 + 7, 2}, {3 * 13 + 5, 1}, {2 * 13 + 6, 1}, {4 * 13 + 6, 1}}, 1},
        CrackCase{"TwoBesideEarlierOne", 3 * 13 + 7, 2, {{3 * 13 + 6, 1}, {3 * 13 + 8, 2}, {2 * 13 + 7, 2}, {4 * 13 + 7, 2}}, 0},
        // Edges of the grid have no neighbour across them.
        CrackCase{"NearLeftCorner", 0, 1, {}, 1 | 8}, CrackCase{"FarRightCorner", 90, 1, {}, 2 | 4},
        // The same value breaks together: no wall between them.
        CrackCase{"SameValueRow", 3 * 13 + 6, 2, {{3 * 13 + 5, 2}, {3 * 13 + 7, 2}}, 4 | 8}),
    [](const testing::TestParamInfo<CrackCase>& info) { return std::string(info.param.name); });

TEST(CrackSidesTest, NoBreakMapNoWalls) { EXPECT_EQ(FloorController::CrackSides({}, 5), 0); }

class BreakPanelTest : public test::EngineTest {};

TEST_F(BreakPanelTest, CracksArePlacedOnTheirSidesAndTurnedAcrossZ) {
  FloorController* floor;
  {
    BuildScope scope;
    floor = GameObject::Create("Floor")->AddComponent<FloorController>();
    floor->m_crackFieldPrefab = MakeTemplate("Crack", [](GameObject&) {});
  }
  GameObject* panel = GameObject::Create("Panel", &floor->GetTransform());
  panel->GetTransform().SetPosition({10.0f, -5.5f, 20.0f});
  panel->GetTransform().SetLocalScale({5.0f, 10.0f, 9.0f});  // as laid out
  floor->BreakPanel(*panel, 56);  // no break map yet: nothing stays longer, no walls
  EXPECT_EQ(panel->GetTransform().ChildCount(), 0);
  // Board 1's panel 56 (row 4, column 4, value 1): a later panel on its left, ground on its near side.
  floor->InitializeBreakMap(1);
  ASSERT_EQ(FloorController::CrackSides(floor->GetBreakMap(), 56), 2 | 4);
  floor->BreakPanel(*panel, 56);
  const int expected = 2;
  ASSERT_EQ(panel->GetTransform().ChildCount(), expected);
  EXPECT_LT((panel->GetTransform().GetChild(0)->Position() - panel->GetTransform().Position()).x, 0.0f);
  EXPECT_LT((panel->GetTransform().GetChild(1)->Position() - panel->GetTransform().Position()).z, 0.0f);
  for (int k = 0; k < expected; ++k) {
    const Transform& crack = *panel->GetTransform().GetChild(k);
    const glm::vec3 d = crack.Position() - panel->GetTransform().Position();
    EXPECT_NEAR(d.y, FloorController::k_CRACK_RISE, 1e-4f);
    EXPECT_NEAR(std::fabs(d.x) + std::fabs(d.z), FloorController::k_CRACK_OFFSET, 1e-4f);
    EXPECT_NEAR(crack.LocalEulerAngles().y, std::fabs(d.z) > 0 ? 90.0f : 0.0f, 1e-3f);
    // The wall keeps its own size whichever way it is turned.
    const glm::vec3 x = glm::vec3(crack.LocalToWorld()[0]), y = glm::vec3(crack.LocalToWorld()[1]);
    EXPECT_NEAR(glm::length(x), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(y), 1.0f, 1e-4f);
  }
}

// ---- Dynamite ----------------------------------------------------------------------------------------

class DynamiteTest : public test::EngineTest {};

TEST_F(DynamiteTest, AnExplosionWhileRisingFinishesTheRiseAndTheFallThenShrinksOnTime) {
  DynamiteController* dynamite;
  {
    BuildScope scope;
    dynamite = GameObject::Create("Dynamite")->AddComponent<DynamiteController>();
  }
  dynamite->Initialize(nullptr);
  dynamite->StartWarning();
  // Wait for a frame in which the pulse is rising.
  for (int f = 0; f < 120; ++f) {
    const double t = Time::Now();
    if (DynamiteController::PulsePhase(t + 1.0 / 60.0) > DynamiteController::PulsePhase(t) + 0.05f &&
        DynamiteController::PulsePhase(t) < 0.5f)
      break;
    Frames(1);
  }
  Frames(1);
  dynamite->ExplodeDynamite();
  const double blast = dynamite->ExplosionStartTime();
  ASSERT_GE(blast, 0.0);
  Transform& node = dynamite->GetTransform();
  std::vector<float> scales;
  std::vector<double> times;
  for (int f = 0; f < 100 && dynamite->GetGameObject().ActiveSelf(); ++f) {
    Frames(1);
    scales.push_back(node.LocalScale().x);
    times.push_back(Time::Now());
  }
  // Rise to near the top, fall to near the bottom, then rest until the shrink.
  size_t k = 1;
  while (k < scales.size() && scales[k] >= scales[k - 1]) ++k;
  EXPECT_GT(scales[k - 1], 1.29f);
  while (k < scales.size() && scales[k] <= scales[k - 1] && times[k] < blast + DynamiteController::k_SHINK_TO_NOTHING_DELAY) ++k;
  EXPECT_LT(scales[k - 1], 1.01f);
  for (size_t j = 0; j < scales.size(); ++j) {
    if (times[j] < blast + 0.78 + 1e-6) continue;  // the rise and fall last at most 0.78 s (2π / 8)
    if (times[j] < blast + DynamiteController::k_SHINK_TO_NOTHING_DELAY - 1e-6) {
      EXPECT_EQ(scales[j], scales[k - 1]) << j;
    }
  }
  // Shrinking from 1.0 s, gone at 1.25 s.
  const double off = Time::Now();
  EXPECT_NEAR(off - blast, DynamiteController::k_SHINK_TO_NOTHING_DELAY + DynamiteController::k_SHRINKING_DURATION, 1.5 / 60.0);
  EXPECT_FALSE(dynamite->GetGameObject().ActiveSelf());
  bool shrank = false;
  for (size_t j = 0; j < scales.size(); ++j)
    if (times[j] > blast + 1.05 && times[j] < blast + 1.2) shrank |= scales[j] < scales[k - 1] && scales[j] > 0.0f;
  EXPECT_TRUE(shrank);
}

TEST_F(DynamiteTest, AnExplosionWithoutWarningStillGoesAway) {
  DynamiteController* dynamite;
  {
    BuildScope scope;
    dynamite = GameObject::Create("Dynamite")->AddComponent<DynamiteController>();
  }
  dynamite->ExplodeDynamite();
  Frames(90);
  EXPECT_FALSE(dynamite->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace gf
