// The derived tuning constants, in the order they depend on each other. All of them are
// definitions with initialisers in this one file, so they are set in this order before main.
// Changing a speed changes every seeded match (the golden trace hash pins them).
#include "sim/GameState.h"

namespace gf {

namespace {
using FP = FixedPoint;
// A duration in seconds as whole frames.
int32_t Frames(FP seconds) { return (seconds * GameState::k_FPS).RoundToInt(); }
// Frames per tile of a speed, rounded: (1 + raw(round(v) / 2)) / v.
FP Inverse(FP v) { return (FP::ONE + FP(v.RoundToInt() >> 1)) / v; }
// (n + raw(d.ToInt() / 2)) / d: the base speed from a board's real size.
FP BaseSpeed(int32_t realDistancePerSecond, int32_t realBoardSize) {
  // k_PLAYER_BASE_SPEED must be initialised before the first call. It is part of the divisor, so
  // raising it lowers the resulting speed.
  const FP d = GameState::k_PLAYER_BASE_SPEED * realBoardSize * GameState::k_FPS;
  // Half the divisor, added in raw units, turns the truncating division into rounding.
  return (FP::Create(realDistancePerSecond) + FP(d.ToInt() >> 1)) / d;
}
}  // namespace

FP GameState::k_BOOST_TIME_SECONDS = FP::Create(10);
FP GameState::k_SLOW_TIME_SECONDS = FP::Create(10);
FP GameState::k_STUN_TIME_SECONDS = FP::HALF;
FP GameState::k_BULLET_STUN_TIME_SECONDS = FP::Create(5);
FP GameState::k_INVINCIBLE_TIME_SECONDS = FP::Create(5);
FP GameState::k_NO_TURN_TIME_SECONDS = FP::Create(10);
FP GameState::k_NO_TURN_STOP_TIME_SECONDS = FP::Create(1);
FP GameState::k_FAST_BULLET_TIME_SECONDS = FP::Create(10);
FP GameState::k_SLOW_BULLET_TIME_SECONDS = FP::Create(10);
FP GameState::k_DOUBLE_BULLET_TIME_SECONDS = FP::Create(10);

int32_t GameState::k_BOOST_FRAMES = Frames(k_BOOST_TIME_SECONDS);
int32_t GameState::k_SLOW_FRAMES = Frames(k_SLOW_TIME_SECONDS);
int32_t GameState::k_STUN_FRAMES = Frames(k_STUN_TIME_SECONDS);
int32_t GameState::k_BULLET_STUN_FRAMES = Frames(k_BULLET_STUN_TIME_SECONDS);
int32_t GameState::k_INVINCIBLE_FRAMES = Frames(k_INVINCIBLE_TIME_SECONDS);
int32_t GameState::k_NO_TURN_FRAMES = Frames(k_NO_TURN_TIME_SECONDS);
int32_t GameState::k_NO_TURN_STOP_FRAMES = Frames(k_NO_TURN_STOP_TIME_SECONDS);
int32_t GameState::k_FAST_BULLET_FRAMES = Frames(k_FAST_BULLET_TIME_SECONDS);
int32_t GameState::k_SLOW_BULLET_FRAMES = Frames(k_SLOW_BULLET_TIME_SECONDS);
int32_t GameState::k_DOUBLE_BULLET_FRAMES = Frames(k_DOUBLE_BULLET_TIME_SECONDS);
// Reciprocals of the frame counts above, so those durations must not round to zero frames.
float GameState::k_BOOST_INV_FRAMES = 1.0f / static_cast<float>(k_BOOST_FRAMES);
float GameState::k_INV_STUN_FRAMES = 1.0f / static_cast<float>(k_STUN_FRAMES);

FP GameState::k_SHOOT_SPAN_SECONDS = FP::Create(7) / 10;
int32_t GameState::k_SHOOT_SPAN_FRAMES = Frames(k_SHOOT_SPAN_SECONDS);

// FP(n) takes raw units, 256 to a tile, while FP::Create(n) takes whole ones: 320 is 1.25 tiles
// and 120 about 0.47.
FP GameState::k_PLAYER_WIDTH = FP(320);
FP GameState::k_PLAYER_HEIGHT = FP(120);
FP GameState::k_PLAYER_WIDTH_FOR_TILES = FP::HALF;
FP GameState::k_PLAYER_HEIGHT_FOR_TILES = FP::HALF;
// PickUpItems compares these with the distance on each axis, so they act as half-widths: half a
// tile to either side.
FP GameState::k_PLAYER_WIDTH_FOR_ITEMS = k_PLAYER_WIDTH_FOR_TILES;
FP GameState::k_PLAYER_HEIGHT_FOR_ITEMS = k_PLAYER_HEIGHT_FOR_TILES;

FP GameState::k_PLAYER_BASE_SPEED = FP::Create(3);
// FP(50) is half of the divisor 100 in raw units: 33330 / 100 gives raw 333, the nearest to 1.3,
// where 33280 / 100 would stop at 332.
FP GameState::k_BOOST_MULTIPLIER = (FP::Create(130) + FP(50)) / 100;
FP GameState::k_ITEM_BOOST_MULTIPLIER = FP::Create(17) / 10;
FP GameState::k_ITEM_SLOW_MULTIPLIER = FP::HALF;
FP GameState::k_BULLET_MULTIPLIER = (FP::Create(300) + FP(50)) / 100;
FP GameState::k_FAST_BULLET_MULTIPLIER = FP::Create(3);
// Tenths are truncated to raw units, so 0.6 is held as 153 / 256. Index 4 leaves the speed
// unchanged.
std::array<FP, 6> GameState::k_DUMMY_PLAYER_MULTIPLIER{FP::HALF,          FP::Create(6) / 10, FP::Create(7) / 10,
                                                       FP::Create(8) / 10, FP::ONE,            FP::Create(12) / 10};
FP GameState::k_DUMMY_BULLET_BASE_MULTIPLIER = FP::HALF;
// (256 - 128) / 4 is raw 32, or 0.125, so four steps lead exactly from a half to one.
FP GameState::k_DUMMY_BULLET_MULTIPLIER_STEP = (FP::ONE - FP::HALF) / 4;
FP GameState::k_KNOCK_BACK_SPEED_MULTIPLIER = FP::ONE;

FP GameState::k_BASE_X_SPEED = BaseSpeed(6300, k_BOARD_REAL_WIDTH);
FP GameState::k_BASE_Y_SPEED = BaseSpeed(1700, k_BOARD_REAL_HEIGHT);
FP GameState::k_BOOST_X_SPEED_RAW = k_BASE_X_SPEED * k_BOOST_MULTIPLIER;
FP GameState::k_BOOST_Y_SPEED_RAW = k_BASE_Y_SPEED * k_BOOST_MULTIPLIER;
FP GameState::k_BOOST_X_STEP = (k_BOOST_X_SPEED_RAW - k_BASE_X_SPEED + FP(3)) / k_MAX_BOOSTS;
FP GameState::k_BOOST_Y_STEP = (k_BOOST_Y_SPEED_RAW - k_BASE_Y_SPEED + FP(3)) / k_MAX_BOOSTS;
// Rebuilt from the truncated step instead of taking the RAW speed, so k_MAX_BOOSTS steps from base
// speed land exactly on it. If k_MAX_BOOSTS were 6 and the raw difference 20, the step would be 23
// / 6 = 3 and the top 18 above base.
FP GameState::k_BOOST_X_SPEED = k_BASE_X_SPEED + k_BOOST_X_STEP * k_MAX_BOOSTS;
FP GameState::k_BOOST_Y_SPEED = k_BASE_Y_SPEED + k_BOOST_Y_STEP * k_MAX_BOOSTS;
FP GameState::k_BULLET_X_SPEED = k_BASE_X_SPEED * k_BULLET_MULTIPLIER;
FP GameState::k_BULLET_Y_SPEED = k_BASE_Y_SPEED * k_BULLET_MULTIPLIER;
// Rounding at work in Inverse: a speed of 10 gives 261 * 256 / 2560 = raw 26, the nearest to 0.1,
// where plain division gives 25. A speed that rounds to 0 or 1 gets no such addition.
FP GameState::k_INV_BASE_X_SPEED = Inverse(k_BASE_X_SPEED);
FP GameState::k_INV_BASE_Y_SPEED = Inverse(k_BASE_Y_SPEED);
FP GameState::k_INV_BOOST_X_SPEED = Inverse(k_BOOST_X_SPEED);
FP GameState::k_INV_BOOST_Y_SPEED = Inverse(k_BOOST_Y_SPEED);
FP GameState::k_INV_BOOST_X_STEP = Inverse(k_BOOST_X_STEP);
FP GameState::k_INV_BOOST_Y_STEP = Inverse(k_BOOST_Y_STEP);
FP GameState::k_INV_BULLET_X_SPEED = Inverse(k_BULLET_X_SPEED);
FP GameState::k_INV_BULLET_Y_SPEED = Inverse(k_BULLET_Y_SPEED);
// Frames a bullet needs to gain one tile on someone moving away at base speed. k_BULLET_MULTIPLIER
// must stay above 1, or the difference is no longer positive.
FP GameState::k_INV_BULLET_MINUS_BASE_X_SPEED = Inverse(k_BULLET_X_SPEED - k_BASE_X_SPEED);
FP GameState::k_INV_BULLET_MINUS_BASE_Y_SPEED = Inverse(k_BULLET_Y_SPEED - k_BASE_Y_SPEED);
// The extra raw unit makes up for the truncated quotient. At a raw speed of 100, 256 / 100 gives
// 2, which moves 200 / 256 of a raw unit and so truncates to nothing; 3 moves one.
FP GameState::k_MIN_X_EXTRA_TIME = FP::SMALLEST_FRACTION + FP::SMALLEST_FRACTION / k_BASE_X_SPEED;
FP GameState::k_MIN_Y_EXTRA_TIME = FP::SMALLEST_FRACTION + FP::SMALLEST_FRACTION / k_BASE_Y_SPEED;
// One raw unit short of the edge, so a position at this limit still falls in the last cell.
FP GameState::k_MAX_X = FP::Create(GameBoardShape::k_BOARD_WIDTH) - FP::SMALLEST_FRACTION;
FP GameState::k_MAX_Y = FP::Create(GameBoardShape::k_BOARD_HEIGHT) - FP::SMALLEST_FRACTION;

}  // namespace gf
