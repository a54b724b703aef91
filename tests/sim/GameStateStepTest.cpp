#include <gtest/gtest.h>

#include <cstdlib>

#include "SimTestUtil.h"

namespace gf {

using test::Fp;
using test::MakeShape;
using test::TestMatch;
using Input = GameState::Input;
using FP = FixedPoint;

namespace {
// Row 8 open from x = 0 to 62.
std::vector<std::string_view> CorridorRows() {
  std::vector<std::string_view> rows(17, "");
  rows[8] = "ooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooo";
  return rows;
}
// A corridor along row 8 ending at x = 10 in a T whose arms go up and down one cell.
std::vector<std::string_view> TJunctionRows() {
  std::vector<std::string_view> rows(17, "");
  rows[7] = "..........o";
  rows[8] = "ooooooooooo";
  rows[9] = "..........o";
  return rows;
}
}  // namespace

TEST(GameStateFrame, MatchEndsWithOneSurvivorOrAtTheTimeLimit) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  m.Place(0, 5, 8, Direction::RIGHT);
  m.state.m_gameTime = 100;
  EXPECT_FALSE(m.Step());  // one active: over, nothing changes
  EXPECT_EQ(m.state.m_gameTime, 100);

  m.state.m_playerStates[0].m_active = false;  // nobody: frames go on up to the limit
  m.state.m_gameTime = GameState::k_TIME_LIMIT - 3;
  EXPECT_TRUE(m.Step());
  EXPECT_TRUE(m.Step());
  EXPECT_TRUE(m.Step());
  EXPECT_FALSE(m.Step());
  EXPECT_EQ(m.state.m_gameTime, GameState::k_TIME_LIMIT);

  m.Place(1, 5, 8, Direction::RIGHT);
  m.Place(2, 20, 8, Direction::LEFT);
  EXPECT_FALSE(m.Step());
  for (int i : {1, 2}) {
    EXPECT_FALSE(m.state.m_playerStates[i].m_active);
    EXPECT_EQ(m.state.m_playerStates[i].m_deadReason, PlayerDeadReason::TIME_LIMIT);
    EXPECT_EQ(m.state.m_playerStates[i].m_deadTime, GameState::k_TIME_LIMIT);
  }
}

TEST(GameStateFrame, ReturnsTheStateAfterInputsBeforeMovement) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  m.Place(0, 5, 8, Direction::RIGHT);
  m.Place(1, 30, 8, Direction::RIGHT);
  m.inputs[0] = Input::LEFT;
  bool refresh = true;
  GameState* prev = m.state.ProcessFrame(m.inputs, refresh, nullptr, false);
  ASSERT_NE(prev, nullptr);
  EXPECT_FALSE(refresh);
  EXPECT_EQ(prev->m_gameTime, 0);
  EXPECT_EQ(prev->m_playerStates[0].m_direction, Direction::LEFT);  // the input is in
  EXPECT_EQ(prev->m_playerStates[0].m_x, Fp(5.5));                  // the move is not
  EXPECT_EQ(m.state.m_gameTime, 1);
  EXPECT_EQ(m.state.m_playerStates[0].m_x, Fp(5.5) - GameState::k_BASE_X_SPEED);
  Pool<GameState>::Free(prev);
}

TEST(GameStateFrame, OnlyThePlayerReversesAtOnce) {
  auto shape = MakeShape(CorridorRows());
  struct Case {
    int idx;
    Input input;
    Direction direction, next;
  };
  const Case cases[] = {
      {0, Input::LEFT, Direction::LEFT, Direction::LEFT},    // player reverses on the spot
      {1, Input::LEFT, Direction::RIGHT, Direction::RIGHT},  // an opponent ignores it
      {1, Input::UP, Direction::RIGHT, Direction::UP},       // a side turn is queued (no way up here)
  };
  for (const Case& c : cases) {
    TestMatch m(*shape);
    m.Place(0, 5, 8, Direction::RIGHT);
    m.Place(1, 30, 8, Direction::RIGHT);
    m.state.m_playerStates[c.idx].m_stopEndTime = 100;  // holds it still but still takes input
    m.inputs[c.idx] = c.input;
    ASSERT_TRUE(m.Step());
    EXPECT_EQ(m.state.m_playerStates[c.idx].m_direction, c.direction) << c.idx;
    EXPECT_EQ(m.state.m_playerStates[c.idx].m_nextRotation, c.next) << c.idx;
  }
}

