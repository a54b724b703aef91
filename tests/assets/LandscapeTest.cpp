// Each theme's landscape: the same every time and without touching the shared random stream;
// clear of the board and low in front of it; each ring piece on its own panel and each piece
// beyond wholly off the floor; something beside every edge of the board; few triangles; and in a
// match, beside the floor rather than under it, where the floor's meshes get colliders.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "assets/Landscape.h"
#include "assets/StageModels.h"
#include "engine/physics/Colliders.h"
#include "match/scenery/StageScenery.h"
#include "match/StageGround.h"
#include "match/scenery/FloorController.h"
#include "sim/Random.h"

namespace gf {
namespace {

using Piece = LandscapeController::Piece;
constexpr int NX = FloorController::k_gridCountX, NY = FloorController::k_gridCountY;
constexpr float k_GROUND = -0.5f;

// The world extent of panel `p` (the outer ones stretched to the floor's edge).
struct Box {
  float x0, x1, z0, z1;
};
Box PanelBox(int p) {
  const int row = p / NX, col = p % NX;
  return {col == 0 ? StageGround::k_MIN_X : col * 5.0f - 1.0f, col == NX - 1 ? StageGround::k_MAX_X : col * 5.0f + 4.0f,
          row == 0 ? StageGround::k_MIN_Z : row * 9.0f - 6.0f, row == NY - 1 ? StageGround::k_MAX_Z : row * 9.0f + 3.0f};
}

class LandscapeThemeTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { pieces = BuildLandscape(GetParam()); }
  std::vector<Piece> pieces;
};

TEST_P(LandscapeThemeTest, IsTheSameEveryTimeAndLeavesTheSharedStreamAlone) {
  RandomUtils::Shared().SetSeed(5);
  const int expected = RandomUtils::RangeNonSync(0, 1 << 30);
  RandomUtils::Shared().SetSeed(5);
  const std::vector<Piece> again = BuildLandscape(GetParam());
  EXPECT_EQ(RandomUtils::RangeNonSync(0, 1 << 30), expected);
  ASSERT_EQ(again.size(), pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(again[i].panel, pieces[i].panel);
    EXPECT_EQ(again[i].group, pieces[i].group);
    ASSERT_EQ(again[i].mesh->vertices.size(), pieces[i].mesh->vertices.size());
    for (size_t v = 0; v < pieces[i].mesh->vertices.size(); ++v)
      ASSERT_EQ(again[i].mesh->vertices[v].position, pieces[i].mesh->vertices[v].position) << "piece " << i;
  }
}

TEST_P(LandscapeThemeTest, KeepsOffTheBoardAndLowInFrontOfIt) {
  ASSERT_FALSE(pieces.empty());
  for (const Piece& piece : pieces) {
    for (const Vertex& v : piece.mesh->vertices) {
      const glm::vec3 p = v.position;
      if (p.x > -2.0f && p.x < 65.0f && p.z > -2.0f && p.z < 53.0f) {
        ADD_FAILURE() << "on the board's margin at " << p.x << ", " << p.z;
        return;
      }
      // Seen from 50° above, a point h over the ground hides about 0.84 h of ground behind it.
      if (p.z < 0.0f && p.x > -6.0f && p.x < 69.0f && p.z + 0.84f * (p.y - k_GROUND) >= 0.0f) {
        ADD_FAILURE() << "hides the nearest row from " << p.x << ", " << p.y << ", " << p.z;
        return;
      }
    }
  }
}

TEST_P(LandscapeThemeTest, RingPiecesStandOnTheirPanelAndTheRestBeyondTheFloor) {
  for (const Piece& piece : pieces) {
    ASSERT_TRUE(piece.mesh && !piece.mesh->vertices.empty());
    const glm::vec3 lo = piece.mesh->BoundsMin(), hi = piece.mesh->BoundsMax();
    if (piece.panel == LandscapeController::k_BEYOND) {
      for (const Vertex& v : piece.mesh->vertices) {
        const glm::vec3 p = v.position;
        const bool onFloor = p.x > StageGround::k_MIN_X && p.x < StageGround::k_MAX_X && p.z > StageGround::k_MIN_Z &&
                             p.z < StageGround::k_MAX_Z;
        if (onFloor) {
          ADD_FAILURE() << "group " << piece.group << " reaches onto the floor at " << p.x << ", " << p.z;
          break;
        }
      }
      continue;
    }
    const int row = piece.panel / NX, col = piece.panel % NX;
    ASSERT_TRUE(row == 0 || row == NY - 1 || col == 0 || col == NX - 1) << piece.panel;
    // A piece may overhang its panel a little (the lamps' light pools a little more).
    const Box b = PanelBox(piece.panel);
    constexpr float k_SLACK = 1.5f;
    EXPECT_GE(lo.x, b.x0 - k_SLACK) << "panel " << piece.panel;
    EXPECT_LE(hi.x, b.x1 + k_SLACK) << "panel " << piece.panel;
    EXPECT_GE(lo.z, b.z0 - k_SLACK) << "panel " << piece.panel;
    EXPECT_LE(hi.z, b.z1 + k_SLACK) << "panel " << piece.panel;
  }
}

TEST_P(LandscapeThemeTest, SomethingStandsBesideEveryEdgeOfTheBoard) {
  // Within the width of a portrait view of each edge, and along most of it.
  constexpr float k_BAND = 12.0f;
  struct Edge {
    const char* name;
    bool (*near)(glm::vec3);
  };
  const Edge edges[] = {{"near", [](glm::vec3 p) { return p.z < 0 && p.z > -k_BAND && p.x > 0 && p.x < 63; }},
                        {"far", [](glm::vec3 p) { return p.z > 51 && p.z < 51 + k_BAND && p.x > 0 && p.x < 63; }},
                        {"left", [](glm::vec3 p) { return p.x < 0 && p.x > -k_BAND && p.z > 0 && p.z < 51; }},
                        {"right", [](glm::vec3 p) { return p.x > 63 && p.x < 63 + k_BAND && p.z > 0 && p.z < 51; }}};
  for (const Edge& edge : edges) {
    // Tall enough to read as a world, not a floor pattern: 0.5 above the ground.
    std::vector<bool> covered(8, false);
    for (const Piece& piece : pieces)
      for (const Vertex& v : piece.mesh->vertices)
        if (edge.near(v.position) && v.position.y > k_GROUND + 0.5f) {
          const float along = std::string(edge.name) == "near" || std::string(edge.name) == "far" ? v.position.x / 63.0f
                                                                                                   : v.position.z / 51.0f;
          covered[std::clamp(static_cast<int>(along * 8), 0, 7)] = true;
        }
    std::string bins;
    for (bool c : covered) bins += c ? '#' : '.';
    EXPECT_GE(std::count(covered.begin(), covered.end(), true), 6) << edge.name << " edge is bare: " << bins;
  }
}

TEST_P(LandscapeThemeTest, StaysWithinItsTriangleBudget) {
  // The whole theme; a view of an edge draws only the chunks it sees.
  size_t triangles = 0;
  for (const Piece& piece : pieces) triangles += piece.mesh->indices.size() / 3;
  std::printf("theme %d: %zu pieces, %zu triangles\n", GetParam(), pieces.size(), triangles);
  EXPECT_LT(triangles, 20000u);
  EXPECT_GT(triangles, 2000u);
}

INSTANTIATE_TEST_SUITE_P(Themes, LandscapeThemeTest, testing::Values(1, 2, 3, 4));

class LandscapeInAMatchTest : public test::MatchTest {};

TEST_F(LandscapeInAMatchTest, StandsBesideTheFloorInChunksWithoutColliders) {
  RegisterStageAssets();
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(3);
  const auto* scenery = driver->GetGameObject().GetComponent<StageScenery>();
  ASSERT_NE(scenery, nullptr);
  GameObject* landscape = scenery->Landscape();
  ASSERT_NE(landscape, nullptr) << "theme 1 has a landscape";
  EXPECT_EQ(landscape->GetTransform().Parent(), &driver->GetTransform()) << "beside FloorRoot, not under it";
  const auto* controller = landscape->GetComponent<LandscapeController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->m_floor, scenery->Floor());
  ASSERT_FALSE(controller->Chunks().empty());
  for (const auto& chunk : controller->Chunks()) {
    ASSERT_TRUE(chunk);
    EXPECT_TRUE(chunk->ActiveInHierarchy());
    // A hull round a chunk of trees would stop falling road pieces in mid-air.
    EXPECT_EQ(chunk->GetComponentInChildren<Collider>(true), nullptr);
  }
}

TEST(LandscapeTest, AnUnknownThemeHasNone) { EXPECT_TRUE(BuildLandscape(9).empty()); }

}  // namespace
}  // namespace gf
