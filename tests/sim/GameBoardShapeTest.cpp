// Board facts below are read off the maps by hand (row y = 0 is the first printed row; UP is +y).
#include "sim/GameBoardShape.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "sim/BoardData.h"
#include "sim/Random.h"

namespace gf {
namespace {

using T = GameBoardShape;
constexpr int32_t kLen = T::k_BOARD_LEN;

int32_t Idx(int32_t x, int32_t y, int32_t z = 0) { return z * kLen + y * 63 + x; }

// A 1071-cell board from map rows in the board legend; cells not given are empty. Row 16 holds
// twelve spawn points so that no random spawns are drawn.
std::vector<int32_t> MapSymbols(std::initializer_list<std::string_view> rows) {
  std::vector<int32_t> symbols(kLen, 0);
  int32_t y = 0;
  for (std::string_view row : rows) {
    for (size_t x = 0; x < row.size(); ++x) symbols[y * 63 + x] = BoardData::SymbolOf(row[x]);
    ++y;
  }
  for (int32_t i = 0; i < 12; ++i) symbols[16 * 63 + 2 * i] = BoardData::SymbolOf('S');
  return symbols;
}

std::vector<double> NoHeights() { return std::vector<double>(2 * kLen, 0.0); }

const T& Board(int32_t n) { return T::k_BOARDS[n]; }

}  // namespace

TEST(BoardData, EveryMapIsWholeAndHasTwelveSpawns) {
  for (int32_t b = 0; b < BoardData::k_BOARD_COUNT; ++b) {
    int32_t spawns = 0;
    for (std::string_view row : BoardData::Rows(b)) {
      ASSERT_EQ(row.size(), 63u) << "board " << b;
      for (char c : row) {
        ASSERT_GE(BoardData::SymbolOf(c), 0) << "board " << b << " char " << c;
        if (BoardData::SymbolOf(c) & T::k_SPAWN_POS_SYMBOL) ++spawns;
      }
    }
    EXPECT_EQ(spawns, 12) << "board " << b;
    EXPECT_EQ(Board(b).m_spawnPoints.size(), 12u);
    EXPECT_EQ(Board(b).k_NUM_FLOORS, 2);
    EXPECT_EQ(Board(b).k_FULL_BOARD_LEN, 2142);
  }
}

struct TileCase {
  int32_t board, x, y;
  T::TileType floor0, floor1;
};

TEST(GameBoardShape, TileKindsFollowTheSymbols) {
  const TileCase cases[] = {
      {0, 17, 4, T::OPEN, T::DOWN},     // d = 9: floor-0 tile, down ramp on floor 1
      {0, 18, 4, T::UP, T::OPEN},       // u = 18: up ramp on floor 0, floor-1 tile
      {0, 37, 4, T::OPEN, T::OPEN},     // + = 3: both floors
      {0, 26, 4, T::OPEN, T::OPEN},     // T = 35: both floors, spawn
      {0, 19, 4, T::BLOCKED, T::OPEN},  // = : floor 1 only
      {0, 23, 4, T::BLOCKED, T::OPEN},  // P: floor-1 tile with a pole
      {0, 1, 1, T::BLOCKED, T::BLOCKED},
      {0, 32, 2, T::BLOCKED, T::BLOCKED},  // X: dynamite, no tile
      {1, 17, 12, T::OPEN, T::DOWN},       // a = 137: as d, with a period seed
      {0, 17, 12, T::OPEN, T::DOWN},       // e = 265
      {5, 20, 7, T::BLOCKED, T::OPEN},     // c = 258
      {5, 31, 2, T::OPEN, T::BLOCKED},     // n = 1057
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "board " << c.board << " (" << c.x << "," << c.y << ")");
    EXPECT_EQ(Board(c.board).GetFromXy(c.x, c.y, 0), c.floor0);
    EXPECT_EQ(Board(c.board).GetFromXy(c.x, c.y, 1), c.floor1);
  }
  EXPECT_EQ(Board(0).m_polePoints[Idx(23, 4)], 1);
  EXPECT_EQ(Board(0).m_dynamitePos[Idx(32, 2)], 1);
  EXPECT_EQ(Board(0).m_dynamitePos[Idx(23, 4)], 0);
  int32_t poles = 0, dynamite = 0;
  for (int32_t i = 0; i < kLen; ++i) {
    poles += Board(0).m_polePoints[i];
    dynamite += Board(0).m_dynamitePos[i];
  }
  EXPECT_EQ(poles, 8);
  EXPECT_EQ(dynamite, 5);
}