TEST(GameStateFrame, StraightCorridorOffersNoDecisionAndClearsWaiting) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  PlayerState& p = m.Place(0, 10, 8, Direction::RIGHT);
  m.Place(1, 60, 8, Direction::UP);
  m.state.m_playerStates[1].m_stopEndTime = 100000;
  ClearableList<int32_t> choices;
  for (int f = 0; f < 100; ++f) {
    p.m_pausedTime = 7;
    const int oldCell = p.CellX();
    ASSERT_TRUE(m.Step(&choices));
    EXPECT_TRUE(choices.Empty()) << "frame " << f;
    EXPECT_EQ(p.m_x, Fp(10.5) + GameState::k_BASE_X_SPEED * (f + 1));
    // Once the probe half a tile ahead has left the old cell, the waiting count is cleared.
    const bool probeAhead = (p.m_x + FP::HALF).ToInt() != oldCell;
    if (probeAhead) EXPECT_EQ(p.m_pausedTime, 0) << "frame " << f;
    else EXPECT_EQ(p.m_pausedTime, 7) << "frame " << f;
  }
}

TEST(GameStateFrame, WaitsAtATJunctionOfferingChoicesEvery16Frames) {
  auto shape = MakeShape(TJunctionRows());
  TestMatch m(*shape);
  PlayerState& p = m.Place(1, 8, 8, Direction::RIGHT);
  m.Place(2, 0, 8, Direction::LEFT);
  m.state.m_playerStates[2].m_stopEndTime = 100000;
  ClearableList<int32_t> choices;
  std::vector<int> offeredAtPause;
  for (int f = 0; f < 120; ++f) {
    const int paused = p.m_pausedTime;
    ASSERT_TRUE(m.Step(&choices));
    if (!choices.Empty()) {
      offeredAtPause.push_back(paused);
      // Up and down, never the way back, never the wall ahead (participant 1 is not the player).
      ASSERT_EQ(choices.Size(), 2);
      EXPECT_EQ(choices[0], 1 | (static_cast<int>(Input::UP) << 4));
      EXPECT_EQ(choices[1], 1 | (static_cast<int>(Input::DOWN) << 4));
    }
  }
  EXPECT_EQ(p.m_x, Fp(10.5));  // on the centre
  EXPECT_EQ(p.m_y, Fp(8.5));
  EXPECT_EQ(p.m_direction, Direction::RIGHT);
  EXPECT_GT(p.m_pausedTime, 64);
  ASSERT_GE(offeredAtPause.size(), 4u);
  for (size_t k = 0; k < offeredAtPause.size(); ++k) EXPECT_EQ(offeredAtPause[k], static_cast<int>(16 * k));

  // A queued side turn is taken at the centre, with the overshoot spent upward.
  m.inputs[1] = Input::UP;
  ASSERT_TRUE(m.Step());
  EXPECT_EQ(p.m_direction, Direction::UP);
  EXPECT_EQ(p.m_pausedTime, 0);
  EXPECT_EQ(p.m_x, Fp(10.5));
  EXPECT_GT(p.m_y, Fp(8.5));
}

TEST(GameStateFrame, AFrameWithDecisionPointsStopsAfterMovement) {
  auto shape = MakeShape(TJunctionRows());
  for (bool withList : {true, false}) {
    TestMatch m(*shape);
    PlayerState& p = m.Place(1, 10, 8, Direction::RIGHT);  // on the T's centre: a choice every 16 frames
    m.Place(2, 0, 8, Direction::LEFT).m_stopEndTime = 100000;
    p.m_nextBulletType = BulletType::FAST;
    p.m_specialBulletEndTime = 1;  // would revert at the end of the frame
    m.state.m_itemStates[0].Initialize(ItemType::INVINCIBLE, p.m_x, p.m_y, 0, 0, 0, p.m_x, p.m_y, 0);
    ClearableList<int32_t> choices;
    ASSERT_TRUE(m.Step(withList ? &choices : nullptr));
    EXPECT_EQ(choices.Empty(), !withList);
    EXPECT_EQ(m.state.m_itemStates[0].m_hitting, !withList);  // no pick-up
    EXPECT_EQ(p.m_nextBulletType, withList ? BulletType::FAST : BulletType::NORMAL);
  }
}

