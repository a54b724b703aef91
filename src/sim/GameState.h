#pragma once
// GameState: one whole match as plain data — the board shape in use, the frame counter, the fall
// stage, the difficulty and fixed tables of 12 participants, 48 bullets and 6 items — advanced by
// one step, ProcessFrame, 60 times per second.
//
// The opponent search clones a state thousands of times per decision and steps the clones, so:
//  - every record lives by value inside the state; Clone is one copy of fixed arrays and the
//    board shape is shared by pointer, never copied;
//  - states come from Pool<GameState>, filled once by InitializePools before the first match;
//  - nothing inside ProcessFrame allocates except taking the returned snapshot from the pool.
// Positions are FixedPoint tiles (cell (x, y) spans x ... x + 1, y ... y + 1; a centred entity
// sits at cell + 0.5), speeds are tiles per frame and every time is a frame number of
// m_gameTime, -1 meaning "never set". Participant 0 is the local player, 1 ... 11 the generated
// opponents ("dummies"). Main thread only.
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/ClearableList.h"
#include "sim/Direction.h"
#include "sim/FixedPoint.h"
#include "sim/GameBoardShape.h"

namespace gf {

// A participant as the match sees it (profile layer); the simulation reads nothing from it.
class IUserInfo;

enum class ItemType : int32_t {
  BOOST = 0,
  SUPER_ATTACK = 1,
  INVINCIBLE = 2,
  SLOW_BULLET = 3,
  DONT_TURNING_AROUND = 4,
  FAST_BULLET = 5,
  DOUBLE_BULLET = 6,
  MAX = 7
};
enum class BulletType : int32_t { NORMAL = 0, SLOW = 1, SUPER = 2, FAST = 3, DOUBLE = 4, MAX = 5 };
enum class PlayerDeadReason : int32_t { NONE = 0, BULLET_HIT = 1, SPECIAL_HIT = 2, STAGE_FALL = 3, TIME_LIMIT = 4 };

// Member names as written in logs ("spawn:BOOST"); "MAX" for values out of range.
std::string_view ToString(ItemType type);
std::string_view ToString(BulletType type);
std::string_view ToString(PlayerDeadReason reason);

// ---- Entity records: plain values, copied whole by Clone and CopyFrom ----

struct FieldEntity {
  FixedPoint m_x;  // tiles, 0 at the left edge of column 0
  FixedPoint m_y;  // tiles, 0 at the lower edge of row 0
  int32_t m_z = 0;  // floor
  bool m_active = false;

  int32_t CellX() const { return m_x.ToInt(); }
  int32_t CellY() const { return m_y.ToInt(); }
};

struct DirectionalEntity : FieldEntity {
  Direction m_direction = Direction::UP;
};

struct PlayerState : DirectionalEntity {
  Direction m_nextRotation = Direction::UP;  // queued turn; also the direction of a knock-back
  int32_t m_stunEndTime = -1;                // frozen (bump stun) before this frame
  int32_t m_bulletStunEndTime = -1;          // frozen before this frame; nothing sets it in a match
  int32_t m_boostEndTime = -1;               // m_tempBoostMult applies before this frame
  int32_t m_boostCount = 0;                  // permanent speed steps gained by kills, 0 ... 5
  FixedPoint m_tempBoostMult = FixedPoint::ONE;  // temporary speed factor (boost item or slow hit)
  int32_t m_pausedTime = 0;                  // frames spent waiting at a junction
  int32_t m_deadTime = 0;                    // frame of death; 0 while alive
  bool m_rotating = false;                   // a turn to m_nextRotation is pending
  PlayerDeadReason m_deadReason = PlayerDeadReason::NONE;
  bool m_hitOtherPlayer = false;             // was bumped by another participant (for the views)
  bool m_dummy = false;                      // generated opponent
  int32_t m_invincibleEndTime = -1;          // bullets other than SUPER do not kill before this frame
  int32_t m_noTurnEndTime = -1;              // no-turning effect before this frame
  int32_t m_stopEndTime = -1;                // stopped (bumped under the no-turning effect) before this frame
  int32_t m_knockBackEndTime = -1;           // pushed along m_nextRotation before this frame
  BulletType m_nextBulletType = BulletType::NORMAL;
  int32_t m_specialBulletEndTime = -1;       // m_nextBulletType reverts to NORMAL at this frame
  int32_t m_lastShotTime = -1;               // frame of the last completed shot

