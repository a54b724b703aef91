/*
 * Checks the shooting rules: when a shot is allowed, where its bullet appears, what it does to
 * participants and other bullets, and whether a shot could kill at all. Nearly every test builds a
 * one-row corridor, places participants and bullets by hand and calls a single rule directly, so
 * nothing moves between calls; only the board-edge test steps whole frames. TryShoot takes free
 * bullet slots and carries the new bullet forward, applying hits and floor changes on the way.
 * With its second argument true it also holds fire unless a target could be killed, which is the
 * question CanKill answers. Positions given as raw integers count 256 to a tile.
 */
#include <gtest/gtest.h>

#include "SimTestUtil.h"

namespace gf {

using test::Fp;
using test::MakeShape;
using test::TestMatch;
using FP = FixedPoint;
using CK = GameState::CanKillResult;

namespace {
// The index of a row is its y and the position of a character its x, so the corridor's centre line
// is y = 8.5. The views point at string literals and stay valid after the vector is copied.
std::vector<std::string_view> CorridorRows() {
  std::vector<std::string_view> rows(17, "");
  rows[8] = "ooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooo";
  return rows;
}
// The corridor of row 8 crossed by a column at x = 40 (a junction there).
std::vector<std::string_view> CrossingRows() {
  std::vector<std::string_view> rows = CorridorRows();
  for (int y : {6, 7, 9, 10}) rows[y] = "........................................o";
  return rows;
}
int ActiveBullets(const GameState& s) {
  int n = 0;
  for (const BulletState& b : s.m_bulletStates) n += b.m_active ? 1 : 0;
  return n;
}
}  // namespace

// Facing decides most hits: a NORMAL bullet kills only from behind, SLOW from the front slows
// instead of killing, and SUPER ignores both facing and invincibility. A kill earns the shooter
// one boost, up to five.
TEST(GameStateHits, BulletMeetingAParticipant) {
  auto shape = MakeShape(CorridorRows());
  struct Case {
    const char* name;
    BulletType type;
    Direction targetFacing;  // the bullet flies RIGHT
    bool invincible;
    int shooterBoosts;
    PlayerDeadReason dies;  // NONE: lives
    bool slowed;
    int boostsAfter;
  };
  const Case cases[] = {
      {"normal from behind", BulletType::NORMAL, Direction::RIGHT, false, 0, PlayerDeadReason::BULLET_HIT, false, 1},
      {"normal face to face", BulletType::NORMAL, Direction::LEFT, false, 0, PlayerDeadReason::NONE, false, 0},
      {"normal from the side", BulletType::NORMAL, Direction::UP, false, 0, PlayerDeadReason::NONE, false, 0},
      {"fast from behind", BulletType::FAST, Direction::RIGHT, false, 0, PlayerDeadReason::SPECIAL_HIT, false, 1},
      {"double from behind", BulletType::DOUBLE, Direction::RIGHT, false, 2, PlayerDeadReason::SPECIAL_HIT, false, 3},
      {"slow from behind", BulletType::SLOW, Direction::RIGHT, false, 0, PlayerDeadReason::SPECIAL_HIT, false, 1},
      {"slow from the front", BulletType::SLOW, Direction::LEFT, false, 0, PlayerDeadReason::NONE, true, 0},
      {"super from the front", BulletType::SUPER, Direction::LEFT, false, 0, PlayerDeadReason::SPECIAL_HIT, false, 1},
      {"normal on the invincible", BulletType::NORMAL, Direction::RIGHT, true, 0, PlayerDeadReason::NONE, false, 0},
      {"super on the invincible", BulletType::SUPER, Direction::UP, true, 0, PlayerDeadReason::SPECIAL_HIT, false, 1},
      {"a shooter at five boosts gains none", BulletType::NORMAL, Direction::RIGHT, false, 5,
       PlayerDeadReason::BULLET_HIT, false, 5},
      {"four boosts become five", BulletType::NORMAL, Direction::RIGHT, false, 4, PlayerDeadReason::BULLET_HIT, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMatch m(*shape);
    m.state.m_gameTime = 50;
    PlayerState& shooter = m.Place(0, 5, 8, Direction::RIGHT);
    shooter.m_boostCount = c.shooterBoosts;
    PlayerState& target = m.Place(1, 30, 8, c.targetFacing);
    // The end time is the first frame without protection, so 51 still covers frame 50.
    if (c.invincible) target.m_invincibleEndTime = 51;
    // One tile behind the target is 256 raw, within the hit reach of 1.25 tiles (320 raw).
    BulletState& b = m.AddBullet(3, 0, target.m_x - Fp(1.0), target.m_y, Direction::RIGHT, c.type);
    m.state.CheckBulletCollision(3);
    // The bullet is used up in every row, even when the target lives.
    EXPECT_TRUE(b.m_hitting);
    EXPECT_EQ(b.m_hitPlayerId, 1);
    EXPECT_EQ(target.m_active, c.dies == PlayerDeadReason::NONE);
    EXPECT_EQ(target.m_deadReason, c.dies);
    if (c.dies != PlayerDeadReason::NONE) {
      EXPECT_EQ(target.m_deadTime, 50);
    }
    EXPECT_EQ(target.m_tempBoostMult, c.slowed ? GameState::k_ITEM_SLOW_MULTIPLIER : FP::ONE);
    // The slowdown lasts 600 frames, 50 + 600 = 650; -1 means no end time was set.
    EXPECT_EQ(target.m_boostEndTime, c.slowed ? 650 : -1);
    EXPECT_EQ(shooter.m_boostCount, c.boostsAfter);
  }
}

TEST(GameStateHits, HitBoxPicksTheFarthestAndSkipsTheShooter) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  m.Place(0, 30, 8, Direction::RIGHT);  // the shooter itself, right on the bullet
  m.Place(1, 30, 8, Direction::RIGHT);
  m.Place(2, 30, 8, Direction::RIGHT);
  // Two targets are in reach, at -100 and +200 raw from the bullet. Only the one at +200 is hit,
  // and the bullet kills no second participant.
  m.state.m_playerStates[1].m_x -= FP(100);
  m.state.m_playerStates[2].m_x += FP(200);
  // The reach is 320 raw, so 321 misses by a single unit.
  m.Place(3, 30, 8, Direction::RIGHT).m_x += FP(321);  // just outside 1.25
  BulletState& b = m.AddBullet(0, 0, Fp(30.5), Fp(8.5), Direction::RIGHT);
  m.state.CheckBulletCollision(0);
  EXPECT_EQ(b.m_hitPlayerId, 2);
  EXPECT_TRUE(m.state.m_playerStates[0].m_active);
  EXPECT_TRUE(m.state.m_playerStates[1].m_active);
  EXPECT_TRUE(m.state.m_playerStates[3].m_active);
}

// A SUPER bullet survives meeting a NORMAL one, but two SUPER bullets destroy each other.
TEST(GameStateHits, BulletsOfDifferentShootersCancel) {
  auto shape = MakeShape(CorridorRows());
  struct Case {
    BulletType a, b;
    int parentB;
    bool aHit, bHit;
  };
  const Case cases[] = {
      {BulletType::NORMAL, BulletType::NORMAL, 1, true, true},
      {BulletType::SUPER, BulletType::NORMAL, 1, false, true},
      {BulletType::NORMAL, BulletType::SUPER, 1, true, false},
      {BulletType::SUPER, BulletType::SUPER, 1, true, true},
      {BulletType::NORMAL, BulletType::NORMAL, 0, false, false},  // the same shooter's never meet
  };
  for (const Case& c : cases) {
    TestMatch m(*shape);
    BulletState& a = m.AddBullet(0, 0, Fp(20.5), Fp(8.5), Direction::RIGHT, c.a);
    BulletState& b = m.AddBullet(1, c.parentB, Fp(20.9), Fp(8.5), Direction::LEFT, c.b);
    // Only slot 0 is checked, so one call has to settle the outcome for both bullets; the later
    // check of slot 1 is not needed.
    m.state.CheckBulletCollision(0);
    EXPECT_EQ(a.m_hitting, c.aHit) << static_cast<int>(c.a) << " vs " << static_cast<int>(c.b);
    EXPECT_EQ(b.m_hitting, c.bHit) << static_cast<int>(c.a) << " vs " << static_cast<int>(c.b);
  }
}

TEST(GameStateHits, BulletsLeaveTheBoardHalfATileOutside) {
  auto shape = MakeShape(CorridorRows());
  struct Case {
    int32_t xRaw, yRaw;
    bool stays;
  };
  // In tiles, 128 is 0.5, 2176 is 8.5, 4480 is 17.5 and 16256 is 63.5. The limits themselves still
  // count as on the board, and one unit beyond them removes the bullet. The low limit lies inside
  // the first cell, the high one half a tile past the last.
  const Case cases[] = {
      {127, 2176, false}, {128, 2176, true}, {16256, 2176, true}, {16257, 2176, false},
      {2000, 127, false}, {2000, 4480, true}, {2000, 4481, false},
  };
  for (const Case& c : cases) {
    TestMatch m(*shape);
    BulletState& b = m.AddBullet(0, 0, FP(c.xRaw), FP(c.yRaw), Direction::LEFT);
    m.state.CheckBulletCollision(0);
    EXPECT_EQ(b.m_active, c.stays) << c.xRaw << "," << c.yRaw;
  }

  // Flying: a bullet in column 0 moving left goes once below 0.5; one past column 62 stays until 63.5.
  TestMatch m(*shape);
  BulletState& left = m.AddBullet(0, 0, Fp(0.9), Fp(8.5), Direction::LEFT);
  BulletState& right = m.AddBullet(1, 0, Fp(62.8), Fp(8.5), Direction::RIGHT);
  // A bullet covers about 0.35 tile per step, so the left one goes 0.9, 0.55, 0.2 and is removed
  // at the second step. The match keeps running although no participant is active, since only a
  // single survivor or the time limit ends it.
  ASSERT_TRUE(m.Step());
  EXPECT_TRUE(left.m_active);  // 0.55
  EXPECT_TRUE(right.m_active);  // 63.15
  ASSERT_TRUE(m.Step());
  EXPECT_FALSE(left.m_active);
  EXPECT_TRUE(right.m_active);  // 63.5
  ASSERT_TRUE(m.Step());
  EXPECT_FALSE(right.m_active);
}

TEST(GameStateShoot, NewBulletIsCarriedToTheMuzzleAndHitsOnTheWay) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  m.state.m_gameTime = 10;
  PlayerState& s = m.Place(0, 20, 8, Direction::RIGHT);
  // The second argument false asks for the shot whether or not it could kill anyone.
  m.state.TryShoot(0, false);
  const BulletState& b = m.state.m_bulletStates[0];
  ASSERT_TRUE(b.m_active);
  // Base speed is 30 raw per frame, so 20 steps put the muzzle 600 raw, about 2.34 tiles, ahead of
  // the shooter.
  EXPECT_EQ(b.m_x, s.m_x + GameState::k_BASE_X_SPEED * 20);  // 600 raw ahead
  EXPECT_EQ(b.m_y, s.m_y);
  EXPECT_EQ(b.m_vanishTime, 10 + GameState::k_BULLET_VANISH_FRAMES);
  EXPECT_FALSE(b.m_dummy);
  EXPECT_EQ(s.m_lastShotTime, 10);

