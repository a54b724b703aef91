#pragma once
// GameBoardShape: the immutable description of one arena of 63 x 17 cells with up to three
// floors — tile kinds, connections, junction tables, heights, spawn points, fall regions — and,
// per board, the three reduced shapes left after each stage of falling floor.
//
// The six boards are built once, on first use of k_BOARDS, from symbol tables compiled into the
// program. Nothing in a shape changes afterwards; match states and the search's clones share
// shapes by pointer. Per-tile arrays are indexed z * 1071 + y * 63 + x.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sim/Direction.h"
#include "sim/FixedPoint.h"

namespace gf {

class GameBoardShape {
 public:
  enum TileType : uint8_t { BLOCKED = 0, OPEN = 1, UP = 2, DOWN = 3 };

  static constexpr int32_t k_BOARD_WIDTH = 63;
  static constexpr int32_t k_BOARD_HEIGHT = 17;
  static constexpr int32_t k_BOARD_LEN = 1071;
  static constexpr int32_t k_EDGE_BOARD_LEN = 2062;
  static constexpr int32_t k_FLOOR_MASK = 7;
  static constexpr int32_t k_DOWN_SYMBOL = 8;
  static constexpr int32_t k_UP_SYMBOL = 16;
  static constexpr int32_t k_DOWN_UP_MASK = 24;
  static constexpr int32_t k_SPAWN_POS_SYMBOL = 32;
  static constexpr int32_t k_SPAWN_DIR_SYMBOL = 64;
  static constexpr int32_t k_BLOCK_POINT_1 = 128;
  static constexpr int32_t k_BLOCK_POINT_2 = 256;
  static constexpr int32_t k_BLOCK_POINT_3 = 512;
  static constexpr int32_t k_BLOCK_NEVER_BLOCKED = 1024;
  static constexpr int32_t k_BLOCK_MASK = 1920;
  static constexpr int32_t k_BLOCK_FP = 7;
  static constexpr int32_t k_POLE_SYMBOL = 2048;
  static constexpr int32_t k_DYNAMITE_SYMBOL = 4096;
  static constexpr uint32_t k_MAX_HEIGHT = 65535;
  static constexpr uint32_t k_FLOOR_HEIGHT = 32767;
  static constexpr int32_t k_BLOCK_STATES = 4;
  static constexpr int32_t k_BOARD_COUNT = 6;

  // Builds a board from 1071 symbols (a shorter array is read as a 21 x 13 board) and
  // floors x 1071 tile heights in floor units, then its three reduced shapes. Bad data is logged,
  // never thrown: a longer array gives a board without tiles; fewer than 12 spawn cells are
  // topped up with cells drawn from the shared random stream (the only draws a build makes).
  GameBoardShape(std::span<const int32_t> symbols, std::span<const double> heights);

  // m_data at (x, y, z); BLOCKED outside the grid, and on a floor the board does not have.
  TileType GetFromXy(int32_t x, int32_t y, int32_t z) const {
    if (!InGrid(x, y, z)) return BLOCKED;
    return m_data[z * k_BOARD_LEN + y * k_BOARD_WIDTH + x];
  }
  // BLOCKED when x.raw > 16127 or y.raw > 4351, both compared unsigned (so negatives too), or z
  // is not a floor of the board; otherwise the tile of cell (x.raw >> 8, y.raw >> 8).
  TileType GetFromFixedXy(FixedPoint x, FixedPoint y, int32_t z) const {
    const uint32_t rx = static_cast<uint32_t>(x.GetRaw()), ry = static_cast<uint32_t>(y.GetRaw());
    if (rx > static_cast<uint32_t>(k_BOARD_WIDTH * 256 - 1) || ry > static_cast<uint32_t>(k_BOARD_HEIGHT * 256 - 1)) {
      return BLOCKED;
    }
    if (z < 0 || z >= k_NUM_FLOORS) return BLOCKED;
    return m_data[z * k_BOARD_LEN + static_cast<int32_t>(ry >> 8) * k_BOARD_WIDTH + static_cast<int32_t>(rx >> 8)];
  }
  // Whether the same-floor neighbour towards dir is a tile (for a ramp tile: as on the floor it
  // leads to); false outside the grid.
  bool CheckConnection(int32_t x, int32_t y, int32_t z, Direction dir) const {
    return InGrid(x, y, z) && (m_connections[z * k_BOARD_LEN + y * k_BOARD_WIDTH + x] & ToMask(dir)) != 0;
  }
  bool InGrid(int32_t x, int32_t y, int32_t z) const {
    return x >= 0 && x < k_BOARD_WIDTH && y >= 0 && y < k_BOARD_HEIGHT && z >= 0 && z < k_NUM_FLOORS;
  }
  // The connection mask at an in-grid tile, unchecked.
  int32_t GetConnections(int32_t x, int32_t y, int32_t z) const { return m_connections[z * k_BOARD_LEN + y * k_BOARD_WIDTH + x]; }
  // Speed factor (raw 26 ... 2) of a participant in in-grid cell (x, y, z) moving in dir, from
  // the slope of its corridor; ONE off straight corridors. A table made with the shape, since
  // every moving participant asks for it every frame.
  FixedPoint GetHeightGradient(Direction dir, int32_t x, int32_t y, int32_t z) const {
    return m_heightGradient[static_cast<int32_t>(dir) * k_FULL_BOARD_LEN + z * k_BOARD_LEN + y * k_BOARD_WIDTH + x];
  }
  // The rule behind that table, from edge heights, tile heights and connections.
  static FixedPoint ComputeHeightGradient(std::span<const uint32_t> vertHeight, std::span<const uint32_t> heights,
                                          std::span<const int32_t> connections, Direction dir, int32_t x, int32_t y,
                                          int32_t z);
  // Slot of the edge between two neighbouring cells in m_vertHeight.
  static constexpr int32_t GetEdgeIndex(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t z) {
    return z * k_EDGE_BOARD_LEN + (((y1 + y2) * 125 + x1 + x2 - 1) >> 1);
  }