  // Active at (x, y, z) facing dir, every timer cleared.
  void Initialize(FixedPoint x, FixedPoint y, int32_t z, Direction dir, bool dummy);
  void CopyFrom(const PlayerState& other) { *this = other; }
};

struct BulletState : DirectionalEntity {
  int32_t m_parent = -1;       // shooter index
  int32_t m_vanishTime = 0;    // removed at this frame
  bool m_hitting = false;      // hit something; removed at the start of the next frame
  int32_t m_hitPlayerId = -1;  // -1 or the participant hit
  BulletType m_type = BulletType::NORMAL;
  bool m_dummy = false;        // fired by a generated opponent

  void Initialize(int32_t playerIdx, FixedPoint x, FixedPoint y, int32_t z, Direction dir, int32_t vanishTime,
                  BulletType type, bool dummy);
  void CopyFrom(const BulletState& other) { *this = other; }
};

struct ItemState : FieldEntity {
  ItemType m_type = ItemType::BOOST;
  bool m_hitting = false;        // picked up; removed at the start of the next frame
  int32_t m_createdTime = 0;
  int32_t m_activeTime = 0;      // can be picked up from this frame
  int32_t m_pickedPlayerIdx = -1;  // nothing sets it during a match
  FixedPoint m_sourceX, m_sourceY;  // where the item flies in from, for the views
  int32_t m_sourceZ = 0;

  void Initialize(ItemType type, FixedPoint x, FixedPoint y, int32_t z, int32_t createTime, int32_t activeTime,
                  FixedPoint sourceX, FixedPoint sourceY, int32_t sourceZ);
  void CopyFrom(const ItemState& other) { *this = other; }
};

class GameState {
 public:
  // One participant's order for one frame; a direction input is its Direction + 1.
  enum class Input : uint8_t { NONE = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4, SHOOT = 5, AUTOSHOOT = 6 };
  enum class CanKillResult : int32_t { NO_UNCONDITIONALLY = 0, NO_IF_ROTATION_HAPPENS = 1, YES = 2 };
  class ResultsEnumerator;

  // ---- Fixed constants (frames, counts) ----
  static constexpr int32_t k_FPS = 60;
  static constexpr double k_INV_FPS = 0.016666666666666666;
  static constexpr int32_t k_TIME_LIMIT = 5400;  // frames; every survivor dies with TIME_LIMIT here
  static constexpr int32_t k_MAX_PLAYER_NUMBER = 12;
  static constexpr int32_t k_BULLET_PER_PLAYER = 4;
  static constexpr int32_t k_MAX_BULLET_NUMBER = 48;
  static constexpr int32_t k_MAX_ITEM_NUMBER = 6;
  static constexpr int32_t k_MAX_PERMA_BOOSTS = 5;
  static constexpr int32_t k_PERMA_BOOSTS_PER_KILL = 1;
  static constexpr int32_t k_MAX_BOOSTS = 5;
  static constexpr int32_t k_ITEM_SPAWN_FRAMES = 30;   // random item: collectable after this delay
  static constexpr int32_t k_ITEM_DROP_FRAMES = 45;    // forced BOOST
  static constexpr int32_t k_SUPER_SPAWN_FRAMES = 60;  // any other forced item
  static constexpr int32_t k_SUPER_SPAWN_SECONDS_BEFORE_END = -1;
  static constexpr int32_t k_SUPER_SPAWN_FRAME = k_TIME_LIMIT - k_FPS * k_SUPER_SPAWN_SECONDS_BEFORE_END;  // 5460: never reached
  static constexpr int32_t k_BULLET_VANISH_FRAMES = 99999;
  static constexpr int32_t k_BULLET_SPAWN_MUZZLE_ADV_FRAMES = 20;
  static constexpr int32_t k_BOARD_REAL_WIDTH = 300;
  static constexpr int32_t k_BOARD_REAL_HEIGHT = 243;
  static constexpr int32_t k_ITEM_TYPE_COUNT = static_cast<int32_t>(ItemType::MAX);

  // By m_blockStep: item limits and spawn chance (out of 128 per frame).
  static constexpr std::array<int32_t, 4> k_MAX_NATURAL_ITEM_SPAWNS{6, 4, 2, 2};
  static constexpr std::array<int32_t, 4> k_ITEM_SPAWN_PROBABILITY{8, 8, 10, 10};
  // Falling floor: stage s falls in the step that makes m_gameTime k_BLOCK_TIMES_FRAMES[s] + 1.
  static constexpr std::array<int32_t, 3> k_BLOCK_TIMES_SECONDS{25, 50, 75};
  static constexpr std::array<int32_t, 3> k_BLOCK_TIMES_FRAMES{1500, 3000, 4500};
  // Item weights by ItemType, out of 10000; SUPER_ATTACK never spawns on its own.
  static constexpr std::array<int32_t, 7> k_NORMAL_ITEM_DROP_RATE{2500, 0, 500, 1000, 2000, 2000, 2000};