TEST(GameBoardShape, OutOfGridReadsAreBlocked) {
  const T& b = Board(0);
  EXPECT_EQ(b.GetFromXy(-1, 0, 0), T::BLOCKED);
  EXPECT_EQ(b.GetFromXy(63, 0, 0), T::BLOCKED);
  EXPECT_EQ(b.GetFromXy(0, -1, 0), T::BLOCKED);
  EXPECT_EQ(b.GetFromXy(0, 17, 0), T::BLOCKED);
  EXPECT_EQ(b.GetFromXy(62, 16, 0), T::OPEN);
  EXPECT_EQ(b.GetFromXy(0, 0, 2), T::BLOCKED);  // the board has two floors

  struct FixedCase {
    int32_t rawX, rawY;
    T::TileType expected;
  };
  const FixedCase fixedCases[] = {
      {0, 0, T::OPEN},
      {255, 255, T::OPEN},           // still cell (0, 0)
      {256 + 128, 256 + 128, T::BLOCKED},  // cell (1, 1)
      {16127, 4351, T::OPEN},        // cell (62, 16)
      {16128, 0, T::BLOCKED},
      {0, 4352, T::BLOCKED},
      {-1, 0, T::BLOCKED},           // negative raw compares as a huge unsigned value
      {0, -1, T::BLOCKED},
      {-256 * 70, 0, T::BLOCKED},
  };
  for (const FixedCase& c : fixedCases) {
    EXPECT_EQ(b.GetFromFixedXy(FixedPoint(c.rawX), FixedPoint(c.rawY), 0), c.expected) << c.rawX << "," << c.rawY;
  }

  EXPECT_FALSE(b.CheckConnection(-1, 0, 0, Direction::RIGHT));
  EXPECT_FALSE(b.CheckConnection(0, 17, 0, Direction::DOWN));
  EXPECT_TRUE(b.CheckConnection(0, 0, 0, Direction::UP));     // (0, 1) is a tile
  EXPECT_TRUE(b.CheckConnection(0, 0, 0, Direction::RIGHT));  // (1, 0)
  EXPECT_FALSE(b.CheckConnection(0, 0, 0, Direction::DOWN));
  EXPECT_FALSE(b.CheckConnection(0, 0, 0, Direction::LEFT));
}

struct CellCase {
  int32_t board, x, y, z;
  int32_t expected;
};

TEST(GameBoardShape, ConnectionsNameTheNeighbouringTiles) {
  const CellCase cases[] = {
      {0, 0, 0, 0, DIRMASK_UP | DIRMASK_RIGHT},
      {0, 16, 8, 0, DIRMASK_UP | DIRMASK_RIGHT | DIRMASK_DOWN | DIRMASK_LEFT},
      {0, 8, 5, 0, DIRMASK_LEFT | DIRMASK_RIGHT | DIRMASK_DOWN},  // (8, 6) is dynamite, no tile
      {0, 26, 4, 0, DIRMASK_UP | DIRMASK_DOWN},                  // under the bridge
      {0, 26, 4, 1, DIRMASK_LEFT | DIRMASK_RIGHT},               // on the bridge
      {0, 1, 1, 0, 0},  // empty cell between tiles keeps no bits
      {0, 19, 4, 0, 0},
      // Ramp tiles steer like the tile they lead to.
      {0, 18, 4, 0, DIRMASK_LEFT | DIRMASK_RIGHT},  // UP tile: as floor 1 (18, 4)
      {0, 17, 4, 1, DIRMASK_LEFT | DIRMASK_RIGHT},  // DOWN tile: as floor 0 (17, 4)
      {5, 20, 6, 1, DIRMASK_LEFT | DIRMASK_RIGHT | DIRMASK_UP},  // bridge joint with (20, 7)
      {5, 20, 7, 1, DIRMASK_UP | DIRMASK_DOWN},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(Board(c.board).GetConnections(c.x, c.y, c.z), c.expected)
        << "board " << c.board << " (" << c.x << "," << c.y << "," << c.z << ")";
  }
}