TEST(GameStateFrame, ThePlayerIsAlsoOfferedTheBlockedWayAheadAtAJunction) {
  auto shape = MakeShape(TJunctionRows());
  TestMatch m(*shape);
  m.Place(0, 8, 8, Direction::RIGHT);
  m.Place(2, 0, 8, Direction::LEFT);
  m.state.m_playerStates[2].m_stopEndTime = 100000;
  ClearableList<int32_t> choices;
  while (choices.Empty()) ASSERT_TRUE(m.Step(&choices));
  ASSERT_EQ(choices.Size(), 3);
  EXPECT_EQ(choices[0], static_cast<int>(Input::UP) << 4);
  EXPECT_EQ(choices[1], static_cast<int>(Input::RIGHT) << 4);
  EXPECT_EQ(choices[2], static_cast<int>(Input::DOWN) << 4);
}

TEST(GameStateFrame, DeadEndTurnsBack) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  PlayerState& p = m.Place(1, 60, 8, Direction::RIGHT);
  m.Place(2, 0, 8, Direction::LEFT);
  m.state.m_playerStates[2].m_stopEndTime = 100000;
  for (int f = 0; f < 40 && p.m_direction == Direction::RIGHT; ++f) ASSERT_TRUE(m.Step());
  EXPECT_EQ(p.m_direction, Direction::LEFT);
  EXPECT_LT(p.m_x, Fp(62.5));
  EXPECT_EQ(p.CellX(), 62);
}

TEST(GameStateFrame, BulletCrossingAnUpRampContinuesOnTheUpperFloor) {
  std::vector<std::string_view> rows(17, "");
  rows[8] = "oooooooooou==========";
  auto shape = MakeShape(rows);
  TestMatch m(*shape);
  BulletState& b = m.AddBullet(0, 0, Fp(8.5), Fp(8.5), Direction::RIGHT);
  for (int f = 0; f < 20; ++f) {
    ASSERT_TRUE(m.Step());
    ASSERT_TRUE(b.m_active);
    EXPECT_EQ(b.m_z, b.CellX() >= 10 ? 1 : 0) << "x " << b.m_x.ToFloat();
  }
  EXPECT_GT(b.CellX(), 12);
}

TEST(GameStateFrame, HeadOnBumpTurnsBothFreezesThemAndPutsThemBack) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  PlayerState& a = m.Place(0, 20, 8, Direction::RIGHT);
  PlayerState& b = m.Place(1, 21, 8, Direction::LEFT);
  ASSERT_TRUE(m.Step());
  for (PlayerState* p : {&a, &b}) {
    EXPECT_EQ(p->m_stunEndTime, 1 + GameState::k_STUN_FRAMES);
    EXPECT_TRUE(p->m_rotating);
  }
  EXPECT_EQ(a.m_nextRotation, Direction::LEFT);
  EXPECT_EQ(b.m_nextRotation, Direction::RIGHT);
  EXPECT_TRUE(b.m_hitOtherPlayer);
  EXPECT_EQ(a.m_x, Fp(20.5));
  EXPECT_EQ(b.m_x, Fp(21.5));

  // Frozen for the stun; the turn completes at its end and they part.
  while (m.state.m_gameTime < GameState::k_STUN_FRAMES) {
    ASSERT_TRUE(m.Step());
    EXPECT_EQ(a.m_x, Fp(20.5));
    EXPECT_EQ(b.m_x, Fp(21.5));
  }
  EXPECT_EQ(a.m_direction, Direction::LEFT);
  EXPECT_EQ(b.m_direction, Direction::RIGHT);
  ASSERT_TRUE(m.Step());
  EXPECT_LT(a.m_x, Fp(20.5));
  EXPECT_GT(b.m_x, Fp(21.5));
  EXPECT_EQ(a.m_stunEndTime, 1 + GameState::k_STUN_FRAMES);  // no second bump back to back
}