  // ---- Derived constants ----
  // Static fields computed once at start-up in this order with FixedPoint arithmetic. They are
  // not constexpr because the debug console may change k_PLAYER_WIDTH and k_PLAYER_HEIGHT while
  // the game runs; the step always reads the current values (only the bullet and bump tests use
  // them, nothing else here is derived from them).
  static FixedPoint k_BOOST_TIME_SECONDS, k_SLOW_TIME_SECONDS;  // 10 s
  static FixedPoint k_STUN_TIME_SECONDS;                        // 0.5 s
  static FixedPoint k_BULLET_STUN_TIME_SECONDS, k_INVINCIBLE_TIME_SECONDS;  // 5 s
  static FixedPoint k_NO_TURN_TIME_SECONDS;                     // 10 s
  static FixedPoint k_NO_TURN_STOP_TIME_SECONDS;                // 1 s
  static FixedPoint k_FAST_BULLET_TIME_SECONDS, k_SLOW_BULLET_TIME_SECONDS, k_DOUBLE_BULLET_TIME_SECONDS;  // 10 s
  static int32_t k_BOOST_FRAMES, k_SLOW_FRAMES;                 // 600
  static int32_t k_STUN_FRAMES;                                 // 30: bump freeze and knock-back
  static int32_t k_BULLET_STUN_FRAMES, k_INVINCIBLE_FRAMES;     // 300
  static int32_t k_NO_TURN_FRAMES;                              // 600
  static int32_t k_NO_TURN_STOP_FRAMES;                         // 60
  static int32_t k_FAST_BULLET_FRAMES, k_SLOW_BULLET_FRAMES, k_DOUBLE_BULLET_FRAMES;  // 600
  static float k_BOOST_INV_FRAMES;                              // 1 / 600
  static float k_INV_STUN_FRAMES;                               // 1 / 30
  static FixedPoint k_SHOOT_SPAN_SECONDS;                       // raw 179
  static int32_t k_SHOOT_SPAN_FRAMES;                           // 42: participant 0's refire delay
  static FixedPoint k_PLAYER_WIDTH;                             // raw 320: bullet hit box half-width (x)
  static FixedPoint k_PLAYER_HEIGHT;                            // raw 120: bullet hit box half-height (y)
  static FixedPoint k_PLAYER_WIDTH_FOR_TILES, k_PLAYER_HEIGHT_FOR_TILES;  // half a tile: movement probe
  static FixedPoint k_PLAYER_WIDTH_FOR_ITEMS, k_PLAYER_HEIGHT_FOR_ITEMS;  // half a tile: pick-up box
  static FixedPoint k_PLAYER_BASE_SPEED;                        // 3 real units per second
  static FixedPoint k_BOOST_MULTIPLIER;                         // raw 333
  static FixedPoint k_ITEM_BOOST_MULTIPLIER;                    // raw 435
  static FixedPoint k_ITEM_SLOW_MULTIPLIER;                     // 0.5
  static FixedPoint k_BULLET_MULTIPLIER;                        // 3
  static FixedPoint k_FAST_BULLET_MULTIPLIER;                   // 3
  static std::array<FixedPoint, 6> k_DUMMY_PLAYER_MULTIPLIER;   // opponents' speed by m_difficulty 0 ... 5
  static FixedPoint k_DUMMY_BULLET_BASE_MULTIPLIER;             // 0.5
  static FixedPoint k_DUMMY_BULLET_MULTIPLIER_STEP;             // 0.125 per difficulty
  static FixedPoint k_KNOCK_BACK_SPEED_MULTIPLIER;              // 1
  static FixedPoint k_BASE_X_SPEED, k_BASE_Y_SPEED;             // raw 30, 10 tiles per frame
  static FixedPoint k_BOOST_X_SPEED_RAW, k_BOOST_Y_SPEED_RAW;   // raw 39, 13
  static FixedPoint k_BOOST_X_STEP, k_BOOST_Y_STEP;             // raw 2, 1 per kill
  static FixedPoint k_BOOST_X_SPEED, k_BOOST_Y_SPEED;           // raw 40, 15 at five kills
  static FixedPoint k_BULLET_X_SPEED, k_BULLET_Y_SPEED;         // raw 90, 30
  static FixedPoint k_INV_BASE_X_SPEED, k_INV_BASE_Y_SPEED;     // frames per tile
  static FixedPoint k_INV_BOOST_X_SPEED, k_INV_BOOST_Y_SPEED;
  static FixedPoint k_INV_BOOST_X_STEP, k_INV_BOOST_Y_STEP;
  static FixedPoint k_INV_BULLET_X_SPEED, k_INV_BULLET_Y_SPEED;
  static FixedPoint k_INV_BULLET_MINUS_BASE_X_SPEED, k_INV_BULLET_MINUS_BASE_Y_SPEED;
  static FixedPoint k_MIN_X_EXTRA_TIME, k_MIN_Y_EXTRA_TIME;     // least overshoot spent after a turn, frames
  static FixedPoint k_MAX_X, k_MAX_Y;                           // last raw position inside the grid