struct JunctionCase {
  int32_t board, x, y, z;
  int32_t left, right, down, up;
};

TEST(GameBoardShape, JunctionTablesPointAlongEachRun) {
  const JunctionCase cases[] = {
      // Row 0 of board 0 turns at x = 0, 8, 16, 26, 37, 46, 54, 62.
      {0, 5, 0, 0, 0, 8, 0, 0},
      {0, 8, 0, 0, 8, 8, 0, 0},
      {0, 30, 0, 0, 26, 37, 0, 0},
      // Column 8: a run y = 0 ... 5 turning at 0 and 5, then y = 8 ... 16 turning at 8, 11, 13, 16.
      {0, 8, 2, 0, 8, 8, 0, 5},
      {0, 8, 3, 0, 8, 8, 0, 5},
      {0, 8, 9, 0, 8, 8, 8, 11},
      {0, 8, 12, 0, 8, 8, 11, 13},
      {0, 8, 14, 0, 8, 8, 13, 16},
      // Nothing on floor 1 of board 0 leaves the bridge sideways.
      {0, 20, 4, 1, -1, -1, 4, 4},
      // The floor-1 DOWN tile takes the tables of floor 0 (17, 4); the UP tile those of floor 1.
      {0, 17, 4, 1, 16, -1, 4, 4},
      {0, 18, 4, 0, -1, -1, 4, 4},
      // Board 5: the floor-1 bridge joins the raised crossing at x = 20 and 42.
      {5, 30, 6, 1, 20, 42, 6, 6},
      {5, 45, 6, 1, 42, -1, 6, 6},
  };
  for (const JunctionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "board " << c.board << " (" << c.x << "," << c.y << "," << c.z << ")");
    const T& b = Board(c.board);
    const int32_t i = Idx(c.x, c.y, c.z);
    EXPECT_EQ(b.m_nextConnectionLeft[i], c.left);
    EXPECT_EQ(b.m_nextConnectionRight[i], c.right);
    EXPECT_EQ(b.m_nextConnectionDown[i], c.down);
    EXPECT_EQ(b.m_nextConnectionUp[i], c.up);
  }
}

TEST(GameBoardShape, EveryTileFallsAtStepZeroOrOneOrNever) {
  for (int32_t n = 0; n < BoardData::k_BOARD_COUNT; ++n) {
    const T& b = Board(n);
    for (int32_t i = 0; i < b.k_FULL_BOARD_LEN; ++i) {
      const int32_t p = b.m_blockPeriod[i];
      if (b.m_data[i] == T::BLOCKED) {
        EXPECT_EQ(p, 0) << "board " << n << " index " << i;
      } else {
        EXPECT_TRUE(p == 1 || p == 2 || p == 8) << "board " << n << " index " << i << " period " << p;
      }
    }
    // No region has period 4, so the third stage takes nothing away.
    EXPECT_EQ(b.m_shapeByBlockState[3]->m_data, b.m_shapeByBlockState[2]->m_data) << "board " << n;
  }
}

TEST(GameBoardShape, FallRegionsAreBoundedBySeeds) {
  // Board 0: the seeds 2 and e fence off the lower left around N (never falls); the seeds 1 at
  // x = 47 fence off the right side; everything else, bridges included, is reached from the 2s.
  const CellCase cases[] = {
      {0, 8, 13, 0, 8}, {0, 0, 16, 0, 8}, {0, 16, 12, 0, 8}, {0, 0, 8, 0, 8},
      {0, 0, 7, 0, 2},  {0, 0, 0, 0, 2},  {0, 30, 8, 0, 2},  {0, 46, 0, 0, 2},
      {0, 17, 12, 0, 2}, {0, 17, 12, 1, 2}, {0, 30, 4, 1, 2}, {0, 30, 12, 1, 2},
      {0, 47, 0, 0, 1}, {0, 62, 0, 0, 1}, {0, 54, 14, 0, 1}, {0, 62, 16, 0, 1},
      // Board 5: the raised crossings (seed c) fall with the lower part; the upper bridge never.
      {5, 20, 7, 1, 2}, {5, 30, 10, 1, 2}, {5, 30, 6, 1, 8}, {5, 30, 0, 1, 8}, {5, 0, 6, 0, 1},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(Board(c.board).m_blockPeriod[Idx(c.x, c.y, c.z)], c.expected)
        << "board " << c.board << " (" << c.x << "," << c.y << "," << c.z << ")";
  }
}