  // A target inside the muzzle distance dies in the same call.
  TestMatch m2(*shape);
  m2.Place(0, 20, 8, Direction::RIGHT);
  PlayerState& v = m2.Place(1, 20, 8, Direction::RIGHT);
  // 1.5 tiles is 384 raw, less than the 600 the bullet is carried. The target faces away, so the
  // hit comes from behind and kills.
  v.m_x += Fp(1.5);
  m2.state.TryShoot(0, false);
  EXPECT_FALSE(v.m_active);
  EXPECT_EQ(v.m_deadReason, PlayerDeadReason::BULLET_HIT);
  EXPECT_TRUE(m2.state.m_bulletStates[0].m_hitting);
}

TEST(GameStateShoot, DoubleFiresBothWaysFromTheFrontMuzzle) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  PlayerState& s = m.Place(0, 20, 8, Direction::LEFT);
  s.m_nextBulletType = BulletType::DOUBLE;
  m.state.m_bulletStates[0].m_active = true;  // slot 0 busy (another shooter's)
  m.state.m_bulletStates[0].m_parent = 5;
  m.state.m_bulletStates[0].m_x = Fp(50);
  // Slot 0 is taken, so the pair goes into the next free slots, the forward bullet first.
  m.state.TryShoot(0, false);
  const BulletState& a = m.state.m_bulletStates[1];
  const BulletState& b = m.state.m_bulletStates[2];
  ASSERT_TRUE(a.m_active && b.m_active);
  EXPECT_EQ(a.m_direction, Direction::LEFT);
  EXPECT_EQ(b.m_direction, Direction::RIGHT);
  EXPECT_EQ(a.m_x, s.m_x - FP(600));
  // The backward bullet also starts at the front and has to fly back over its own shooter, which
  // works because a bullet skips the participant that fired it.
  EXPECT_EQ(b.m_x, s.m_x - FP(600));
  EXPECT_EQ(a.m_type, BulletType::DOUBLE);
}