  // ---- Create ----

  // Fills Pool<GameState> with 4096 states; call once at start-up before the first match
  // (later calls do nothing). Other pools of the simulation are filled beside it.
  static void InitializePools();
  // The search's node and value pools (4096 each); called by InitializePools.
  static void InitializeAIPools();

  // An uninitialised state with the item weight table; take states from the pool instead.
  GameState();

  // Sets a match up: board boardNum (drawn with RangeNonSync(0, 6) when negative), the first
  // playerNum slots on consecutive spawn entries from a random one, the others inactive.
  // Reads nothing from users. difficulty is 0 ... 5.
  void Initialize(std::span<IUserInfo* const> users, int32_t playerNum, int32_t difficulty, int32_t boardNum = -1);

  // A copy of this state taken from Pool<GameState>; the caller frees it to the pool.
  GameState* Clone() const;

  // ---- Step ----

  // Advances the match one frame. inputs[i] is participant i's order (entries past 12 are
  // ignored). needRefresh becomes true when an item spawned. When immediateChoices is given it
  // is cleared and receives the decision points met during movement (participant index |
  // (input << 4)); if it ends non-empty the frame stops after movement. useRng false spawns no
  // item (the search's look-ahead). difficulty >= 0 replaces m_difficulty first.
  // Returns a pooled clone of the state after the inputs were applied and before anything moved
  // (the caller frees it), or null when the match is over, in which case nothing was cloned.
  GameState* ProcessFrame(std::span<const Input> inputs, bool& needRefresh,
                          ClearableList<int32_t>* immediateChoices = nullptr, bool useRng = true,
                          int32_t difficulty = -1);

  // What a frame hands on to the next frame of the same state: the bullet slots that may be in
  // use (bit b for slot b, re-tested wherever read; all of them by default) and, once built, the
  // cells from which some item may be reached (bit x of row y, floors ignored). Along one
  // look-ahead run both stay supersets: bullets appear only through shots, which add their
  // slots, and items never appear (no random spawns).
  static constexpr uint64_t k_ALL_BULLETS = (uint64_t{1} << k_MAX_BULLET_NUMBER) - 1;
  struct FrameCarry {
    uint64_t bullets = k_ALL_BULLETS;
    bool itemCellsBuilt = false;
    std::array<uint64_t, GameBoardShape::k_BOARD_HEIGHT> itemCells;
  };
  enum class LookAheadEnd : uint8_t { STEPPED, CHOICE, OVER };
  // The search's frame: ProcessFrame(inputs, needRefresh, choices, false) without the snapshot.
  // CHOICE: somebody stands at a real choice (AINode::RealChoiceAvailable) and the state is put
  // back to what the snapshot would hold, choices kept; OVER: the match is over (time-limit
  // deaths applied) or nobody is left, whose values cannot change any more; STEPPED otherwise,
  // the frame cut short after movement when choices holds a decision that is not a real choice.
  // carry starts as a default FrameCarry and goes with each following frame of this state.
  LookAheadEnd LookAheadFrame(std::span<const Input> inputs, ClearableList<int32_t>* choices, FrameCarry& carry);

  // ---- Shooting and hits ----