TEST(GameBoardShape, DistanceToSafetyCountsStepsToALaterRegion) {
  const CellCase cases[] = {
      {0, 0, 7, 0, 1},    // next to (0, 8), which never falls
      {0, 0, 6, 0, 2},
      {0, 0, 5, 0, 3},
      {0, 8, 5, 0, 11},   // halfway between the exits at x = 0 and x = 16
      {0, 17, 12, 0, 1},  // next to (16, 12)
      {0, 18, 12, 0, 2},
      // The spread climbs through the UP tile only, so the floor-1 ramp end counts the long way.
      {0, 18, 12, 1, 3},
      {0, 17, 12, 1, 4},
      {0, 47, 0, 0, 1},   // period 1 next to period 2 at (46, 0)
      {0, 48, 0, 0, 2},
      {0, 62, 0, 0, 16},
      {0, 62, 8, 0, 16},
      {0, 46, 0, 0, 38},  // 37 steps to (17, 8) or (16, 7), either way round
      {0, 0, 16, 0, 0},   // the region that never falls has no distance
      {0, 8, 13, 0, 0},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(Board(c.board).m_distToSafety[Idx(c.x, c.y, c.z)], c.expected)
        << "board " << c.board << " (" << c.x << "," << c.y << "," << c.z << ")";
  }
}

TEST(GameBoardShape, SpawnsFaceTheirMarkers) {
  // Board 0, in scan order.
  const int32_t cells[12][2] = {{0, 0}, {16, 0}, {46, 0}, {62, 0}, {26, 4}, {0, 8},
                                {62, 8}, {37, 12}, {0, 16}, {16, 16}, {46, 16}, {62, 16}};
  const Direction facing[12] = {Direction::DOWN,  Direction::DOWN,  Direction::DOWN, Direction::LEFT,
                                Direction::DOWN,  Direction::RIGHT, Direction::LEFT, Direction::UP,
                                Direction::RIGHT, Direction::UP,    Direction::UP,   Direction::LEFT};
  const T& b = Board(0);
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(b.m_spawnPoints[i], Idx(cells[i][0], cells[i][1])) << i;
    EXPECT_EQ(b.m_spawnDirections[i], facing[i]) << i;
  }
  // Board 2 (15, 8): the marker at (15, 7) lies below it (lower y), so it faces UP.
  EXPECT_EQ(Board(2).m_spawnPoints[5], Idx(15, 8));
  EXPECT_EQ(Board(2).m_spawnDirections[5], Direction::UP);
}

TEST(GameBoardShape, LaterMarkerTestsWinAndMarkersDoNotWrap) {
  struct Case {
    std::initializer_list<std::string_view> rows;
    int32_t cell;
    Direction facing;
  };
  const Case cases[] = {
      {{".", ">S"}, Idx(1, 1), Direction::LEFT},
      {{".", ">S>"}, Idx(1, 1), Direction::RIGHT},
      {{".>", ">S>"}, Idx(1, 1), Direction::UP},
      {{".>", ">S>", ".>"}, Idx(1, 1), Direction::DOWN},
      {{".", ".S"}, Idx(1, 1), Direction::RIGHT},
      // (0, 1) follows (62, 0) in memory, but a marker there is not beside the spawn.
      {{"..............................................................>", "S"}, Idx(0, 1), Direction::RIGHT},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> symbols = MapSymbols(c.rows);
    T shape(symbols, NoHeights());
    ASSERT_EQ(shape.m_spawnPoints.size(), 13u);
    EXPECT_EQ(shape.m_spawnPoints[0], c.cell);
    EXPECT_EQ(shape.m_spawnDirections[0], c.facing);
  }
}