TEST(GameStateShoot, NoSlotsNoShot) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  m.state.m_gameTime = 100;
  PlayerState& s = m.Place(0, 20, 8, Direction::RIGHT);
  for (int i = 0; i < GameState::k_MAX_BULLET_NUMBER; ++i) m.AddBullet(i, 7, Fp(50), Fp(8.5), Direction::UP);
  m.state.TryShoot(0, false);
  // A shot that finds no slot must not be recorded, or the shooter would wait out the refire delay
  // for nothing. The clock stands at 100 so that a recorded shot could not be mistaken for the
  // unset -1.
  EXPECT_EQ(s.m_lastShotTime, -1);
}

// No frame is stepped here, so bullets stay in flight until the test clears them, and time passes
// only by setting m_gameTime.
TEST(GameStateShoot, RefireRules) {
  auto shape = MakeShape(CorridorRows());
  TestMatch m(*shape);
  m.Place(0, 2, 8, Direction::RIGHT);
  m.Place(1, 40, 8, Direction::RIGHT);
  // The player: again 42 frames after its last shot even with a bullet in flight.
  m.state.TryShoot(0, false);
  ASSERT_EQ(ActiveBullets(m.state), 1);
  // The first shot was at frame 0: a gap of 41 is refused, 42 is allowed.
  m.state.m_gameTime = 41;
  m.state.TryShoot(0, false);
  EXPECT_EQ(ActiveBullets(m.state), 1);
  m.state.m_gameTime = 42;
  m.state.TryShoot(0, false);
  EXPECT_EQ(ActiveBullets(m.state), 2);
  // An opponent: never while its bullet flies, at once when it is gone.
  m.state.TryShoot(1, false);
  EXPECT_EQ(ActiveBullets(m.state), 3);
  // Far more than 42 frames have passed, so it is the bullet still in flight that holds the
  // opponent back, not the delay.
  m.state.m_gameTime = 500;
  m.state.TryShoot(1, false);
  EXPECT_EQ(ActiveBullets(m.state), 3);
  // Slots 0 and 1 hold the player's two bullets and slot 2 the opponent's.
  m.state.m_bulletStates[2].m_active = false;
  m.state.TryShoot(1, false);
  // The count is 3 again because the new bullet replaces the cleared one; the shot time below
  // proves that it was fired.
  EXPECT_EQ(ActiveBullets(m.state), 3);
  EXPECT_EQ(m.state.m_playerStates[1].m_lastShotTime, 500);
  // A stunned shooter does nothing.
  m.state.m_playerStates[1].m_stunEndTime = 501;
  m.state.m_bulletStates[2].m_active = false;
  m.state.TryShoot(1, false);
  // The two left are the player's. A stun ending at 501 still holds at frame 500.
  EXPECT_EQ(ActiveBullets(m.state), 2);
}