// Bump reactions with both participants held in place (m_bulletStunEndTime blocks movement only).
TEST(GameStateFrame, BumpReactions) {
  auto shape = MakeShape(CorridorRows());
  constexpr int T = 1;  // the frame in which the bump is resolved
  struct Side {
    Direction dir;
    bool noTurn = false;
    int stopEnd = -1;
  };
  struct Expect {
    Direction next;
    bool rotating;
    int stunEnd, stopEnd, knockBackEnd;
  };
  struct Case {
    const char* name;
    Side a, b;
    double bdx, bdy;  // where B stands, from A
    Expect ea, eb;
  };
  const int stun = T + GameState::k_STUN_FRAMES, stop = T + GameState::k_NO_TURN_STOP_FRAMES;
  const Case cases[] = {
      {"head-on", {Direction::RIGHT}, {Direction::LEFT}, 1.0, 0,
       {Direction::LEFT, true, stun, -1, -1}, {Direction::RIGHT, true, stun, -1, -1}},
      {"from the side", {Direction::RIGHT}, {Direction::DOWN}, 0, 0.5,
       {Direction::DOWN, true, stun, -1, -1}, {Direction::UP, true, stun, -1, -1}},
      {"from behind", {Direction::RIGHT}, {Direction::RIGHT}, 1.0, 0,
       {Direction::LEFT, true, stun, -1, -1}, {Direction::RIGHT, true, stun, -1, -1}},
      {"A cannot turn: stopped, B knocked back", {Direction::RIGHT, true}, {Direction::LEFT}, 1.0, 0,
       {Direction::RIGHT, false, stun, stop, -1}, {Direction::RIGHT, true, stun, -1, stun}},
      {"B cannot turn: stopped, A knocked back", {Direction::RIGHT}, {Direction::LEFT, true}, 1.0, 0,
       {Direction::LEFT, true, stun, -1, stun}, {Direction::LEFT, false, stun, stop, -1}},
      {"neither can turn: both turn", {Direction::RIGHT, true}, {Direction::LEFT, true}, 1.0, 0,
       {Direction::LEFT, true, stun, -1, -1}, {Direction::RIGHT, true, stun, -1, -1}},
      // B runs into A's back while A is stopped: B turns away, A is left alone.
      {"behind a stopped one", {Direction::RIGHT}, {Direction::RIGHT, false, 100}, -1.0, 0,
       {Direction::RIGHT, false, -1, -1, -1}, {Direction::LEFT, true, stun, 100, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMatch m(*shape);
    PlayerState& a = m.Place(0, 20, 8, c.a.dir);
    PlayerState& b = m.Place(1, 20, 8, c.b.dir);
    b.m_x += Fp(c.bdx);
    b.m_y += Fp(c.bdy);
    for (auto [p, s] : {std::pair{&a, c.a}, std::pair{&b, c.b}}) {
      p->m_bulletStunEndTime = 1000;
      p->m_stopEndTime = s.stopEnd;
      if (s.noTurn) p->m_noTurnEndTime = 1000;
    }
    ASSERT_TRUE(m.Step());
    for (auto [p, e] : {std::pair{&a, c.ea}, std::pair{&b, c.eb}}) {
      EXPECT_EQ(p->m_nextRotation, e.next);
      EXPECT_EQ(p->m_rotating, e.rotating);
      EXPECT_EQ(p->m_stunEndTime, e.stunEnd);
      EXPECT_EQ(p->m_stopEndTime, e.stopEnd);
      EXPECT_EQ(p->m_knockBackEndTime, e.knockBackEnd);
    }
  }
}

TEST(GameStateFrame, KnockBackPushesAlongTheNewDirection) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  PlayerState& a = m.Place(0, 20, 8, Direction::RIGHT);
  PlayerState& b = m.Place(1, 21, 8, Direction::LEFT);
  a.m_noTurnEndTime = 1000;
  ASSERT_TRUE(m.Step());
  ASSERT_EQ(b.m_knockBackEndTime, 31);
  const FP bx = b.m_x;
  ASSERT_TRUE(m.Step());
  EXPECT_EQ(b.m_x, bx + GameState::k_BASE_X_SPEED);  // pushed right at base speed despite the stun
  EXPECT_EQ(a.m_x, Fp(20.5));                        // stopped
}

TEST(GameStateFrame, FirstFallHappensInTheStepThatReachesFrame1501) {
  GameState::InitializePools();
  test::Seed(1);
  GameState s;
  s.Initialize({}, 12, 0, 0);
  const GameBoardShape& shape = GameBoardShape::k_BOARDS[0];
  // Participant 1 on a tile that falls first, participant 2 on one that never falls.
  int fallCell = -1, safeCell = -1;
  for (int c = 0; c < 1071; ++c) {
    if (shape.m_data[c] != GameBoardShape::OPEN) continue;
    if (shape.m_blockPeriod[c] == 1 && fallCell < 0) fallCell = c;
    if (shape.m_blockPeriod[c] == 8 && safeCell < 0) safeCell = c;
  }
  ASSERT_GE(fallCell, 0);
  ASSERT_GE(safeCell, 0);
  // Two bullets, each well away from both participants: one over ground that falls, one over ground
  // that stays. The first leaves play in the fall's own step, so it can hit nobody over the void.
  const auto far = [](int a, int b) { return std::abs(a % 63 - b % 63) + std::abs(a / 63 - b / 63) > 6; };
  int bulletFallCell = -1, bulletSafeCell = -1;
  for (int c = 0; c < 1071; ++c) {
    if (shape.m_data[c] != GameBoardShape::OPEN || !far(c, fallCell) || !far(c, safeCell)) continue;
    if (shape.m_blockPeriod[c] == 1 && bulletFallCell < 0) bulletFallCell = c;
    if (shape.m_blockPeriod[c] == 8 && bulletSafeCell < 0 && (bulletFallCell < 0 || far(c, bulletFallCell)))
      bulletSafeCell = c;
  }
  ASSERT_GE(bulletFallCell, 0);
  ASSERT_GE(bulletSafeCell, 0);
  for (int i = 3; i < 12; ++i) s.m_playerStates[i].m_active = false;
  s.m_playerStates[0].m_bulletStunEndTime = 100000;
  for (auto [i, c] : {std::pair{1, fallCell}, std::pair{2, safeCell}}) {
    PlayerState& p = s.m_playerStates[i];
    p.m_x = FP::Create(c % 63) + FP::HALF;
    p.m_y = FP::Create(c / 63) + FP::HALF;
    p.m_bulletStunEndTime = 100000;
  }
  // A bullet just off the right edge stands on no tile and must not break the test of the floor.
  s.m_bulletStates[0].Initialize(0, FP(16340), FP(4400), 1, Direction::LEFT, 100000, BulletType::NORMAL, false);
  for (auto [slot, c] : {std::pair{1, bulletFallCell}, std::pair{2, bulletSafeCell}})
    s.m_bulletStates[slot].Initialize(0, FP::Create(c % 63) + FP::HALF, FP::Create(c / 63) + FP::HALF, 0,
                                      Direction::UP, 100000, BulletType::NORMAL, false);
  s.m_gameTime = 1499;
  const std::array<GameState::Input, 12> in{};
  bool refresh;
  GameState* prev = s.ProcessFrame(in, refresh, nullptr, false);
  Pool<GameState>::Free(prev);
  EXPECT_EQ(s.m_gameTime, 1500);
  EXPECT_EQ(s.m_blockStep, 0);
  EXPECT_TRUE(s.m_playerStates[1].m_active);
  EXPECT_TRUE(s.m_bulletStates[1].m_active);

  s.m_bulletStates[0].m_x = FP(16340);
  prev = s.ProcessFrame(in, refresh, nullptr, false);
  Pool<GameState>::Free(prev);
  EXPECT_EQ(s.m_gameTime, 1501);
  EXPECT_EQ(s.m_blockStep, 1);
  EXPECT_EQ(s.m_shape, shape.m_shapeByBlockState[1]);
  EXPECT_FALSE(s.m_playerStates[1].m_active);
  EXPECT_EQ(s.m_playerStates[1].m_deadReason, PlayerDeadReason::STAGE_FALL);
  EXPECT_EQ(s.m_playerStates[1].m_deadTime, 1501);
  EXPECT_TRUE(s.m_playerStates[2].m_active);
  EXPECT_TRUE(s.m_bulletStates[0].m_active);
  EXPECT_FALSE(s.m_bulletStates[1].m_active) << "a bullet over the fallen ground is gone in that step";
  EXPECT_TRUE(s.m_bulletStates[2].m_active);
}

TEST(GameStateRules, LevelTestAcrossRampsAndOffTheGrid) {
  std::vector<std::string_view> rows(17, "");
  rows[8] = "ooooooooodu===+";
  auto shape = MakeShape(rows);
  const auto& d = shape->m_data;
  struct Case {
    int x1, y1, z1, x2, y2, z2;
    bool level;
  };
  const Case cases[] = {
      {3, 8, 0, 3, 8, 0, true},      // same floor
      {10, 8, 1, 10, 8, 0, true},    // on the UP ramp, one floor apart
      {9, 8, 0, 9, 8, 1, true},      // under a DOWN ramp
      {14, 8, 1, 14, 8, 0, false},   // a bridge over a corridor
      {14, 8, 0, 14, 8, 2, false},   // two floors apart
      {63, 8, 1, 62, 8, 0, false},   // a bullet just off the grid
      {-1, 17, 0, 5, 8, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameState::IsZEqualWithEdgeCases(d, c.x1, c.y1, c.z1, c.x2, c.y2, c.z2), c.level)
        << c.x1 << "," << c.y1 << "," << c.z1;
    EXPECT_EQ(GameState::IsZEqualWithEdgeCases(d, c.x2, c.y2, c.z2, c.x1, c.y1, c.z1), c.level);
  }
}

TEST(GameStateRules, HeightGradientOnABridgeSlope) {
  // Board 0's bridge on row 4 climbs 0.2 floor per tile from x = 19 to 23.
  const GameBoardShape& s = GameBoardShape::k_BOARDS[0];
  auto g = [&](Direction d, int x, int y, int z) {
    return GameState::GetHeightGradient(s.m_vertHeight, s.m_height, s.m_connections, d, x, y, z).GetRaw();
  };
  EXPECT_EQ(g(Direction::RIGHT, 20, 4, 1), 197);  // climbing: about 0.77
  EXPECT_EQ(g(Direction::LEFT, 20, 4, 1), 314);   // descending: about 1.23
  EXPECT_EQ(g(Direction::RIGHT, 30, 4, 1), 256);  // flat top
  EXPECT_EQ(g(Direction::RIGHT, 5, 8, 0), 256);   // flat floor
  EXPECT_EQ(g(Direction::UP, 0, 5, 0), 256);      // a junction
}

TEST(GameStateRules, PastHalfPoint) {
  EXPECT_FALSE(GameState::IsPastHalfPoint(Fp(3.49), Fp(0.5), Direction::RIGHT));
  EXPECT_TRUE(GameState::IsPastHalfPoint(Fp(3.5), Fp(0.5), Direction::RIGHT));
  EXPECT_TRUE(GameState::IsPastHalfPoint(Fp(3.49), Fp(0.5), Direction::LEFT));
  EXPECT_FALSE(GameState::IsPastHalfPoint(Fp(3.5), Fp(0.5), Direction::LEFT));
  EXPECT_TRUE(GameState::IsPastHalfPoint(Fp(0), Fp(2.75), Direction::UP));
  EXPECT_FALSE(GameState::IsPastHalfPoint(Fp(0), Fp(2.75), Direction::DOWN));
}

}  // namespace gf