  // Fires the participant's next shot now if it may (stun, bullets in flight, refire delay);
  // with autoShoot only when CanKill finds a target. New bullets are carried to the muzzle point
  // 20 frames of base speed ahead and may hit on the way.
  void TryShoot(int32_t playerIdx, bool autoShoot);
  // Resolves bullet b against participants, then other bullets, then the board's edge.
  // forceAll tests every other bullet, not only those after b.
  void CheckBulletCollision(int32_t bulletIdx, bool forceAll = false);
  // Whether a shot fired now by playerIdx would kill targetIdx, allowing for boosts, stuns,
  // other participants on the line and boost items ahead of the target.
  CanKillResult CanKill(int32_t playerIdx, int32_t targetIdx) const;

  // ---- Items ----

  // Random spawn (a limit per stage, a chance of 8 or 10 in 128, up to 11 placement attempts) or,
  // with force, a spawn near (sourceX, sourceY) on the highest free floor. True when placed.
  bool TrySpawnItem(ItemType type, bool force = false, int32_t sourceX = -1, int32_t sourceY = -1,
                    int32_t sourceZ = -1);
  // Cell index x + 63y of the nearest position (by Manhattan rings around the start, in a fixed
  // order) for which checkFunc(w, h, x, y) holds, or -1. Positions off the board are passed to
  // checkFunc, which must reject them.
  template <typename CheckFunc>
  static int32_t FindEmptySpace(int32_t w, int32_t h, int32_t startX, int32_t startY, CheckFunc&& checkFunc);
  // True when on some floor the w x h cells from (x, y) are all OPEN and no active item of that
  // floor lies in cell (x, y).
  bool CheckEmptyItemSpaceWithZ(int32_t w, int32_t h, int32_t x, int32_t y) const;
  // The same for floor z only.
  bool CheckEmptyItemSpaceWithoutZ(int32_t w, int32_t h, int32_t x, int32_t y, int32_t z) const;

  // ---- Opponent search (GameStateAI.h holds the tree) ----
  class AINode;
  struct StateValue;
  struct BestMovePick;

  static constexpr float k_NEED_ROTATION_VAL = 0.5f;  // danger when a kill needs the target to turn
  static constexpr float k_BOOST_VAL = 0.02f;         // per permanent boost step
  static constexpr float k_SUPER_VAL = 0.35f;         // holding a SUPER bullet
  static constexpr float k_MAX_BLOCK_VAL = 0.4f;      // ground that will not fall soon
  static constexpr float k_BLOCK_DIV = 1.0f / 1200.0f;  // frames-to-fall scale
  static constexpr float k_SUM_REDUCTION = 0.045045044f;  // normalisation weight of the others' values
  static constexpr float k_EST_FRAMES_PER_TILE = 17.0f;   // frames assumed per tile of escape
  static constexpr int32_t k_AI_PAUSE_MASK = 15;      // a waiting participant offers a way every 16 frames
  static constexpr int32_t k_AI_MOVE_FP = 4;          // shift of the input in a decision entry
  static constexpr int32_t k_AI_MOVE_MASK = 15;       // participant index in a decision entry
  static constexpr int32_t k_FULL_DIR_MASK = 15;
  static constexpr int32_t k_AI_POOL_SIZE = 4096;     // nodes and value arrays made at start-up
  static constexpr float k_AI_TIE_EPSILON = 0.015f;   // ways this close count as a tie, broken at random
  static constexpr float k_AI_MAX_VALUE = 9999.0f;
  static constexpr float k_AI_MIN_VALUE = -9999.0f;
  static constexpr float k_AI_BEST_WEIGHT = 0.050000012f;  // value of a participant without a choice:
  static constexpr float k_AI_WORST_WEIGHT = 0.95f;        // mostly its worst outcome

  // Fills outInputs[0 ... min(size, 12) - 1] with each participant's choice: the way chosen at its
  // next junction, NONE for those without a choice, AUTOSHOOT for all when nobody has a real
  // choice. depth is the number of decision levels (>= 1). state is not changed; immediateChoices
  // is scratch the caller keeps across calls so it stops allocating.
  static void MiniMaxInputs(const GameState& state, std::span<Input> outInputs, ClearableList<int32_t>& immediateChoices,
                            int32_t depth);
  // One value per participant of this state (0 for the dead): danger from the others' shots,
  // boosts held, and how soon the ground under it falls, normalised against the others.
  void EstimateImmediateValue(std::span<float> outVals, float boostVal, float superVal,
                              float needRotationVal = k_NEED_ROTATION_VAL) const;
  // The search depth a match asks for: min(difficulty, cap), the cap shrinking as more
  // participants live (0 at ten or more, 1 for 7-9, 2 for 5-6, 3 for 3-4, 4 for two or fewer).
  // At depth d >= 1 the driver calls MiniMaxInputs with d + 1 levels; at 0 inputs are random.
  static int32_t SearchDepth(int32_t livePlayers, int32_t difficulty);
  // A random input, each of NONE, UP, RIGHT, DOWN, LEFT and AUTOSHOOT with probability 1/6.
  static Input PickAtRandom(const GameState& state, int32_t playerIdx);
  // PickAtRandom for every entry in order, entry i being participant firstPlayer + i: the
  // opponents' inputs at depth 0.
  static void PickAllAtRandom(const GameState& state, std::span<Input> inputs, int32_t firstPlayer = 0);

