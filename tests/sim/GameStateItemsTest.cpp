/*
 * Checks item rules by running game states on hand-made boards and on the game's own: spawning,
 * the search for a free spot, pick-up, timed effects, and the debug commands that spawn items and
 * kill participants. A spawn is either random, where a stage limit and a gap between items apply,
 * or forced, where a search spirals out from near a source cell. A picked-up item is marked as
 * hitting in one frame and goes inactive in the next, while its effect stays on the participant as
 * an end frame. Draws come from a shared generator, so tests that predict a draw must seed it
 * right before the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "SimTestUtil.h"

namespace gf {

using test::Fp;
using test::MakeShape;
using test::Seed;
using test::TestMatch;
using FP = FixedPoint;

namespace {
// All seventeen views point at the same string literal. It has static storage, so the views stay
// valid after the function returns.
std::vector<std::string_view> OpenRows() {
  return std::vector<std::string_view>(17, "ooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooo");
}
int ActiveItems(const GameState& s) {
  int n = 0;
  for (const ItemState& it : s.m_itemStates) n += it.m_active ? 1 : 0;
  return n;
}
}  // namespace

// Two active items already fill step 2, although the slots between and after them are free, so the
// limit has to count active items and not look for a free slot. The refusal must also leave the
// random sequence untouched: a draw made before the check would shift later results for the same
// seed.
TEST(GameStateItems, StageLimitStopsRandomSpawnsBeforeAnyDraw) {
  auto shape = MakeShape(OpenRows());
  TestMatch m(*shape);
  m.state.m_blockStep = 2;
  m.state.m_itemStates[0].Initialize(ItemType::BOOST, Fp(3.5), Fp(3.5), 0, 0, 30, Fp(3.5), Fp(3.5), 0);
  m.state.m_itemStates[4].Initialize(ItemType::BOOST, Fp(9.5), Fp(3.5), 0, 0, 30, Fp(9.5), Fp(9.5), 0);
  Seed(1);
  // This has to be a copy. The second variable is a reference to the live generator, so two
  // references would compare the generator with itself.
  const StandaloneRandom before = static_cast<StandaloneRandom&>(RandomUtils::Shared());
  EXPECT_FALSE(m.state.TrySpawnItem(ItemType::FAST_BULLET));
  const StandaloneRandom& after = static_cast<StandaloneRandom&>(RandomUtils::Shared());
  EXPECT_EQ(after.s1, before.s1);
  EXPECT_EQ(after.bitCount, before.bitCount);
}

TEST(GameStateItems, RandomSpawnPlacesOnAnOpenTileAwayFromOthers) {
  GameState::InitializePools();
  Seed(11);
  GameState s;
  s.Initialize({}, 12, 0, 0);
  LogCapture log;
  int placed = 0;
  // A random attempt may find no valid spot and return false, so the loop allows many more
  // attempts than the six placements it needs.
  for (int tries = 0; tries < 2000 && placed < 6; ++tries) {
    if (!s.TrySpawnItem(ItemType::DOUBLE_BULLET)) continue;
    ++placed;
    EXPECT_TRUE(log.Contains(LogLevel::Info, "spawn:DOUBLE_BULLET"));
  }
  ASSERT_EQ(placed, 6);
  EXPECT_FALSE(s.TrySpawnItem(ItemType::BOOST));  // six is the first stage's limit
  for (int i = 0; i < 6; ++i) {
    const ItemState& it = s.m_itemStates[i];
    EXPECT_EQ(it.m_x.GetFractionalPart(), 128);
    EXPECT_EQ(it.m_y.GetFractionalPart(), 128);
    EXPECT_EQ(s.m_shape->GetFromXy(it.CellX(), it.CellY(), it.m_z), GameBoardShape::OPEN);
    EXPECT_EQ(it.m_activeTime, it.m_createdTime + GameState::k_ITEM_SPAWN_FRAMES);
    EXPECT_EQ(it.m_sourceX, it.m_x);
    // The gap rule is symmetric, so comparing with the earlier items covers each pair once.
    // Touching at a corner counts as too close: (10, 5) and (11, 6) would fail, (10, 5) and (12,
    // 5) pass. The floor plays no part.
    for (int j = 0; j < i; ++j) {
      const ItemState& o = s.m_itemStates[j];
      EXPECT_FALSE(std::abs(o.CellX() - it.CellX()) <= 1 && std::abs(o.CellY() - it.CellY()) <= 1);
    }
  }
}

TEST(GameStateItems, FrameDrawNeverSpawnsSuperAndNoInvincibleFromStageTwo) {
  GameState::InitializePools();
  for (int stage : {0, 2}) {
    Seed(stage + 100);
    GameState s;
    s.Initialize({}, 12, 0, 1);
    for (PlayerState& p : s.m_playerStates) p.m_active = false;
    s.m_blockStep = stage;
    // The board is swapped along with the step, so the frames run on the layout that belongs to
    // the stage under test.
    s.m_shape = s.m_shape->m_shapeByBlockState[stage];
    std::set<ItemType> seen;
    const std::array<GameState::Input, 12> in{};
    LogCapture quiet;
    for (int f = 0; f < 1400; ++f) {
      bool refresh = false;
      Pool<GameState>::Free(s.ProcessFrame(in, refresh));
      // Slots are emptied at the end of each pass, so an item active here was spawned by this very
      // frame, and refresh has to report exactly that.
      EXPECT_EQ(refresh, ActiveItems(s) > 0);
      for (ItemState& it : s.m_itemStates) {
        if (it.m_active) seen.insert(it.m_type);
        // Clearing the slot keeps the stage limit from being reached. Otherwise the first few
        // items would block further spawns and most kinds might never be seen.
        it.m_active = false;
      }
    }
    EXPECT_EQ(seen.count(ItemType::SUPER_ATTACK), 0u);
    EXPECT_EQ(seen.count(ItemType::INVINCIBLE), stage < 2 ? 1u : 0u) << "stage " << stage;
    EXPECT_EQ(seen.count(ItemType::BOOST), 1u);
  }
}

// The callback refuses everything, so the search reports -1 and the full visiting order is
// recorded. That order matters because the first accepted cell wins. At radius 0 the four
// directions fall on the same cell, which is why the centre is asked four times.
TEST(GameStateItems, FindEmptySpaceSpiralsOutByManhattanDistance) {
  std::vector<std::pair<int, int>> asked;
  const int found = GameState::FindEmptySpace(1, 1, 30, 8, [&](int, int, int x, int y) {
    asked.emplace_back(x, y);
    return false;
  });
  EXPECT_EQ(found, -1);
  const std::vector<std::pair<int, int>> first = {
      {30, 8}, {30, 8}, {30, 8}, {30, 8},                                             // radius 0
      {30, 9}, {30, 7}, {31, 8}, {29, 8},                                             // radius 1
      {30, 10}, {30, 6}, {32, 8}, {28, 8}, {31, 9}, {29, 9}, {31, 7}, {29, 7},        // radius 2
  };
  ASSERT_GE(asked.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(asked[i], first[i]) << i;
  // The rings reach every cell of the board.
  std::set<std::pair<int, int>> covered(asked.begin(), asked.end());
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 63; ++x) EXPECT_TRUE(covered.count({x, y})) << x << "," << y;
  }
  // A hit is returned as one number, x + 63 * y. Cell (33, 7) lies 3 + 1 = 4 steps from the start
  // and gives 33 + 441 = 474.
  EXPECT_EQ(GameState::FindEmptySpace(1, 1, 30, 8, [](int, int, int x, int y) { return x == 33 && y == 7; }),
            33 + 63 * 7);
}

TEST(GameStateItems, ForcedSpawnStartsInTheBlockAroundTheSource) {
  auto shape = MakeShape(OpenRows());
  for (ItemType type : {ItemType::BOOST, ItemType::SUPER_ATTACK}) {
    TestMatch m(*shape);
    m.state.m_gameTime = 200;
    Seed(21);
    // Repeats the draws the spawn is expected to make, x before y, then seeds again so the spawn
    // sees the same values. The start cell is the source minus two plus the draw, so draws of 0
    // and 3 would give (28, 9). An extra draw placed ahead of these two inside the spawn would
    // break the prediction.
    const int dx = RandomUtils::RangeNonSync(0, 5), dy = RandomUtils::RangeNonSync(0, 5);
    Seed(21);
    ASSERT_TRUE(m.state.TrySpawnItem(type, true, 30, 8, 1));
    const ItemState& it = m.state.m_itemStates[0];
    EXPECT_EQ(it.CellX(), 28 + dx);
    EXPECT_EQ(it.CellY(), 6 + dy);
    // The delay before pick-up depends on the kind: created at frame 200, a BOOST becomes active
    // at 245 and a SUPER_ATTACK at 260.
    EXPECT_EQ(it.m_activeTime, 200 + (type == ItemType::BOOST ? 45 : 60));
    EXPECT_EQ(it.m_sourceX, Fp(30.5));
    EXPECT_EQ(it.m_sourceY, Fp(8.5));
    EXPECT_EQ(it.m_sourceZ, 1);
    // The same spot again is taken: the next one lands beside it.
    Seed(21);
    ASSERT_TRUE(m.state.TrySpawnItem(type, true, 30, 8, 1));
    const ItemState& next = m.state.m_itemStates[1];
    EXPECT_EQ(std::abs(next.CellX() - it.CellX()) + std::abs(next.CellY() - it.CellY()), 1);
  }
}

TEST(GameStateItems, ForcedSpawnOnABridgeGoesOnTop) {
  std::vector<std::string_view> rows(17, "");
  rows[8] = "..............................+";  // the only tile: (30, 8) on floors 0 and 1
  auto shape = MakeShape(rows);
  TestMatch m(*shape);
  // The source is 25 + 6 = 31 steps from the sole tile, so this also shows that the search keeps
  // widening until it finds ground. Two spawns fill the upper and then the lower floor, and the
  // third has nowhere left to go.
  ASSERT_TRUE(m.state.TrySpawnItem(ItemType::INVINCIBLE, true, 5, 2, 0));
  EXPECT_EQ(m.state.m_itemStates[0].CellX(), 30);
  EXPECT_EQ(m.state.m_itemStates[0].m_z, 1);
  ASSERT_TRUE(m.state.TrySpawnItem(ItemType::INVINCIBLE, true, 5, 2, 0));
  EXPECT_EQ(m.state.m_itemStates[1].m_z, 0);  // the top is taken now
  EXPECT_FALSE(m.state.TrySpawnItem(ItemType::INVINCIBLE, true, 5, 2, 0));
}

TEST(GameStateItems, EmptySpaceChecks) {
  std::vector<std::string_view> rows(17, "");
  rows[3] = "oooo+";
  auto shape = MakeShape(rows);
  TestMatch m(*shape);
  const GameState& s = m.state;
  // The first two arguments act as the width and height of the block, the next two as its corner
  // cell. Three by one fits on tiles 0 to 2 of row 3. Two rows high fails because the neighbouring
  // row has no tiles, and blocks that reach past column 0 or 62 are refused.
  EXPECT_TRUE(s.CheckEmptyItemSpaceWithZ(3, 1, 0, 3));
  EXPECT_FALSE(s.CheckEmptyItemSpaceWithZ(3, 2, 0, 3));
  EXPECT_FALSE(s.CheckEmptyItemSpaceWithZ(1, 1, -1, 3));
  EXPECT_FALSE(s.CheckEmptyItemSpaceWithZ(2, 1, 62, 3));
  // Despite its name, this variant is the one that takes a floor, as its last argument. Column 4
  // is the bridge and has floor 1, column 3 does not.
  EXPECT_TRUE(s.CheckEmptyItemSpaceWithoutZ(1, 1, 4, 3, 1));
  EXPECT_FALSE(s.CheckEmptyItemSpaceWithoutZ(1, 1, 3, 3, 1));
  m.state.m_itemStates[2].Initialize(ItemType::BOOST, Fp(0.5), Fp(3.5), 0, 0, 0, Fp(0.5), Fp(3.5), 0);
  EXPECT_FALSE(s.CheckEmptyItemSpaceWithZ(1, 1, 0, 3));
  // An item blocks just its own cell here. The one-cell gap that random spawns keep is not part of
  // this check.
  EXPECT_TRUE(s.CheckEmptyItemSpaceWithZ(1, 1, 1, 3));
}

TEST(GameStateItems, PickUpWaitsForTheDelayAndNeedsTheSameFloor) {
  std::vector<std::string_view> rows(17, "");
  rows[8] = "oooooooooooooooooooo+ooooooooo";
  auto shape = MakeShape(rows);
  for (int z : {0, 1}) {
    TestMatch m(*shape);
    PlayerState& p = m.Place(0, 20, 8, Direction::RIGHT, z);
    p.m_bulletStunEndTime = 100000;
    m.Place(1, 2, 8, Direction::LEFT).m_bulletStunEndTime = 100000;
    ItemState& it = m.state.m_itemStates[0];
    it.Initialize(ItemType::BOOST, Fp(20.5), Fp(8.5), 0, 0, GameState::k_ITEM_SPAWN_FRAMES, Fp(20.5), Fp(8.5), 0);
    // Stops at frame 29, the last one in which the item must not react although a participant
    // shares its cell.
    while (m.state.m_gameTime < GameState::k_ITEM_SPAWN_FRAMES - 1) {
      ASSERT_TRUE(m.Step());
      ASSERT_FALSE(it.m_hitting);
    }
    ASSERT_TRUE(m.Step());  // frame 30
    // The hit is flagged first and the item removed one frame later, so the flag lasts a single
    // frame. On the upper floor of the bridge the same x and y do not count, and the item stays
    // active.
    EXPECT_EQ(it.m_hitting, z == 0) << "floor " << z;
    ASSERT_TRUE(m.Step());
    EXPECT_EQ(it.m_active, z != 0);
    EXPECT_FALSE(it.m_hitting);
  }
}

TEST(GameStateItems, Effects) {
  auto shape = MakeShape(OpenRows());
  // Each row gives the whole outcome, so fields that a kind must leave alone are checked too: ONE
  // for the multiplier and -1 for the end frames. Taken in frame 1, a BOOST ends at 601 and an
  // INVINCIBLE at 301.
  struct Case {
    ItemType type;
    BulletType bullet;
    FP boostMult;
    int boostEnd, invincibleEnd, noTurnEnd, specialEnd;
  };
  constexpr int T = 1;  // the pick-up frame
  const FP one = FP::ONE;
  const Case cases[] = {
      {ItemType::BOOST, BulletType::NORMAL, GameState::k_ITEM_BOOST_MULTIPLIER, T + 600, -1, -1, -1},
      {ItemType::SUPER_ATTACK, BulletType::SUPER, one, -1, -1, -1, T + 600},
      {ItemType::INVINCIBLE, BulletType::NORMAL, one, -1, T + 300, -1, -1},
      {ItemType::SLOW_BULLET, BulletType::SLOW, one, -1, -1, -1, T + 600},
      {ItemType::DONT_TURNING_AROUND, BulletType::NORMAL, one, -1, -1, T + 600, -1},
      {ItemType::FAST_BULLET, BulletType::FAST, one, -1, -1, -1, T + 600},
      {ItemType::DOUBLE_BULLET, BulletType::DOUBLE, one, -1, -1, -1, T + 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.type)));
    TestMatch m(*shape);
    PlayerState& p = m.Place(0, 20, 8, Direction::RIGHT);
    p.m_bulletStunEndTime = 100;
    m.Place(1, 2, 2, Direction::LEFT).m_bulletStunEndTime = 100;
    // The item lies 0.2 off the participant's row position, so pick-up cannot depend on exactly
    // equal coordinates. Slot 3 shows that empty slots before it do not end the scan.
    m.state.m_itemStates[3].Initialize(c.type, Fp(20.5), Fp(8.7), 0, 0, 0, Fp(20.5), Fp(8.5), 0);
    ASSERT_TRUE(m.Step());
    EXPECT_TRUE(m.state.m_itemStates[3].m_hitting);
    EXPECT_EQ(p.m_nextBulletType, c.bullet);
    EXPECT_EQ(p.m_tempBoostMult, c.boostMult);
    EXPECT_EQ(p.m_boostEndTime, c.boostEnd);
    EXPECT_EQ(p.m_invincibleEndTime, c.invincibleEnd);
    EXPECT_EQ(p.m_noTurnEndTime, c.noTurnEnd);
    EXPECT_EQ(p.m_specialBulletEndTime, c.specialEnd);
  }

  // An unknown kind is used up with a warning.
  TestMatch m(*shape);
  m.Place(0, 20, 8, Direction::RIGHT).m_bulletStunEndTime = 100;
  m.Place(1, 2, 2, Direction::LEFT).m_bulletStunEndTime = 100;
  m.state.m_itemStates[0].Initialize(ItemType::MAX, Fp(20.5), Fp(8.5), 0, 0, 0, Fp(20.5), Fp(8.5), 0);
  LogCapture log;
  ASSERT_TRUE(m.Step());
  EXPECT_TRUE(m.state.m_itemStates[0].m_hitting);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// The bullet reverts one frame ahead of the stored end: with an end of 3, it is already NORMAL
// after frame 2.
TEST(GameStateItems, SpecialBulletRevertsWhenItsTimeRunsOut) {
  auto shape = MakeShape(OpenRows());
  TestMatch m(*shape);
  PlayerState& p = m.Place(0, 20, 8, Direction::RIGHT);
  p.m_bulletStunEndTime = 100;
  m.Place(1, 2, 2, Direction::LEFT).m_bulletStunEndTime = 100;
  p.m_nextBulletType = BulletType::FAST;
  p.m_specialBulletEndTime = 3;
  ASSERT_TRUE(m.Step());  // T = 1: 2 < 3
  EXPECT_EQ(p.m_nextBulletType, BulletType::FAST);
  ASSERT_TRUE(m.Step());  // T = 2: T + 1 reaches the end
  EXPECT_EQ(p.m_nextBulletType, BulletType::NORMAL);
}

TEST(GameStateDebug, Commands) {
  GameState::InitializePools();
  Seed(8);
  GameState s;
  s.Initialize({}, 12, 0, 0);
  s.m_gameTime = 300;
  s.m_playerStates[5].m_active = false;
  s.m_playerStates[5].m_deadTime = 120;
  s.m_playerStates[5].m_deadReason = PlayerDeadReason::STAGE_FALL;

  // The mean cell of the living.
  int ex = 0, ey = 0, n = 0;
  // Sums whole cells and divides as integers, so the expected mean drops its fraction. Participant
  // 5 is dead and must not pull the mean towards its last position.
  for (const PlayerState& p : s.m_playerStates) {
    if (!p.m_active) continue;
    ex += p.m_x.RoundToInt();
    ey += p.m_y.RoundToInt();
    ++n;
  }
  int ax, ay;
  s.GetAverageActiveCell(ax, ay);
  EXPECT_EQ(ax, ex / n);
  EXPECT_EQ(ay, ey / n);

  LogCapture log;
  s.DebugPopItem(ItemType::BOOST);
  const ItemState& it = s.m_itemStates[0];
  ASSERT_TRUE(it.m_active);
  // 300 + 45, the same delay as a forced BOOST, counted from the current frame.
  EXPECT_EQ(it.m_activeTime, 345);
  EXPECT_EQ(it.m_sourceX, FP::Create(ax) + FP::HALF);
  // The bound leaves room for the random start near the mean cell plus some steps of the search
  // when that start is not free.
  EXPECT_LE(std::abs(it.CellX() - ax) + std::abs(it.CellY() - ay), 8);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "spawn:BOOST"));

  // Participant 0 is spared. For participant 5, who fell at frame 120, both the reason and the
  // time are overwritten.
  s.DebugKillThemAll();
  EXPECT_EQ(s.CalculateLivePlayers(), 1);
  EXPECT_TRUE(s.m_playerStates[0].m_active);
  for (int i = 1; i < 12; ++i) {
    EXPECT_EQ(s.m_playerStates[i].m_deadReason, PlayerDeadReason::BULLET_HIT);
    EXPECT_EQ(s.m_playerStates[i].m_deadTime, 300);  // the one already dead gets the new time too
  }
  bool refresh;
  const std::array<GameState::Input, 12> in{};
  // With one participant left, the call returns null in place of a previous state, so there is
  // nothing to give back to the pool here.
  EXPECT_EQ(s.ProcessFrame(in, refresh), nullptr);

  s.DebugPlayerKill(PlayerDeadReason::SPECIAL_HIT);
  EXPECT_FALSE(s.m_playerStates[0].m_active);
  EXPECT_EQ(s.m_playerStates[0].m_deadReason, PlayerDeadReason::SPECIAL_HIT);
  EXPECT_EQ(s.m_playerStates[0].m_deadTime, 300);

  // With nobody alive the mean is the origin.
  s.GetAverageActiveCell(ax, ay);
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(ay, 0);
}

TEST(GameStateDebug, KillThemAllLeavesEmptySlotsEmpty) {
  GameState::InitializePools();
  Seed(8);
  GameState s;
  s.Initialize({}, 4, 0, 0);
  s.m_gameTime = 10;  // a death at frame 0 would read as an empty slot
  s.DebugKillThemAll();
  // Slots 4 to 11 were never filled. They are inactive just like dead participants, so the command
  // has to tell the two apart, or the results would list twelve entries where four took part.
  for (int i = 4; i < 12; ++i) EXPECT_EQ(s.m_playerStates[i].m_deadReason, PlayerDeadReason::NONE);
  int count = 0;
  for (auto e = s.GetResultsEnumerator(); e.MoveNext();) ++count;
  EXPECT_EQ(count, 4);
}

}  // namespace gf