TEST(GameBoardShape, BridgeEdgesAverageNeighbouringHeights) {
  // Board 0, floor 1, row 4: heights 0, 0, 0.2 ... 0.8, 1.0 from x = 17 rising to x = 23.
  const T& b = Board(0);
  EXPECT_EQ(b.m_height[Idx(19, 4, 1)], 6553u);   // 0.2 of 32767, truncated
  EXPECT_EQ(b.m_height[Idx(22, 4, 1)], 26213u);  // 0.8
  EXPECT_EQ(b.m_height[Idx(23, 4, 1)], 32767u);
  EXPECT_EQ(b.m_height[Idx(19, 4, 0)], 0u);
  // The horizontal edge right of (x, 4) on floor 1 is slot 2062 + 125 * 4 + x.
  const uint32_t rightOf[] = {0, 0, 3276, 9829, 16383, 22936, 29490, 32767};  // x = 16 ... 23
  for (int32_t x = 16; x <= 23; ++x) {
    EXPECT_EQ(b.m_vertHeight[2062 + 500 + x], rightOf[x - 16]) << x;
    EXPECT_EQ(T::GetEdgeIndex(x, x + 1, 4, 4, 1), 2062 + 500 + x);
  }
  EXPECT_EQ(b.m_vertHeight[2062 + 500 + 39], 29490u);  // coming down again
  EXPECT_EQ(b.m_vertHeight[2062 + 500 + 43], 3276u);
  // The vertical edge above (x, y) is slot 125 * y + 62 + x.
  EXPECT_EQ(T::GetEdgeIndex(5, 5, 3, 4, 1), 2062 + 375 + 62 + 5);
}

TEST(BoardData, HeightsLieOnFloorOneBridges) {
  for (int32_t b = 0; b < BoardData::k_BOARD_COUNT; ++b) {
    const std::vector<double> heights = BoardData::Heights(b);
    const std::vector<int32_t> symbols = BoardData::Symbols(b);
    for (int32_t cell = 0; cell < kLen; ++cell) {
      EXPECT_EQ(heights[cell], 0.0) << "board " << b;
      // Raised cells are plain floor-1 tiles; ramp ends stay at ground level.
      if (heights[kLen + cell] != 0.0) {
        EXPECT_EQ(Board(b).m_data[kLen + cell], T::OPEN) << "board " << b << " cell " << cell;
      }
      if (symbols[cell] & T::k_DOWN_UP_MASK) {
        EXPECT_EQ(heights[kLen + cell], 0.0) << "board " << b << " cell " << cell;
      }
    }
  }
  struct HeightCase {
    int32_t board, x, y;
    uint32_t height;
  };
  const HeightCase cases[] = {
      {1, 30, 12, 32767}, {2, 30, 2, 32767}, {2, 20, 6, 9830},  // 0.3 of a floor
      {3, 4, 4, 21626},   {3, 59, 12, 10813}, {4, 30, 8, 32767}, {4, 22, 8, 13106},
      {5, 30, 0, 26213},  {5, 42, 8, 32767},  {5, 16, 10, 13106},
  };
  for (const HeightCase& c : cases) {
    EXPECT_EQ(Board(c.board).m_height[Idx(c.x, c.y, 1)], c.height) << "board " << c.board << " (" << c.x << "," << c.y << ")";
  }
}

TEST(GameBoardShape, PeakTileIsLoweredOntoItsEdgesAndLaterCellsSeeIt) {
  // A floor-1 corridor x = 0 ... 4 with heights 0, 0.5, 1.0, 0.5, 0.
  std::vector<int32_t> symbols = MapSymbols({"====="});
  std::vector<double> heights = NoHeights();
  const double profile[] = {0, 0.5, 1.0, 0.5, 0};
  for (int32_t x = 0; x < 5; ++x) heights[kLen + x] = profile[x];
  T shape(symbols, heights);
  // x = 1: edges 0 (the end tile has other connections) and avg(16383, 32767) = 24575.
  // x = 2: both edges 24575, so its height drops to 24575.
  // x = 3: its left edge averages with the lowered x = 2, avg(16383, 24575) = 20479, replacing
  // what x = 2 wrote there; its right edge is the end tile's 0.
  const uint32_t edges[] = {0, 24575, 20479, 0};
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(shape.m_vertHeight[2062 + x], edges[x]) << x;
  EXPECT_EQ(shape.m_height[kLen + 1], 16383u);
  EXPECT_EQ(shape.m_height[kLen + 2], 24575u);
  EXPECT_EQ(shape.m_height[kLen + 3], 16383u);
}