  // An actor of the headless harness: (state, participant index) -> that participant's input.
  using ActorFunc = std::function<Input(GameState&, int32_t)>;
  // An actor that runs its own MiniMaxInputs at this depth (own 12 inputs and choices list).
  static ActorFunc GetMiniMaxIndividualFunc(int32_t depth);

  // Which of the harness's matches to play: boards [firstBoard, lastBoard) and seat
  // arrangements [firstArrangement, lastArrangement); onMatchDone reports progress.
  struct SimulationRange {
    int32_t firstBoard = 0, lastBoard = GameBoardShape::k_BOARD_COUNT;
    int32_t firstArrangement = 0, lastArrangement = 24;
    std::function<void(int32_t board, int32_t arrangement, int32_t matchesDone)> onMatchDone;
    int32_t BoardCount() const { return lastBoard - firstBoard; }
    int32_t ArrangementCount() const { return lastArrangement - firstArrangement; }
  };
  // Plays 12-participant difficulty-3 matches with the 12 actors in rotating seats and writes one
  // score per actor: the mean of 1.6666666 - 0.6666667 x place over the matches played.
  static void SimulateGame(std::span<const ActorFunc> actors, std::span<float> outScores);
  static void SimulateGame(std::span<const ActorFunc> actors, std::span<float> outScores, const SimulationRange& range);
  // Depth 3 (eleven actors) against depth 5 (actor 1); logs and returns one line per depth.
  static std::array<std::string, 2> DoSimulation();
  static std::array<std::string, 2> DoSimulation(const SimulationRange& range);

  // Frames the search has stepped since start-up: a machine-independent measure of its cost.
  static inline int64_t s_lookAheadFrames = 0;

  static std::array<ActorFunc, k_MAX_PLAYER_NUMBER> s_curActors;
  static std::array<Input, k_MAX_PLAYER_NUMBER> s_curInputs;
  static std::array<int32_t, k_MAX_PLAYER_NUMBER> s_invIdxLookup;

  // ---- Debug commands (developer console) ----

  // Kills participants 1 ... 11 that are active or have died, with BULLET_HIT at this frame.
  void DebugKillThemAll();
  // Kills participant 0 with the given reason at this frame.
  void DebugPlayerKill(PlayerDeadReason reason);
  // Forces an item near the participants' mean cell.
  void DebugPopItem(ItemType itemType);

  // ---- Query ----

  // Number of active participants among the 12.
  int32_t CalculateLivePlayers() const;
  // Participants from first out to winner with their places (valid while this state lives).
  ResultsEnumerator GetResultsEnumerator() const;
  // The active participants' mean cell: each RoundToInt'ed coordinate summed and divided by
  // their number; (0, 0) when none is active.
  void GetAverageActiveCell(int32_t& x, int32_t& y) const;

  // ---- Direction functions ----
  static Direction RotateClockwise(Direction d) { return static_cast<Direction>((static_cast<int32_t>(d) + 1) & 3); }
  static Direction RotateCounterClockwise(Direction d) { return static_cast<Direction>((static_cast<int32_t>(d) - 1) & 3); }
  static Direction TurnAround(Direction d) { return static_cast<Direction>((static_cast<int32_t>(d) + 2) & 3); }
  // UP (0, 1), RIGHT (1, 0), DOWN (0, -1), LEFT (-1, 0).
  static void GetDirectionVector(Direction d, FixedPoint& dx, FixedPoint& dy) {
    switch (d) {
      case Direction::UP: dx = FixedPoint::ZERO; dy = FixedPoint::ONE; break;
      case Direction::RIGHT: dx = FixedPoint::ONE; dy = FixedPoint::ZERO; break;
      case Direction::DOWN: dx = FixedPoint::ZERO; dy = FixedPoint::MINUS_ONE; break;
      case Direction::LEFT: dx = FixedPoint::MINUS_ONE; dy = FixedPoint::ZERO; break;
    }
  }
  // (x, y) in the frame of an entity facing d, as (ahead, to its left).
  static void GetRotatedVector(Direction d, FixedPoint x, FixedPoint y, FixedPoint& rotX, FixedPoint& rotY) {
    switch (d) {
      case Direction::RIGHT: rotX = x; rotY = y; break;
      case Direction::UP: rotX = y; rotY = -x; break;
      case Direction::LEFT: rotX = -x; rotY = -y; break;
      case Direction::DOWN: rotX = -y; rotY = x; break;
    }
  }

