/*
 * Checks how a match is set up, cloned and ranked, and the direction arithmetic the simulation
 * rests on. The random setup tests seed the generator, draw the expected value themselves, then
 * seed it again so that Initialize draws the same value. The ranking tests write deaths straight
 * into the player slots and read the places back through the results enumerator. Tests that clone
 * or step a state call InitializePools first, because the copies come from a shared pool.
 */
#include <gtest/gtest.h>

#include "SimTestUtil.h"

namespace gf {

using test::Seed;

namespace {
// The spot Initialize gives a participant on a spawn cell: the edge of the cell it faces.
void ExpectOnSpawn(const PlayerState& p, int cell, Direction dir) {
  // Cells are numbered row by row on a board 63 wide: cell 130 is x = 130 % 63 = 4, y = 130 / 63 =
  // 2.
  const FixedPoint x = FixedPoint::Create(cell % 63), y = FixedPoint::Create(cell / 63);
  const FixedPoint h = FixedPoint::HALF, e = FixedPoint::SMALLEST_FRACTION, one = FixedPoint::ONE;
  FixedPoint ex = x + h, ey = y + h;
  // UP is towards larger y. The spot is one smallest fraction short of y + 1, since y + 1 itself
  // would already belong to the next cell.
  if (dir == Direction::UP) ey = y + one - e;
  if (dir == Direction::RIGHT) ex = x + one - e;
  if (dir == Direction::DOWN) ey = y + e;
  if (dir == Direction::LEFT) ex = x + e;
  EXPECT_EQ(p.m_x, ex);
  EXPECT_EQ(p.m_y, ey);
  EXPECT_EQ(p.m_direction, dir);
  EXPECT_EQ(p.m_nextRotation, dir);
}
}  // namespace

TEST(GameStateSetup, UsesConsecutiveSpawnEntriesFromARandomOneAndWraps) {
  GameState::InitializePools();
  bool sawWrap = false;
  for (int seed = 0; seed < 40; ++seed) {
    Seed(seed);
    // This draw predicts the one inside Initialize. It matches only while the spawn start is the
    // first value Initialize takes from the generator when the board is given; an earlier draw
    // would shift it.
    const int start = RandomUtils::RangeNonSync(0, 12);
    Seed(seed);
    GameState s;
    s.Initialize({}, 4, 2, 0);
    const GameBoardShape& shape = GameBoardShape::k_BOARDS[0];
    ASSERT_EQ(s.m_shape, &shape);
    for (int i = 0; i < 4; ++i) {
      // With start 10 the four participants take entries 10, 11, 0 and 1.
      const int entry = (start + i) % 12;
      sawWrap |= start + i >= 12;
      ExpectOnSpawn(s.m_playerStates[i], shape.m_spawnPoints[entry], shape.m_spawnDirections[entry]);
      EXPECT_TRUE(s.m_playerStates[i].m_active);
      // With an empty first argument only slot 0 is not a dummy.
      EXPECT_EQ(s.m_playerStates[i].m_dummy, i != 0);
      EXPECT_EQ(s.m_playerStates[i].m_z, 0);
    }
    // The state has twelve slots whatever the match size, so code that walks them has to look at
    // m_active; the unused ones keep a position of zero.
    for (int i = 4; i < 12; ++i) {
      const PlayerState& p = s.m_playerStates[i];
      EXPECT_FALSE(p.m_active);
      EXPECT_EQ(p.m_direction, Direction::DOWN);
      EXPECT_EQ(p.m_x, FixedPoint::ZERO);
      EXPECT_TRUE(p.m_dummy);
    }
    EXPECT_EQ(s.m_difficulty, 2);
    EXPECT_EQ(s.m_gameTime, 0);
    EXPECT_EQ(s.CalculateLivePlayers(), 4);
  }
  // Four participants wrap only from start 9 upwards, so this makes sure the seeds really reached
  // the modulo case.
  EXPECT_TRUE(sawWrap);
}

TEST(GameStateSetup, NegativeBoardIsDrawnFirst) {
  Seed(99);
  // The board has to be drawn before the spawn start, or this prediction would no longer match.
  const int board = RandomUtils::RangeNonSync(0, 6);
  Seed(99);
  GameState s;
  s.Initialize({}, 12, 0, -1);
  EXPECT_EQ(s.m_boardNum, board);
  EXPECT_EQ(s.m_shape, &GameBoardShape::k_BOARDS[board]);
}

TEST(GameStateSetup, CloneComesFromThePoolSharesTheShapeAndCopiesEverything) {
  GameState::InitializePools();
  Seed(5);
  GameState s;
  s.Initialize({}, 12, 3, 2);
  // These values are set after Initialize, so a clone that was merely initialized again would not
  // pass.
  s.m_gameTime = 777;
  s.m_playerStates[4].m_boostCount = 3;
  s.m_bulletStates[7].Initialize(4, FixedPoint(900), FixedPoint(300), 1, Direction::LEFT, 5, BulletType::FAST, true);
  // Count goes down when an object is taken, so it tells how many are still free.
  const int before = Pool<GameState>::Count();
  GameState* c = s.Clone();
  EXPECT_EQ(Pool<GameState>::Count(), before - 1);
  EXPECT_EQ(c->m_shape, s.m_shape);
  EXPECT_EQ(c->m_gameTime, 777);
  EXPECT_EQ(c->m_difficulty, 3);
  EXPECT_EQ(c->m_playerStates[4].m_boostCount, 3);
  EXPECT_EQ(c->m_bulletStates[7].m_type, BulletType::FAST);
  EXPECT_EQ(c->m_bulletStates[7].m_x, FixedPoint(900));

  // Writing to the clone must leave the source alone: the player and bullet arrays are separate,
  // and only the shape pointer is shared.
  c->m_playerStates[4].m_x = FixedPoint(1);
  c->m_bulletStates[7].m_active = false;
  EXPECT_NE(s.m_playerStates[4].m_x, FixedPoint(1));
  EXPECT_TRUE(s.m_bulletStates[7].m_active);
  Pool<GameState>::Free(c);
}

namespace {
struct ResultRow {
  int index, place, deathFrame;
};
std::vector<ResultRow> Results(const GameState& s) {
  std::vector<ResultRow> out;
  // MoveNext has to succeed before the first row can be read; rows come out from the earliest
  // death to the latest, with a sole survivor last.
  for (auto e = s.GetResultsEnumerator(); e.MoveNext();) out.push_back({e.Current(), e.CurrentRank(), e.CurrentDeathFrame()});
  return out;
}
// Sets the death by hand, without a hit or a fall, so a test can choose any order of frames.
void Kill(GameState& s, int idx, int frame) {
  s.m_playerStates[idx].m_active = false;
  s.m_playerStates[idx].m_deadTime = frame;
}
}  // namespace

TEST(GameStateResults, SameFrameSharesAPlaceAndTheSurvivorWins) {
  GameState s;
  for (int i = 0; i < 12; ++i) s.m_playerStates[i].Initialize(FixedPoint::ZERO, FixedPoint::ZERO, 0, Direction::UP, i != 0);
  const int early[] = {0, 1, 4, 6, 8, 9, 10, 11};
  // Deaths at frames 100, 150 and so on up to 450 give places 12 down to 5.
  for (int k = 0; k < 8; ++k) Kill(s, early[k], 100 + 50 * k);
  // Participant 5 is killed before 3, yet 3 is listed first: within one frame the index decides
  // the order. Eight died earlier, so both get 12 - 8 = 4, place 3 stays empty, and the next death
  // gets 12 - 10 = 2.
  Kill(s, 5, 900);
  Kill(s, 3, 900);
  Kill(s, 7, 1200);
  const auto rows = Results(s);
  ASSERT_EQ(rows.size(), 12u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(rows[k].index, early[k]);
    EXPECT_EQ(rows[k].place, 12 - k);
  }
  EXPECT_EQ(rows[8].index, 3);
  EXPECT_EQ(rows[8].place, 4);
  EXPECT_EQ(rows[9].index, 5);
  EXPECT_EQ(rows[9].place, 4);
  EXPECT_EQ(rows[10].index, 7);
  EXPECT_EQ(rows[10].place, 2);
  EXPECT_EQ(rows[10].deathFrame, 1200);
  EXPECT_EQ(rows[11].index, 2);
  EXPECT_EQ(rows[11].place, 1);
  EXPECT_EQ(rows[11].deathFrame, 0);
}

TEST(GameStateResults, SmallMatchSkipsEmptySlotsAndTimeLimitShares) {
  GameState::InitializePools();
  Seed(3);
  GameState s;
  s.Initialize({}, 4, 0, 1);
  Kill(s, 2, 300);
  Kill(s, 0, 400);
  auto rows = Results(s);
  // Still running: the two deaths, no winner yet.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].index, 2);
  EXPECT_EQ(rows[0].place, 4);
  EXPECT_EQ(rows[1].place, 3);

  // The time limit kills both survivors in the same frame: they share second place.
  s.m_gameTime = GameState::k_TIME_LIMIT;
  bool refresh = false;
  const std::array<GameState::Input, 4> in{};
  // A finished match returns null instead of a previous state, so there is nothing to give back to
  // the pool.
  EXPECT_EQ(s.ProcessFrame(in, refresh), nullptr);
  rows = Results(s);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].index, 1);
  EXPECT_EQ(rows[3].index, 3);
  EXPECT_EQ(rows[2].place, 2);
  EXPECT_EQ(rows[3].place, 2);
  EXPECT_EQ(rows[3].deathFrame, GameState::k_TIME_LIMIT);

  auto e = s.GetResultsEnumerator();
  // Runs the enumerator past its end, so that Reset is tested from the exhausted state.
  while (e.MoveNext()) {
  }
  e.Reset();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 2);
}

