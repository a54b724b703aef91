/*
 * Draws pairs of hand-edited game states through GameFieldController and checks where characters,
 * bullets, items, the arrow and hitboxes end up in the scene. The fixture registers bare models; a
 * test then makes a driver, copies its state into prev and next, edits the copies and calls Render
 * with a fraction from 0 (prev) to 1 (next). Board tests compare interpolated heights and road
 * pieces with the shape tables of boards 0 to 5, and one test plays a match up to a fall stage.
 * Settings are changed before the driver or the render reads them; the hit-size constants and the
 * blocked map are static and are put back afterwards.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "engine/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "match/FieldSpace.h"
#include "match/scenery/StageScenery.h"

namespace gf {
namespace {

using test::MatchTest;

// Bare road and pole models, centred on their cell as the real ones are.
void RegisterRoadModels() {
  // The names are indexed by the four-bit connection mask of a tile; an empty name means that mask
  // has no model, so nothing is registered for it.
  const auto& names = GameFieldController::RoadPieceNames();
  for (int mask = 0; mask < 16; ++mask) {
    if (!*names[mask]) continue;
    // Each name is registered under both prefixes. The root is moved by half a cell, 0.5 across
    // and 1.5 deep, because a column is one unit wide and a row three units deep.
    for (const char* kind : {"Road_", "RoadUp_"})
      Resources::AddTemplate(std::string(FieldSpace::k_ROAD_PATH) + kind + names[mask],
                             [](GameObject& root) { root.GetTransform().SetLocalPosition({0.5f, 0.0f, 1.5f}); });
  }
  // These two stay empty: the tests read only the transform and the active flag of the root, never
  // a mesh.
  Resources::AddTemplate(FieldSpace::k_POLE_PATH, [](GameObject&) {});
  Resources::AddTemplate(FieldSpace::k_ARROW_PATH, [](GameObject&) {});
}

class FieldViewTest : public MatchTest {
 protected:
  // The models go in here, before a test body can call MakeDriver, which builds the scene from
  // these templates.
  void SetUp() override {
    MatchTest::SetUp();
    RegisterRoadModels();
  }
  // The templates sit in static storage and would outlast the test, so they are cleared, but only
  // after the base class has torn down what it set up.
  void TearDown() override {
    MatchTest::TearDown();
    Resources::Clear();
  }

  // Two states one step apart, copied from the driver's current one.
  void Snapshots(GameFieldController& driver) {
    // next is copied from prev, so the pair differs in m_gameTime alone until a test edits it, and
    // whatever Render then shows can be traced to that edit.
    prev = *driver.CurrentState();
    next = prev;
    next.m_gameTime = prev.m_gameTime + 1;
  }
  // Height of the ground under a participant, taken from the shape s plays on. The slopes come
  // back in dx and dy and are dropped; p may belong to the other state of the pair.
  float GroundAt(const GameState& s, const PlayerState& p) {
    float dx, dy;
    return GameFieldController::InterpolateHeight(s.m_shape->m_vertHeight, s.m_shape->m_height, s.m_shape->m_connections,
                                                  p.m_x.ToFloat(), p.m_y.ToFloat(), p.m_z, dx, dy);
  }

  GameState prev, next;
};

TEST_F(FieldViewTest, BlendsCharactersBetweenTheTwoStates) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Snapshots(*driver);
  // Raw values count 1/256 of a cell, so 64 is 0.25 of a column. At fraction 0 the character
  // stands at the old x, and at 0.5 it has moved half of that, the 0.125 expected below.
  next.m_playerStates[1].m_x = prev.m_playerStates[1].m_x + FixedPoint::CreateFromRaw(64);
  GameObject* c = driver->PlayerObjs()[1].Get();
  driver->Render(&prev, &next, 0.0f);
  EXPECT_TRUE(c->ActiveSelf());  // alive in both states: switched on
  EXPECT_FLOAT_EQ(c->GetTransform().LocalPosition().x, prev.m_playerStates[1].m_x.ToFloat());
  driver->Render(&prev, &next, 0.5f);
  EXPECT_FLOAT_EQ(c->GetTransform().LocalPosition().x, prev.m_playerStates[1].m_x.ToFloat() + 0.125f);
  // Rows are three units deep, hence the factor 3. The row is the same in both states, so the
  // fraction has no effect on z.
  EXPECT_FLOAT_EQ(c->GetTransform().LocalPosition().z, 3.0f * prev.m_playerStates[1].m_y.ToFloat());
}

TEST_F(FieldViewTest, StunnedCharacterHops) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Snapshots(*driver);
  // Time runs from 30 frames left to 20 left, so the second case listed is the earlier moment: the
  // character is at about 2.18 there and has risen to 4.125 ten frames later.
  struct Case { int framesLeft; float hop; };
  for (Case c : {Case{20, 4.125f}, Case{30, 2.1752930f}}) {
    // The end is counted from next.m_gameTime and fraction 1 draws exactly that state, so
    // framesLeft is the stun still to run. Both states get the same end, which leaves no
    // difference to blend.
    prev.m_playerStates[2].m_stunEndTime = next.m_playerStates[2].m_stunEndTime = next.m_gameTime + c.framesLeft;
    driver->Render(&prev, &next, 1.0f);
    const float y = driver->PlayerObjs()[2]->GetTransform().LocalPosition().y;
    // Subtracting the ground height leaves the hop alone, so the expected numbers hold whatever
    // slope the participant happens to stand on.
    EXPECT_NEAR(y - GroundAt(prev, next.m_playerStates[2]), c.hop, 1e-3f) << c.framesLeft;
  }
}

// A death counts as seen only when both states of the rendered pair have it. A participant who is
// alive in prev and dead in next is still drawn walking through that step.
TEST_F(FieldViewTest, DeathIsPublishedOnceWhenBothStatesHaveIt) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Snapshots(*driver);
  std::vector<PlayerDeadEvent> deaths;
  CompositeSubscription subs;
  driver->OnPlayerDead().Subscribe([&](const PlayerDeadEvent& e) { deaths.push_back(e); }).AddTo(subs);
  driver->Render(&prev, &next, 0.5f);  // everyone shown
  next.m_playerStates[3].m_active = false;
  next.m_playerStates[3].m_deadReason = PlayerDeadReason::STAGE_FALL;
  driver->Render(&prev, &next, 0.5f);  // dying within the step: still walking
  EXPECT_TRUE(deaths.empty());
  EXPECT_TRUE(driver->PlayerObjs()[3]->ActiveSelf());
  // The dead state now becomes the earlier one of a new pair. That pair is rendered twice, as two
  // display frames within one step would do, and must still publish a single event.
  GameState after = next;
  after.m_gameTime++;
  driver->Render(&next, &after, 0.5f);
  driver->Render(&next, &after, 0.9f);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].index, 3);
  EXPECT_EQ(deaths[0].reason, PlayerDeadReason::STAGE_FALL);
}

// Slots beyond n × 4 are drawn too: a participant who fires often fills them.
TEST_F(FieldViewTest, DrawsEveryBulletSlotAndCreditsAKillOnce) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Snapshots(*driver);
  // The last slot is the furthest from those four participants would fill first, so a view that
  // sized its loop by the participant count would miss it.
  const int slot = GameState::k_MAX_BULLET_NUMBER - 1;
  const PlayerState& shooter = prev.m_playerStates[0];
  prev.m_bulletStates[slot].Initialize(0, shooter.m_x, shooter.m_y, shooter.m_z, Direction::RIGHT, 9999,
                                       BulletType::NORMAL, false);
  next.m_bulletStates[slot] = prev.m_bulletStates[slot];
  driver->Render(&prev, &next, 0.0f);
  // The pointer is kept because the slot gives up its bullet later: BulletObject then returns
  // null, while the object itself is still there, switched off.
  GameObject* bullet = driver->BulletObject(slot);
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(bullet->ActiveSelf());
  EXPECT_FLOAT_EQ(bullet->GetTransform().LocalPosition().x, shooter.m_x.ToFloat());
  EXPECT_NEAR(bullet->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);

  // It hits participant 2, who dies of it: one kill for participant 0, however often it is drawn.
  GameState hit = next;
  hit.m_gameTime++;
  hit.m_bulletStates[slot].m_hitting = true;
  hit.m_bulletStates[slot].m_hitPlayerId = 2;
  hit.m_playerStates[2].m_active = false;
  hit.m_playerStates[2].m_deadReason = PlayerDeadReason::BULLET_HIT;
  GameState gone = hit;
  gone.m_gameTime++;
  gone.m_bulletStates[slot].m_active = false;
  driver->Render(&next, &hit, 0.5f);  // still flying toward the hit
  // Rendering the same pair at 0.2 and 0.7 stands for two display frames in one step; the kill
  // count must stay at 1 after the second.
  driver->Render(&hit, &gone, 0.2f);  // ended: returned, credited
  driver->Render(&hit, &gone, 0.7f);
  EXPECT_EQ(driver->BulletObject(slot), nullptr);
  EXPECT_FALSE(bullet->ActiveSelf());
  EXPECT_EQ(driver->m_userInfos[0]->GetKillCountForBattle(), 1);
  EXPECT_EQ(driver->RankedPlayersList.Value().front(), 0);
}

TEST_F(FieldViewTest, ArrowShowsOnlyAPendingTurn) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Snapshots(*driver);
  GameObject* arrow = driver->ArrowObject();
  ASSERT_NE(arrow, nullptr);
  PlayerState& p = prev.m_playerStates[0];
  PlayerState& n = next.m_playerStates[0];
  p.m_direction = n.m_direction = Direction::UP;
  // The character faces UP in both states, so DOWN is the opposite direction and the arrow has to
  // stay hidden.
  p.m_nextRotation = n.m_nextRotation = Direction::DOWN;  // turning back is no pending turn
  driver->Render(&prev, &next, 0.5f);
  EXPECT_FALSE(arrow->ActiveSelf());
  // Pending left in prev, right in next: the arrow turns from one to the other.
  p.m_nextRotation = Direction::LEFT;
  n.m_nextRotation = Direction::RIGHT;
  // LEFT is a yaw of 270 degrees and RIGHT is 90. Only fractions 0 and 1 are checked, because the
  // two are 180 degrees apart and the arrow could turn either way between them.
  driver->Render(&prev, &next, 0.0f);
  EXPECT_TRUE(arrow->ActiveSelf());
  EXPECT_NEAR(arrow->GetTransform().LocalEulerAngles().y, 270.0f, 1e-3f);
  driver->Render(&prev, &next, 1.0f);
  EXPECT_NEAR(arrow->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(FieldViewTest, TakenItemShrinksWhereItWas) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Snapshots(*driver);
  ItemState& item = prev.m_itemStates[0];
  // The start and the destination are the same place and both times are 0, so no flight is under
  // way and the item begins at full size.
  item.Initialize(ItemType::BOOST, prev.m_playerStates[1].m_x, prev.m_playerStates[1].m_y, 0, 0, 0,
                  prev.m_playerStates[1].m_x, prev.m_playerStates[1].m_y, 0);
  next.m_itemStates[0] = item;
  // Active in prev and inactive in next is how a taken item looks to the view; it is drawn for
  // this one step more.
  next.m_itemStates[0].m_active = false;
  driver->Render(&prev, &next, 0.5f);
  GameObject* object = driver->ItemObject(ItemType::BOOST, 0);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->ActiveSelf());
  // smoothstep(0.5) is 0.25 * (3 - 1) = 0.5, so halfway through the step half of the size is left.
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 0.5f);  // 1 - smoothstep(0.5)
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, item.m_x.ToFloat());
  GameState after = next;
  // after has the same game time as next. The item is inactive in both states, and that alone must
  // switch its object off.
  driver->Render(&next, &after, 0.1f);
  EXPECT_FALSE(object->ActiveSelf());
}

// ---- Heights and road pieces on the real boards ----

struct BoardCase {
  int board;
};

// The parameter is a board number, used as an index into k_BOARDS.
class BoardSceneryTest : public FieldViewTest, public ::testing::WithParamInterface<int> {};

// Straight corridors blend so that two neighbours agree on their shared edge; flat tiles give their
// own height and no slope.
TEST_P(BoardSceneryTest, HeightsAreContinuousAcrossStraightTiles) {
  // InterpolateHeight is static and takes the tables as arguments, so the shape is read directly
  // and no driver is made.
  const GameBoardShape& shape = GameBoardShape::k_BOARDS[GetParam()];
  int checked = 0;
  for (int z = 0; z < shape.k_NUM_FLOORS; ++z)
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x + 1 < 63; ++x) {
        // A floor holds 17 rows of 63 columns, 1071 cells. Floor 1, row 2, column 3 is 1071 + 126
        // + 3 = 1200. The loop stops at x + 1 < 63, so i + 1 never wraps into the next row.
        const int i = z * 1071 + y * 63 + x;
        // 10 is a straight corridor along x and 5 one along y. Both neighbours must be 10, or the
        // right one would not blend toward the shared edge.
        if (shape.m_connections[i] != 10 || shape.m_connections[i + 1] != 10) continue;
        float dx, dy;
        // 0.9999 lies just inside the left tile and 1.0 is where the right one begins, so both
        // samples are at the shared edge. The 0.01 tolerance covers the slope over the gap between
        // them.
        const float left = GameFieldController::InterpolateHeight(shape.m_vertHeight, shape.m_height, shape.m_connections,
                                                                  x + 0.9999f, y + 0.5f, z, dx, dy);
        const float right = GameFieldController::InterpolateHeight(shape.m_vertHeight, shape.m_height,
                                                                   shape.m_connections, x + 1.0f, y + 0.5f, z, dx, dy);
        EXPECT_NEAR(left, right, 0.01f) << x << "," << y << "," << z;
        EXPECT_EQ(dy, 0.0f);
        ++checked;
      }
  // Without this a board with no matching neighbours would pass having compared nothing.
  EXPECT_GT(checked, 0);
  for (int i = 0; i < shape.k_FULL_BOARD_LEN; ++i) {
    const int c = shape.m_connections[i];
    if (c == 0 || c == 5 || c == 10) continue;
    // Both start at 1, so the zeros expected below must have been written by the call. One tile
    // that is not straight is enough; the loop then breaks.
    float dx = 1, dy = 1;
    // Reverses the index: 1200 gives floor 1, row 129 / 63 = 2 and column 1200 % 63 = 3. Taking %
    // 63 of the whole index works because 1071 is a multiple of 63.
    const int z = i / 1071, y = (i % 1071) / 63, x = i % 63;
    const float h = GameFieldController::InterpolateHeight(shape.m_vertHeight, shape.m_height, shape.m_connections,
                                                           x + 0.3f, y + 0.7f, z, dx, dy);
    EXPECT_FLOAT_EQ(h, shape.m_height[i] * FieldSpace::k_HEIGHT_MULT);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
    break;
  }
}

// Every open tile has a piece; a sloped straight piece is tilted and stretched so that its two ends
// meet the heights of its two edges; poles reach up to the piece above them.
TEST_P(BoardSceneryTest, RoadPiecesSpanTheirEdgesAndPolesReachThem) {
  // Set before MakeDriver, because the driver picks its board and builds the road pieces while it
  // is being made.
  MatchSettings::Current().debugBoardNumber = GetParam();
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  const GameBoardShape& shape = GameBoardShape::k_BOARDS[GetParam()];
  int sloped = 0;
  for (int i = 0; i < shape.k_FULL_BOARD_LEN; ++i) {
    const int c = shape.m_connections[i];
    // A tile needs both a connection and OPEN data to have a piece. The assertion below works in
    // both directions: no piece may be missing and none may stand on a closed tile.
    const bool open = c != 0 && shape.m_data[i] == GameBoardShape::OPEN;
    GameObject* piece = driver->RoadObject(i);
    ASSERT_EQ(piece != nullptr, open) << i;
    if (!open || (c != 5 && c != 10)) continue;
    const int z = i / 1071, y = (i % 1071) / 63, x = i % 63;
    // Height of the edge shared with the neighbour (nx, ny) on the same floor, scaled from table
    // units to scene units.
    auto edge = [&](int nx, int ny) {
      return shape.m_vertHeight[GameBoardShape::GetEdgeIndex(x, nx, y, ny, z)] * FieldSpace::k_HEIGHT_MULT;
    };
    const float I = c == 5 ? edge(x, y - 1) : edge(x - 1, y);
    const float J = c == 5 ? edge(x, y + 1) : edge(x + 1, y);
    if (std::fabs(I - J) < 1e-4f) continue;
    ++sloped;
    // Half a tile from the centre of the model, before tilt and stretch. For a tile one unit long
    // that rises by one unit, the tilt is 45 degrees: unstretched, an end would rise only 0.5 *
    // 0.707 = 0.354, so it takes a stretch of 1.414 to reach 0.5.
    const glm::vec3 farEnd = c == 5 ? glm::vec3(0, 0, 1.5f) : glm::vec3(0.5f, 0, 0);
    const Transform& node = piece->GetTransform();
    EXPECT_NEAR(node.TransformPoint(farEnd).y, J, 1e-3f) << x << "," << y << "," << z;
    EXPECT_NEAR(node.TransformPoint(-farEnd).y, I, 1e-3f) << x << "," << y << "," << z;
  }
  EXPECT_GT(sloped, 0);
  for (const auto& pole : driver->PoleObjs()) {
    const Transform& t = pole->GetTransform();
    // The y scale of a pole counts floor heights, so a scale of 1 puts its top at k_FLOOR_HEIGHT.
    const float top = t.LocalScale().y * FieldSpace::k_FLOOR_HEIGHT;
    bool found = false;
    // The index grows with the floor, so where pieces lie above one another the lowest is found
    // first, and that is the one the pole has to reach.
    for (int i = 0; i < shape.k_FULL_BOARD_LEN && !found; ++i) {
      GameObject* piece = driver->RoadObject(i);
      if (!piece) continue;
      const glm::vec3 p = piece->GetTransform().Position();
      if (std::fabs(p.x - t.Position().x) < 1e-3f && std::fabs(p.z - t.Position().z) < 1e-3f) {
        EXPECT_NEAR(top, p.y, 1e-3f);
        found = true;
      }
    }
    EXPECT_TRUE(found);
  }
}

// The end of Range is exclusive: boards 0 to 5.
INSTANTIATE_TEST_SUITE_P(Boards, BoardSceneryTest, ::testing::Range(0, 6));

TEST(BoardScenery, CheckEmptySpaceStaysOnTheBoard) {
  // The blocked map is left from the last match this process set up: start from a clear one.
  const auto kept = StageScenery::s_blockedMap;
  StageScenery::s_blockedMap.fill(0);
  // The arguments are width, depth, column and row. Three columns from 61 would need column 63,
  // but the last is 62; from 60 they just fit. Rows end at 16, so a block two deep fits at row 15
  // and not at 16.
  EXPECT_FALSE(GameFieldController::CheckEmptySpace(3, 1, 61, 0));
  EXPECT_TRUE(GameFieldController::CheckEmptySpace(3, 1, 60, 0));
  EXPECT_FALSE(GameFieldController::CheckEmptySpace(1, 1, -1, 0));
  EXPECT_FALSE(GameFieldController::CheckEmptySpace(2, 2, 0, 16));
  EXPECT_TRUE(GameFieldController::CheckEmptySpace(2, 2, 61, 15));
  // Column 62 of row 16 is the corner of the block furthest from its origin, so the check has to
  // look at more than the first cell.
  StageScenery::s_blockedMap[16 * 63 + 62] = 1;
  EXPECT_FALSE(GameFieldController::CheckEmptySpace(2, 2, 61, 15)) << "a blocked cell in the block";
  StageScenery::s_blockedMap = kept;
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// At a fall stage the pieces of the tiles that fell drop out of the field (and are forgotten);
// the others stay where they are.
TEST_F(FieldViewTest, FallenTilesTakeTheirPiecesWithThem) {
  MatchSettings::Current().autoplay = true;
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Frames(1);
  driver->StartGame();
  // The board as it was before anything fell; the state's own shape changes once a stage drops
  // tiles.
  const GameBoardShape& full = GameBoardShape::k_BOARDS[driver->BoardNumber()];
  // The pieces are collected before the fall, because afterwards RoadObject returns null for a
  // fallen tile and its piece could no longer be looked up.
  std::vector<Ref<GameObject>> pieces(full.k_FULL_BOARD_LEN);
  for (int i = 0; i < full.k_FULL_BOARD_LEN; ++i) pieces[i] = driver->RoadObject(i);
  // The frame limit and IsOver keep the loop from running on if no stage falls; the assertion
  // after it then reports that.
  for (int f = 0; f < 2000 && driver->CurrentState()->m_blockStep == 0 && !driver->IsOver(); ++f) Frames(1);
  ASSERT_GE(driver->CurrentState()->m_blockStep, 1);
  // At 60 frames a second, 200 frames are about 3.3 s.
  Frames(200);  // past the 3 s the dropped blocks fall
  const GameBoardShape& now = *driver->CurrentState()->m_shape;
  int gone = 0, kept = 0;
  for (int i = 0; i < full.k_FULL_BOARD_LEN; ++i) {
    GameObject* piece = pieces[i].Get();
    if (!piece) continue;
    const bool open = now.m_data[i] == GameBoardShape::OPEN;
    EXPECT_EQ(driver->RoadObject(i) != nullptr, open) << i;
    // Shown: the piece is on and so is each of its meshes (the blocks fall and go one by one).
    std::vector<MeshRenderer*> all, shownMeshes;
    // The first call counts inactive meshes too and the second leaves them out, so equal counts
    // mean that no mesh is off. For a fallen tile either the piece or at least one of its meshes
    // must be off.
    piece->GetComponentsInChildren(all, true);
    piece->GetComponentsInChildren(shownMeshes, false);
    EXPECT_EQ(piece->ActiveSelf() && all.size() == shownMeshes.size(), open) << i;
    (open ? kept : gone)++;
  }
  EXPECT_GT(gone, 0);
  EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// A dropped item flies from where it was dropped to its place, growing from half size to full.
TEST_F(FieldViewTest, DroppedItemFliesInAndGrows) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Snapshots(*driver);
  const PlayerState& from = prev.m_playerStates[1];
  const PlayerState& to = prev.m_playerStates[2];
  // The item is created at the game time of prev, so fraction 0 is the very start of its flight,
  // at half size.
  const int created = prev.m_gameTime, flight = 45;
  ItemState& item = prev.m_itemStates[3];
  item.Initialize(ItemType::SUPER_ATTACK, to.m_x, to.m_y, 0, created, created + flight, from.m_x, from.m_y, 0);
  next.m_itemStates[3] = item;
  driver->Render(&prev, &next, 0.0f);
  GameObject* object = driver->ItemObject(ItemType::SUPER_ATTACK, 3);
  ASSERT_NE(object, nullptr);
  EXPECT_NEAR(object->GetTransform().LocalPosition().x, from.m_x.ToFloat(), 1e-4f);
  EXPECT_NEAR(object->GetTransform().LocalPosition().z, 3.0f * from.m_y.ToFloat(), 1e-4f);
  EXPECT_NEAR(object->GetTransform().LocalScale().x, 0.5f, 1e-4f);

  // The last frame of the flight lands on the place at full size, resting height.
  GameState before = prev, landed = next;
  // Only the clocks move: the pair covers frames 44 to 45 of a 45-frame flight, and fraction 1
  // draws 45 / 45, the landing itself.
  before.m_gameTime = created + flight - 1;
  landed.m_gameTime = created + flight;
  driver->Render(&before, &landed, 1.0f);
  EXPECT_NEAR(object->GetTransform().LocalPosition().x, to.m_x.ToFloat(), 1e-4f);
  EXPECT_NEAR(object->GetTransform().LocalPosition().z, 3.0f * to.m_y.ToFloat(), 1e-4f);
  EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(object->GetTransform().LocalPosition().y, GroundAt(prev, to) + 0.4f, 1e-3f);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// The console's hitbox view: a box of the hit size and a line along the direction for every
// participant alive in both states, following the constants the console's sliders change.
TEST_F(FieldViewTest, TheHitboxViewDrawsEachLiveParticipantsHitBoxAndDirection) {
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Snapshots(*driver);
  // The two sizes are static and the test overwrites them, so they are kept here and restored at
  // the end for the tests that follow.
  const FixedPoint width = GameState::k_PLAYER_WIDTH, height = GameState::k_PLAYER_HEIGHT;
  driver->Render(&prev, &next, 0.5f);
  EXPECT_EQ(driver->Hitboxes().Box(0), nullptr) << "nothing is made while the view is off";

  MatchSettings::Current().showHitboxes = true;
  GameState::k_PLAYER_WIDTH = FixedPoint::CreateFromRaw(512);   // two cells wide
  GameState::k_PLAYER_HEIGHT = FixedPoint::CreateFromRaw(128);  // one row deep (three units)
  // Participant 2 is alive in prev only, so it must get no box, whether none was ever made or one
  // is switched off.
  next.m_playerStates[2].m_active = false;
  prev.m_playerStates[1].m_direction = next.m_playerStates[1].m_direction = Direction::RIGHT;
  driver->Render(&prev, &next, 0.5f);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    GameObject* box = driver->Hitboxes().Box(i);
    if (i == 2) {
      EXPECT_TRUE(!box || !box->ActiveSelf()) << "dying: no box";
      continue;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->ActiveSelf());
    const PlayerState& p = prev.m_playerStates[i];
    const glm::vec3 at = box->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, p.m_x.ToFloat(), 1e-4f);
    EXPECT_NEAR(at.z, 3.0f * p.m_y.ToFloat(), 1e-4f);
    // The bottom of the box floats k_BOX_LIFT above the ground, and its centre is half its height
    // further up.
    EXPECT_NEAR(at.y, GroundAt(prev, p) + HitboxView::k_BOX_LIFT + HitboxView::k_BOX_HEIGHT * 0.5f, 1e-4f);
    const glm::vec3 size = box->GetTransform().LocalScale();
    // The box is twice each constant. 512 raw is 2.0, which gives 4.0 across; 128 raw is 0.5 of a
    // row, which gives one whole row, 3.0 units.
    EXPECT_NEAR(size.x, 4.0f, 1e-5f);
    EXPECT_NEAR(size.z, 3.0f, 1e-5f);
    EXPECT_NEAR(size.y, HitboxView::k_BOX_HEIGHT, 1e-5f);
  }
  const glm::vec3 lineAt = driver->Hitboxes().Line(1)->GetTransform().LocalPosition();
  const glm::vec3 boxAt = driver->Hitboxes().Box(1)->GetTransform().LocalPosition();
  // A line centred half its length away from the box begins at the participant and points the way
  // it faces. Facing right, it has no offset in z.
  EXPECT_NEAR(lineAt.x - boxAt.x, HitboxView::k_LINE_LENGTH * 0.5f, 1e-4f) << "facing right: along +x";
  EXPECT_NEAR(lineAt.z, boxAt.z, 1e-4f);

  MatchSettings::Current().showHitboxes = false;
  driver->Render(&prev, &next, 0.5f);
  // Turning the view off hides boxes and lines that exist already; they can still be fetched.
  EXPECT_FALSE(driver->Hitboxes().Box(0)->ActiveSelf());
  EXPECT_FALSE(driver->Hitboxes().Line(0)->ActiveSelf());
  GameState::k_PLAYER_WIDTH = width;
  GameState::k_PLAYER_HEIGHT = height;
}

}  // namespace
}  // namespace gf