  // ---- Rules shared with the search and the views ----

  // True when the point is at or past the middle of its cell in the direction of travel.
  static bool IsPastHalfPoint(FixedPoint x, FixedPoint y, Direction dir);
  // Whether entities in cell (x1, y1) on floor z1 and (x2, y2) on floor z2 count as level: same
  // floor, or one floor apart at a ramp. Cells outside the grid read as BLOCKED.
  static bool IsZEqualWithEdgeCases(std::span<const GameBoardShape::TileType> data, int32_t x1, int32_t y1, int32_t z1,
                                    int32_t x2, int32_t y2, int32_t z2);
  // Speed factor (raw 26 ... 2) of a participant in cell (x, y, z) moving in dir, from the slope
  // of its corridor; ONE off straight corridors.
  static FixedPoint GetHeightGradient(std::span<const uint32_t> vertHeight, std::span<const uint32_t> heights,
                                      std::span<const int32_t> connections, Direction dir, int32_t x, int32_t y,
                                      int32_t z);
  // A board cell's per-tile index, or -1 outside the grid or the shape's floors.
  static int32_t TileIndex(const GameBoardShape& shape, int32_t x, int32_t y, int32_t z);

  // ---- Data ----
  std::array<int32_t, 7> m_noramlItemDropRate = k_NORMAL_ITEM_DROP_RATE;  // weights by ItemType
  int32_t m_boardNum = 0;                    // index into GameBoardShape::k_BOARDS
  const GameBoardShape* m_shape = nullptr;   // the board's shape for m_blockStep; shared
  int32_t m_gameTime = 0;                    // frames stepped so far
  std::array<PlayerState, k_MAX_PLAYER_NUMBER> m_playerStates{};
  std::array<BulletState, k_MAX_BULLET_NUMBER> m_bulletStates{};
  std::array<ItemState, k_MAX_ITEM_NUMBER> m_itemStates{};
  int32_t m_blockStep = 0;                   // fall stages that have happened, 0 ... 3
  int32_t m_difficulty = 0;                  // 0 ... 5; scales the opponents' speeds

 private:
  void MoveBullet(BulletState& b);
  // The participants active when a phase began, as bits; iterating gives indices ascending.
  // Participants only ever leave a match, so a loop over this set that re-tests m_active meets
  // exactly the participants a scan of all twelve would, at a fraction of the cost.
  struct LivePlayers {
    uint32_t mask = 0;  // bit i: participant i
    struct Iterator {
      uint32_t rest;
      int32_t operator*() const { return std::countr_zero(rest); }
      Iterator& operator++() {
        rest &= rest - 1;
        return *this;
      }
      bool operator!=(const Iterator& o) const { return rest != o.rest; }
    };
    Iterator begin() const { return {mask}; }
    Iterator end() const { return {0}; }
    bool One() const { return mask != 0 && (mask & (mask - 1)) == 0; }
  };
  LivePlayers CollectLivePlayers() const;
  static constexpr LivePlayers k_ALL_PLAYERS{(1u << k_MAX_PLAYER_NUMBER) - 1};
  // Returns the bullet slots it filled.
  uint64_t TryShoot(int32_t playerIdx, bool autoShoot, const LivePlayers& live);
  // Whether another live participant passes CanKill's first two refusals: facing the shooter's
  // way (any way for a SUPER shot) on the shooter's line. Automatic fire without one cannot find
  // a target.
  bool AnyoneOnLineOfFire(int32_t shooterIdx, const LivePlayers& live) const;
  void CheckBulletCollision(int32_t bulletIdx, bool forceAll, const LivePlayers& live, uint64_t bullets);
  using Players = std::array<PlayerState, k_MAX_PLAYER_NUMBER>;
  // Phases of a frame, shared by ProcessFrame and LookAheadFrame. BeginFrame is false when the
  // match is over; MoveBulletsAndClearItems leaves carry.bullets at the bullets still flying.
  bool BeginFrame(std::span<const Input> inputs, bool& needRefresh, bool useRng, const LivePlayers& live,
                  FrameCarry& carry);
  void MovePlayers(const LivePlayers& live, ClearableList<int32_t>* immediateChoices);
  void MoveBulletsAndClearItems(FrameCarry& carry);
  // turners: whose turns and bullet kinds may run out; the search leaves out those already out
  // before the frame, whose records nothing of it reads again.
  void EndFrame(const Players& before, const LivePlayers& live, FrameCarry& carry, LivePlayers turners);