TEST(GameBoardShape, ReducedShapesDropTheFallenTilesAndRelink) {
  const T& full = Board(0);
  const T& s1 = *full.m_shapeByBlockState[1];
  const T& s2 = *full.m_shapeByBlockState[2];
  ASSERT_EQ(full.m_shapeByBlockState[0], &full);
  for (const T* s : full.m_shapeByBlockState) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_shapeByBlockState, full.m_shapeByBlockState);
    EXPECT_EQ(s->m_distToSafety.data(), full.m_distToSafety.data());
    EXPECT_EQ(s->m_height, full.m_height);
    EXPECT_EQ(s->m_blockPeriod, full.m_blockPeriod);
    EXPECT_EQ(s->m_spawnPoints, full.m_spawnPoints);
    EXPECT_EQ(s->k_NUM_FLOORS, 2);
  }
  EXPECT_TRUE(s1.m_polePoints.empty());
  EXPECT_TRUE(s1.m_dynamitePos.empty());

  // Step 0 takes the period-1 right side.
  EXPECT_EQ(s1.GetFromXy(47, 0, 0), T::BLOCKED);
  EXPECT_EQ(s1.GetFromXy(62, 8, 0), T::BLOCKED);
  EXPECT_EQ(s1.GetFromXy(46, 0, 0), T::OPEN);
  EXPECT_EQ(full.GetConnections(46, 0, 0), DIRMASK_LEFT | DIRMASK_RIGHT | DIRMASK_UP);
  EXPECT_EQ(s1.GetConnections(46, 0, 0), DIRMASK_LEFT | DIRMASK_UP);
  // Column 46 loses its turns to the right at y = 3 and 11; the turns left at y = 4 and 12 stay.
  EXPECT_EQ(full.m_nextConnectionUp[Idx(46, 2)], 3);
  EXPECT_EQ(s1.m_nextConnectionUp[Idx(46, 2)], 4);
  EXPECT_EQ(full.m_nextConnectionUp[Idx(46, 10)], 11);
  EXPECT_EQ(s1.m_nextConnectionUp[Idx(46, 10)], 12);
  EXPECT_EQ(s1.m_nextConnectionDown[Idx(46, 10)], 8);
  EXPECT_EQ(s1.m_nextConnectionLeft[Idx(20, 4, 1)], -1);  // bridge: no junction, as on the full board

  // Step 1 leaves only the lower left.
  EXPECT_EQ(s2.GetFromXy(0, 7, 0), T::BLOCKED);
  EXPECT_EQ(s2.GetFromXy(30, 4, 1), T::BLOCKED);
  EXPECT_EQ(s2.GetConnections(16, 8, 0), DIRMASK_LEFT | DIRMASK_UP);
  EXPECT_EQ(s2.GetConnections(0, 8, 0), DIRMASK_RIGHT | DIRMASK_UP);
  EXPECT_EQ(s2.GetConnections(0, 7, 0), 0);
  EXPECT_EQ(s2.m_nextConnectionLeft[Idx(0, 7)], -1);

  // Board 5, step 1 takes the raised crossings: the upper bridge has no junction left.
  const T& b5 = Board(5);
  const T& b5s2 = *b5.m_shapeByBlockState[2];
  EXPECT_EQ(b5.m_nextConnectionLeft[Idx(45, 6, 1)], 42);
  EXPECT_EQ(b5s2.m_nextConnectionLeft[Idx(45, 6, 1)], -1);
  EXPECT_EQ(b5s2.m_nextConnectionRight[Idx(30, 6, 1)], -1);
  EXPECT_EQ(b5s2.m_nextConnectionLeft[Idx(48, 6, 0)], -1);  // the UP tile copies floor 1
  EXPECT_EQ(b5s2.GetConnections(42, 6, 1), DIRMASK_LEFT | DIRMASK_RIGHT);
}