TEST(GameStateDirections, RotationsAndVectors) {
  using G = GameState;
  EXPECT_EQ(G::RotateClockwise(Direction::LEFT), Direction::UP);
  EXPECT_EQ(G::RotateCounterClockwise(Direction::UP), Direction::LEFT);
  EXPECT_EQ(G::TurnAround(Direction::RIGHT), Direction::LEFT);
  struct Case {
    Direction d;
    int x, y, ahead, left;
  };
  // (x, y) seen by an entity facing d: (ahead, to its left).
  const Case cases[] = {
      {Direction::UP, 0, 1, 1, 0},     {Direction::UP, 1, 0, 0, -1},   {Direction::RIGHT, 2, 3, 2, 3},
      {Direction::LEFT, 2, 3, -2, -3}, {Direction::DOWN, 0, -1, 1, 0}, {Direction::DOWN, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    FixedPoint rx, ry;
    // Facing RIGHT, (2, 3) is 2 ahead and 3 to the left; facing LEFT both signs flip, giving -2
    // and -3.
    G::GetRotatedVector(c.d, FixedPoint::Create(c.x), FixedPoint::Create(c.y), rx, ry);
    EXPECT_EQ(rx, FixedPoint::Create(c.ahead)) << static_cast<int>(c.d) << " " << c.x << "," << c.y;
    EXPECT_EQ(ry, FixedPoint::Create(c.left)) << static_cast<int>(c.d) << " " << c.x << "," << c.y;
    FixedPoint dx, dy;
    G::GetDirectionVector(c.d, dx, dy);
    G::GetRotatedVector(c.d, dx, dy, rx, ry);
    EXPECT_EQ(rx, FixedPoint::ONE);  // a direction is straight ahead of itself
    EXPECT_EQ(ry, FixedPoint::ZERO);
  }
}

}  // namespace gf