  void MovePlayer(int32_t idx, ClearableList<int32_t>* immediateChoices);
  void ResolveBumps(const Players& prev, const LivePlayers& live);
  // Pick-ups, for frames in which MayReachItem holds.
  void PickUpItems(const LivePlayers& live);
  // Marks every cell holding a point within the pick-up box of an active item.
  void BuildItemCells(FrameCarry& carry) const;
  // Whether some participant stands in such a cell (or off the grid); usually nobody does.
  bool MayReachItem(const LivePlayers& live, const FrameCarry& carry) const;
  void FinishTurnsAndBullets(LivePlayers who);
  void FallFloor();
  void KillPlayer(PlayerState& p, PlayerDeadReason reason);
  bool TrySpawnRandomItem(ItemType type);
  bool TrySpawnForcedItem(ItemType type, int32_t sourceX, int32_t sourceY, int32_t sourceZ);
  int32_t FirstInactiveItemSlot() const;
  bool IsLevel(const FieldEntity& a, const FieldEntity& b) const;
};

// Walks the participants from first out to winner. Those who died in the same frame share a
// place; the survivor (still active) comes last with place 1. Empty slots are skipped.
// Usage: for (auto e = state.GetResultsEnumerator(); e.MoveNext();) use(e.Current(), e.CurrentRank());
class GameState::ResultsEnumerator {
 public:
  explicit ResultsEnumerator(const std::array<PlayerState, k_MAX_PLAYER_NUMBER>& players) : m_players(&players) {}

  bool MoveNext();
  int32_t Current() const { return m_curVal; }
  // The participant's m_deadTime (0 for the survivor).
  int32_t CurrentDeathFrame() const { return (*m_players)[m_curVal].m_deadTime; }
  // Final place, 1 = winner.
  int32_t CurrentRank() const { return k_MAX_PLAYER_NUMBER - m_curRank; }
  void Reset() {
    m_curVal = -1;
    m_curFrame = -1;
    m_curCount = 0;
    m_curRank = 0;
  }
  void Dispose() {}

  int32_t m_curVal = -1;
  const std::array<PlayerState, k_MAX_PLAYER_NUMBER>* m_players;
  int32_t m_curFrame = -1;
  int32_t m_curCount = 0;
  int32_t m_curRank = 0;
};

template <typename CheckFunc>
int32_t GameState::FindEmptySpace(int32_t w, int32_t h, int32_t sx, int32_t sy, CheckFunc&& check) {
  constexpr int32_t W = GameBoardShape::k_BOARD_WIDTH;
  const int32_t maxX = sx > W - 1 - sx ? sx : W - 1 - sx;
  const int32_t maxY = sy > GameBoardShape::k_BOARD_HEIGHT - 1 - sy ? sy : GameBoardShape::k_BOARD_HEIGHT - 1 - sy;
  const int32_t maxRadius = maxX + maxY;
  for (int32_t i = 0; i <= maxRadius; ++i) {
    // The four axis points first, then the ring's diagonal sides (radius 0 tests the start four times).
    if (check(w, h, sx, sy + i)) return sx + W * (sy + i);
    if (check(w, h, sx, sy - i)) return sx + W * (sy - i);
    if (check(w, h, sx + i, sy)) return sx + i + W * sy;
    if (check(w, h, sx - i, sy)) return sx - i + W * sy;
    for (int32_t k = 1; k < i; ++k) {
      if (check(w, h, sx + k, sy + i - k)) return sx + k + W * (sy + i - k);
      if (check(w, h, sx - k, sy + i - k)) return sx - k + W * (sy + i - k);
      if (check(w, h, sx + k, sy - (i - k))) return sx + k + W * (sy - (i - k));
      if (check(w, h, sx - k, sy - (i - k))) return sx - k + W * (sy - (i - k));
    }
  }
  return -1;
}

}  // namespace gf