TEST(GameBoardShape, SmallBoardIsPlacedTopLeft) {
  // 21 x 13: all floor-0 tiles, the twelve spawns on its row 1.
  std::vector<int32_t> symbols(21 * 13, 1);
  for (int32_t x = 0; x < 12; ++x) symbols[21 + x] = BoardData::SymbolOf('S');
  LogCapture log;
  T shape(symbols, NoHeights());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(shape.k_NUM_FLOORS, 1);
  EXPECT_EQ(shape.GetFromXy(20, 12, 0), T::OPEN);
  EXPECT_EQ(shape.GetFromXy(21, 0, 0), T::BLOCKED);
  EXPECT_EQ(shape.GetFromXy(0, 13, 0), T::BLOCKED);
  EXPECT_EQ(shape.GetConnections(20, 5, 0), DIRMASK_LEFT | DIRMASK_UP | DIRMASK_DOWN);
  ASSERT_EQ(shape.m_spawnPoints.size(), 12u);
  EXPECT_EQ(shape.m_spawnPoints[0], 63);
  EXPECT_EQ(shape.m_spawnPoints[11], 63 + 11);
}

TEST(GameBoardShape, WrongSizeIsLoggedAndLeavesNoTiles) {
  std::vector<int32_t> symbols(1072, 1);
  symbols[5] = BoardData::SymbolOf('P');
  RandomUtils::Shared().SetSeed(5);
  LogCapture log;
  T shape(symbols, NoHeights());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Wrong board size supplied? Expected 1071, got 1072"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not enough spawn points specified in map! Expected 12, got 0"));
  for (T::TileType t : shape.m_data) ASSERT_EQ(t, T::BLOCKED);
  for (int32_t c : shape.m_connections) ASSERT_EQ(c, 0);
  EXPECT_EQ(shape.m_polePoints[5], 1);  // scenery is still read
  EXPECT_EQ(shape.m_shapeByBlockState[3]->m_data, shape.m_data);
}

TEST(GameBoardShape, TooFewSpawnsAreToppedUpWithDistinctTiles) {
  std::vector<int32_t> symbols = MapSymbols({"S>ooooooooooooooooooo", "o", "S", "o", "oooooooooooooo>S"});
  for (int32_t i = 0; i < 12; ++i) symbols[16 * 63 + 2 * i] = 0;  // take the helper's spawns away
  for (int32_t x = 30; x < 63; ++x) symbols[10 * 63 + x] = 1;
  RandomUtils::Shared().SetSeed(99);
  LogCapture log;
  T shape(symbols, NoHeights());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not enough spawn points specified in map! Expected 12, got 3"));
  ASSERT_EQ(shape.m_spawnPoints.size(), 12u);
  // The three real spawns come first, in scan order.
  EXPECT_EQ(shape.m_spawnPoints[0], Idx(0, 0));
  EXPECT_EQ(shape.m_spawnDirections[0], Direction::RIGHT);
  EXPECT_EQ(shape.m_spawnPoints[1], Idx(0, 2));
  EXPECT_EQ(shape.m_spawnPoints[2], Idx(15, 4));
  EXPECT_EQ(shape.m_spawnDirections[2], Direction::LEFT);
  std::set<int32_t> drawn;
  for (int32_t i = 3; i < 12; ++i) {
    EXPECT_EQ(shape.GetFromXy(shape.m_spawnPoints[i] % 63, shape.m_spawnPoints[i] / 63, 0), T::OPEN);
    drawn.insert(shape.m_spawnPoints[i]);
  }
  EXPECT_EQ(drawn.size(), 9u);

  // With no floor-0 tile at all every draw fails: cell 0 facing UP.
  LogCapture quiet;
  T empty(std::vector<int32_t>(kLen, 2), NoHeights());
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(empty.m_spawnPoints[i], 0);
    EXPECT_EQ(empty.m_spawnDirections[i], Direction::UP);
  }
}

}  // namespace gf