  std::vector<TileType> m_data;
  std::vector<uint32_t> m_height;
  std::vector<uint32_t> m_vertHeight;  // floors x 2062 edge heights
  std::vector<int32_t> m_connections;  // DirMask bits of same-floor neighbours that are tiles
  std::vector<int32_t> m_nextConnectionUp, m_nextConnectionRight, m_nextConnectionDown, m_nextConnectionLeft;
  std::vector<int32_t> m_spawnPoints;  // floor-0 cell indices
  std::vector<Direction> m_spawnDirections;
  std::vector<int32_t> m_blockPeriod;  // 1, 2, 4 or 8 (never falls); 0 for non-tiles
  std::vector<int32_t> m_polePoints;   // 1071 entries on full boards, empty on reduced shapes
  std::vector<int32_t> m_dynamitePos;  // likewise
  std::vector<FixedPoint> m_heightGradient;  // 4 directions x floors x 1071, by Direction first
  // Steps inside the tile's fall region to a tile that falls later (0: none); shared by the four
  // shapes of one board.
  std::span<const int32_t> m_distToSafety;
  // [0] the full board, [s] the board after block step s - 1; the same four pointers on each.
  std::array<const GameBoardShape*, k_BLOCK_STATES> m_shapeByBlockState{};
  int32_t k_NUM_FLOORS = 1;
  int32_t k_FULL_BOARD_LEN = k_BOARD_LEN;

  // The six boards: k_BOARDS[n] for n = 0 ... 5, built in order on first use.
  struct BoardTable {
    const GameBoardShape& operator[](int32_t n) const;
    static constexpr int32_t size() { return k_BOARD_COUNT; }
  };
  static constexpr BoardTable k_BOARDS{};

  GameBoardShape(const GameBoardShape&) = delete;
  GameBoardShape& operator=(const GameBoardShape&) = delete;
  ~GameBoardShape();

 private:
  GameBoardShape() = default;  // a reduced shape, filled by its builder
  // Implementation state (reduced shapes owned by the full board, the shared distance storage)
  // is the board builder's business.
  struct Owned;
  Owned* m_owned = nullptr;  // set on full boards only

  static std::unique_ptr<GameBoardShape> BuildReduced(const GameBoardShape& from, int32_t state);
  // Build steps, in the order the constructor runs them.
  void PlaceTiles(std::span<const int32_t> symbols, std::span<const double> heights);
  void ComputeConnections();
  void FloodFallRegions();
  std::vector<int32_t> SeedDistances();  // returns the boundary tiles, at distance 1
  void SeedJunctions();                  // also clears the connections of cells without a tile
  void SpreadDistances(std::vector<int32_t>& work);
  void FillJunctionRuns();
  void CopyRampLinks();
  void ComputeEdgeHeights();
  void ComputeHeightGradients();  // last, from the finished connections and heights
};

}  // namespace gf