TEST(GameStateShoot, AutoShootNeedsAKillableTarget) {
  auto shape = MakeShape(CrossingRows());
  TestMatch m(*shape);
  m.Place(0, 20, 8, Direction::RIGHT);
  m.Place(1, 26, 8, Direction::LEFT);  // facing the shooter: no kill possible
  m.state.TryShoot(0, true);
  EXPECT_EQ(ActiveBullets(m.state), 0);
  // Nothing but the target's facing changes between the two calls, so facing alone turns the
  // refusal into a shot.
  m.state.m_playerStates[1].m_direction = Direction::RIGHT;  // its back: killable
  m.state.TryShoot(0, true);
  EXPECT_EQ(ActiveBullets(m.state), 1);
}

// NO_IF_ROTATION_HAPPENS means the target could turn off at the junction before the bullet
// arrives; NO_UNCONDITIONALLY means the shot fails whatever the target does.
TEST(GameStateCanKill, Cases) {
  auto shape = MakeShape(CrossingRows());
  struct Case {
    const char* name;
    int targetX;
    Direction targetFacing;
    BulletType next;
    int blockerX;  // -1: none
    bool invincible;
    CK expect;
  };
  // The junction is at x = 40. A target at 26 has 14 tiles to go and is caught first. One at 38
  // has only 2, about 17 frames at 30 raw each, while the bullet still has some 15 tiles to make
  // up.
  const Case cases[] = {
      {"its back, far from the junction", 26, Direction::RIGHT, BulletType::NORMAL, -1, false, CK::YES},
      {"its back, close to the junction", 38, Direction::RIGHT, BulletType::NORMAL, -1, false, CK::NO_IF_ROTATION_HAPPENS},
      {"facing the shooter", 26, Direction::LEFT, BulletType::NORMAL, -1, false, CK::NO_UNCONDITIONALLY},
      {"facing the shooter, super", 26, Direction::LEFT, BulletType::SUPER, -1, false, CK::YES},
      {"someone in between", 26, Direction::RIGHT, BulletType::NORMAL, 23, false, CK::NO_UNCONDITIONALLY},
      {"behind the shooter", 10, Direction::RIGHT, BulletType::NORMAL, -1, false, CK::NO_UNCONDITIONALLY},
      {"invincible", 26, Direction::RIGHT, BulletType::SUPER, -1, true, CK::NO_UNCONDITIONALLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMatch m(*shape);
    PlayerState& s = m.Place(0, 20, 8, Direction::RIGHT);
    s.m_nextBulletType = c.next;
    PlayerState& v = m.Place(1, c.targetX, 8, c.targetFacing);
    // Invincibility gives a plain no here even with SUPER loaded, which is stricter than the
    // collision rule, where SUPER kills an invincible target.
    if (c.invincible) v.m_invincibleEndTime = 1;
    // The blocker stands between the two on the same row, so the bullet would meet it before the
    // target.
    if (c.blockerX >= 0) m.Place(2, c.blockerX, 8, Direction::UP);
    EXPECT_EQ(m.state.CanKill(0, 1), c.expect);
  }
}

TEST(GameStateCanKill, ATargetOnAnotherRowOrWithBoostsGetsAway) {
  auto shape = MakeShape(CrossingRows());
  TestMatch m(*shape);
  m.Place(0, 20, 8, Direction::RIGHT);
  PlayerState& v = m.Place(1, 26, 8, Direction::RIGHT);
  // One raw unit is enough: the two must be on exactly the same line, not merely in the same row
  // of cells.
  v.m_y += FP(1);
  EXPECT_EQ(m.state.CanKill(0, 1), CK::NO_UNCONDITIONALLY);
  v.m_y -= FP(1);
  // Seven tiles before the junction's centre at 40.5, the target is still caught at base speed, so
  // the boosts set below are all that changes the answer.
  v.m_x = Fp(33.5);
  EXPECT_EQ(m.state.CanKill(0, 1), CK::YES);
  v.m_boostCount = 5;  // fast enough to reach the junction first
  EXPECT_EQ(m.state.CanKill(0, 1), CK::NO_IF_ROTATION_HAPPENS);
}

TEST(GameStateShoot, BulletFromTheMuzzleClimbsARamp) {
  std::vector<std::string_view> rows(17, "");
  rows[8] = "oooooooooou==========";
  auto shape = MakeShape(rows);
  TestMatch m(*shape);
  m.Place(0, 9, 8, Direction::RIGHT);
  m.state.TryShoot(0, false);
  const BulletState& b = m.state.m_bulletStates[0];
  ASSERT_TRUE(b.m_active);
  // From 9.5 the muzzle is at about 11.84, past the ramp in cell 10. The bullet must already be on
  // floor 1 when TryShoot returns, so the carry has to handle the ramp itself rather than leave it
  // to the next frame.
  EXPECT_EQ(b.CellX(), 11);
  EXPECT_EQ(b.m_z, 1);
}

}  // namespace gf
