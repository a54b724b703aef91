#include "sim/GameBoardShape.h"

#include <cassert>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "sim/BoardData.h"
#include "sim/MathUtils.h"
#include "sim/Random.h"

namespace gf {

// What a full board owns: its three reduced shapes and the distance table all four share.
struct GameBoardShape::Owned {
  std::vector<int32_t> distToSafety;
  std::array<std::unique_ptr<GameBoardShape>, k_BLOCK_STATES - 1> reduced;
};

namespace {

constexpr int32_t W = GameBoardShape::k_BOARD_WIDTH;
constexpr int32_t H = GameBoardShape::k_BOARD_HEIGHT;
constexpr int32_t LEN = GameBoardShape::k_BOARD_LEN;
constexpr int32_t kStraightVertical = DIRMASK_UP | DIRMASK_DOWN;     // 5
constexpr int32_t kStraightHorizontal = DIRMASK_RIGHT | DIRMASK_LEFT;  // 10
constexpr int32_t k_MIN_SPAWNS = 12;
constexpr int32_t k_SPAWN_DRAWS = 1999;
// A board given as 21 x 13 cells is placed at the top left of the grid.
constexpr int32_t k_SMALL_WIDTH = 21;
constexpr int32_t k_SMALL_HEIGHT = 13;

// The tile a symbol puts on floor o. A ramp symbol lies on one floor and leads to the next:
// DOWN on the floor above a present floor, UP on the floor below one.
GameBoardShape::TileType TileOf(int32_t symbol, int32_t o) {
  const int32_t floors = symbol & GameBoardShape::k_FLOOR_MASK;
  const bool here = (floors >> o) & 1;
  if ((symbol & GameBoardShape::k_DOWN_UP_MASK) == 0 || here) return here ? GameBoardShape::OPEN : GameBoardShape::BLOCKED;
  if ((symbol & GameBoardShape::k_DOWN_SYMBOL) && o >= 1 && ((floors >> (o - 1)) & 1)) return GameBoardShape::DOWN;
  // `floors` holds bits 0-2 only, so the DOWN flag in bit 3 is never read as a fourth floor.
  if ((symbol & GameBoardShape::k_UP_SYMBOL) && ((floors >> (o + 1)) & 1)) return GameBoardShape::UP;
  return GameBoardShape::BLOCKED;
}

uint32_t HeightUnits(double floorsUp) {
  // Clamped so that damaged data cannot make the conversion undefined; board data lies within.
  double v = floorsUp * GameBoardShape::k_FLOOR_HEIGHT;
  if (!(v > 0.0)) return 0;
  if (v >= GameBoardShape::k_MAX_HEIGHT) return GameBoardShape::k_MAX_HEIGHT;
  return static_cast<uint32_t>(v);
}

}  // namespace

GameBoardShape::GameBoardShape(std::span<const int32_t> symbolsIn, std::span<const double> heights)
    : m_owned(new Owned) {
  m_shapeByBlockState.fill(nullptr);
  m_shapeByBlockState[0] = this;

  // Floors and spawn count come from the symbols as given.
  int32_t floors = 1;
  int32_t spawnCount = 0;
  for (int32_t s : symbolsIn) {
    floors = MathUtils::Max(floors, MathUtils::Log2(s & k_FLOOR_MASK) + 1);
    if (s & k_SPAWN_POS_SYMBOL) ++spawnCount;
  }
  k_NUM_FLOORS = floors;
  k_FULL_BOARD_LEN = floors * LEN;

  // A short array is a 21 x 13 board; entries it does not have stay empty.
  std::vector<int32_t> symbols(symbolsIn.begin(), symbolsIn.end());
  if (symbols.size() < static_cast<size_t>(LEN)) {
    std::vector<int32_t> full(LEN, 0);
    for (int32_t y = 0; y < k_SMALL_HEIGHT; ++y) {
      for (int32_t x = 0; x < k_SMALL_WIDTH; ++x) {
        const size_t from = static_cast<size_t>(y * k_SMALL_WIDTH + x);
        if (from < symbolsIn.size()) full[y * W + x] = symbolsIn[from];
      }
    }
    symbols = std::move(full);
  }

  // Spawn arrays; too few spawn cells are topped up with random distinct floor-0 tiles.
  if (spawnCount < k_MIN_SPAWNS) {
    LogWarning("Not enough spawn points specified in map! Expected ", k_MIN_SPAWNS, ", got ", spawnCount);
    m_spawnPoints.assign(k_MIN_SPAWNS, 0);
    m_spawnDirections.assign(k_MIN_SPAWNS, Direction::UP);
    for (int32_t i = 0; i < k_MIN_SPAWNS; ++i) {
      for (int32_t draw = 0; draw < k_SPAWN_DRAWS; ++draw) {
        const int32_t cell = RandomUtils::RangeNonSync(0, LEN);
        if ((symbols[cell] & 1) == 0) continue;
        bool taken = false;
        for (int32_t j = 0; j < i; ++j) taken = taken || m_spawnPoints[j] == cell;
        if (taken) continue;
        m_spawnPoints[i] = cell;
        m_spawnDirections[i] = static_cast<Direction>(RandomUtils::RangeNonSync(0, 4));
        break;
      }
    }
  } else {
    m_spawnPoints.assign(spawnCount, 0);
    m_spawnDirections.assign(spawnCount, Direction::UP);
  }

  const size_t full = static_cast<size_t>(k_FULL_BOARD_LEN);
  m_data.assign(full, BLOCKED);
  m_height.assign(full, 0);
  m_connections.assign(full, 0);
  m_nextConnectionUp.assign(full, -1);
  m_nextConnectionRight.assign(full, -1);
  m_nextConnectionDown.assign(full, -1);
  m_nextConnectionLeft.assign(full, -1);
  m_blockPeriod.assign(full, 0);
  m_owned->distToSafety.assign(full, 0);
  m_distToSafety = m_owned->distToSafety;
  m_vertHeight.assign(static_cast<size_t>(floors * k_EDGE_BOARD_LEN), 0);

  if (symbols.size() != static_cast<size_t>(LEN)) {
    LogError("Wrong board size supplied? Expected ", LEN, ", got ", symbols.size());
  } else {
    PlaceTiles(symbols, heights);
    FloodFallRegions();
    std::vector<int32_t> boundary = SeedDistances();
    SeedJunctions();
    SpreadDistances(boundary);
    FillJunctionRuns();
    CopyRampLinks();
    ComputeEdgeHeights();
  }
  ComputeHeightGradients();

  m_polePoints.assign(LEN, 0);
  m_dynamitePos.assign(LEN, 0);
  for (int32_t cell = 0; cell < LEN; ++cell) {
    m_polePoints[cell] = (symbols[cell] & k_POLE_SYMBOL) ? 1 : 0;
    m_dynamitePos[cell] = (symbols[cell] & k_DYNAMITE_SYMBOL) ? 1 : 0;
  }

  // Each reduced shape is built from the one before it.
  const GameBoardShape* previous = this;
  for (int32_t s = 1; s < k_BLOCK_STATES; ++s) {
    m_owned->reduced[s - 1] = BuildReduced(*previous, s);
    previous = m_owned->reduced[s - 1].get();
    m_shapeByBlockState[s] = previous;
  }
  for (auto& reduced : m_owned->reduced) reduced->m_shapeByBlockState = m_shapeByBlockState;
}

GameBoardShape::~GameBoardShape() { delete m_owned; }

std::unique_ptr<GameBoardShape> GameBoardShape::BuildReduced(const GameBoardShape& from, int32_t state) {
  std::unique_ptr<GameBoardShape> shape(new GameBoardShape());
  shape->m_data = from.m_data;
  shape->m_height = from.m_height;
  shape->m_vertHeight = from.m_vertHeight;
  shape->m_spawnPoints = from.m_spawnPoints;
  shape->m_spawnDirections = from.m_spawnDirections;
  shape->m_blockPeriod = from.m_blockPeriod;
  shape->m_shapeByBlockState = from.m_shapeByBlockState;
  shape->m_distToSafety = from.m_distToSafety;
  shape->k_NUM_FLOORS = from.k_NUM_FLOORS;
  shape->k_FULL_BOARD_LEN = from.k_FULL_BOARD_LEN;

  const int32_t fallingPeriod = 1 << (state - 1);
  for (int32_t i = 0; i < shape->k_FULL_BOARD_LEN; ++i) {
    if (shape->m_blockPeriod[i] == fallingPeriod) shape->m_data[i] = BLOCKED;
  }

  const size_t full = static_cast<size_t>(shape->k_FULL_BOARD_LEN);
  shape->m_connections.assign(full, 0);
  shape->m_nextConnectionUp.assign(full, -1);
  shape->m_nextConnectionRight.assign(full, -1);
  shape->m_nextConnectionDown.assign(full, -1);
  shape->m_nextConnectionLeft.assign(full, -1);
  shape->ComputeConnections();
  shape->SeedJunctions();
  shape->FillJunctionRuns();
  shape->CopyRampLinks();
  shape->ComputeHeightGradients();
  return shape;
}

void GameBoardShape::PlaceTiles(std::span<const int32_t> symbols, std::span<const double> heights) {
  size_t spawn = 0;
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      const int32_t cell = y * W + x;
      const int32_t s = symbols[cell];
      // A spawn faces the neighbour that carries the direction marker; later tests win.
      if (s & k_SPAWN_POS_SYMBOL) {
        Direction facing = Direction::RIGHT;
        if (x > 0 && (symbols[cell - 1] & k_SPAWN_DIR_SYMBOL)) facing = Direction::LEFT;
        if (x < W - 1 && (symbols[cell + 1] & k_SPAWN_DIR_SYMBOL)) facing = Direction::RIGHT;
        if (y > 0 && (symbols[cell - W] & k_SPAWN_DIR_SYMBOL)) facing = Direction::UP;
        if (y < H - 1 && (symbols[cell + W] & k_SPAWN_DIR_SYMBOL)) facing = Direction::DOWN;
        if (spawn < m_spawnPoints.size()) {
          m_spawnPoints[spawn] = cell;
          m_spawnDirections[spawn] = facing;
        }
        ++spawn;
      }
      for (int32_t o = 0; o < k_NUM_FLOORS; ++o) {
        const TileType type = TileOf(s, o);
        if (type == BLOCKED) continue;
        const int32_t i = o * LEN + cell;
        const size_t h = static_cast<size_t>(i);
        m_data[i] = type;
        m_blockPeriod[i] = (s >> k_BLOCK_FP) & 15;
        m_height[i] = h < heights.size() ? HeightUnits(heights[h]) : 0;
      }
    }
  }
  ComputeConnections();
}

void GameBoardShape::ComputeConnections() {
  for (int32_t z = 0; z < k_NUM_FLOORS; ++z) {
    for (int32_t y = 0; y < H; ++y) {
      for (int32_t x = 0; x < W; ++x) {
        const int32_t i = z * LEN + y * W + x;
        if (m_data[i] == BLOCKED) continue;
        // Each tile tells its neighbours that they may step onto it.
        if (x > 0) m_connections[i - 1] |= DIRMASK_RIGHT;
        if (x < W - 1) m_connections[i + 1] |= DIRMASK_LEFT;
        if (y > 0) m_connections[i - W] |= DIRMASK_UP;
        if (y < H - 1) m_connections[i + W] |= DIRMASK_DOWN;
      }
    }
  }
}

void GameBoardShape::FloodFallRegions() {
  // Longest period first, so each region takes the period of the first seed that reaches it;
  // seeds of other periods are never overwritten and bound the floods.
  std::vector<int32_t> work;
  for (int32_t v : {8, 4, 2, 1}) {
    work.clear();
    for (int32_t i = 0; i < k_FULL_BOARD_LEN; ++i) {
      if (m_data[i] != BLOCKED && m_blockPeriod[i] == v) work.push_back(i);
    }
    while (!work.empty()) {
      const int32_t i = work.back();
      work.pop_back();
      m_blockPeriod[i] = v;
      const int32_t z = i / LEN;
      const int32_t x = i % W;
      const int32_t y = (i % LEN) / W;
      auto visit = [&](int32_t n) {
        if (m_data[n] != BLOCKED && m_blockPeriod[n] == 0) work.push_back(n);
      };
      if (x > 0) visit(i - 1);
      if (x < W - 1) visit(i + 1);
      if (y > 0) visit(i - W);
      if (y < H - 1) visit(i + W);
      if (m_data[i] == DOWN && z > 0) visit(i - LEN);
      if (m_data[i] == UP && z + 1 < k_NUM_FLOORS) visit(i + LEN);
    }
  }
}

std::vector<int32_t> GameBoardShape::SeedDistances() {
  // Where two regions touch, the one that falls first is one step from safety.
  std::vector<int32_t>& dist = m_owned->distToSafety;
  std::vector<int32_t> boundary;
  for (int32_t z = 0; z < k_NUM_FLOORS; ++z) {
    for (int32_t y = 0; y < H; ++y) {
      for (int32_t x = 0; x < W; ++x) {
        const int32_t i = z * LEN + y * W + x;
        if (m_data[i] == BLOCKED) continue;
        const int32_t k = m_blockPeriod[i];
        auto pair = [&](int32_t n) {
          const int32_t w = m_blockPeriod[n];
          if (w == 0 || w == k) return;
          const int32_t earlier = w < k ? n : i;
          dist[earlier] = 1;
          boundary.push_back(earlier);
        };
        if (x > 0) pair(i - 1);
        if (y > 0) pair(i - W);
      }
    }
  }
  return boundary;
}

void GameBoardShape::SeedJunctions() {
  for (int32_t i = 0; i < k_FULL_BOARD_LEN; ++i) {
    if (m_data[i] == BLOCKED) {
      m_connections[i] = 0;
      continue;
    }
    const int32_t x = i % W;
    const int32_t y = (i % LEN) / W;
    const int32_t c = m_connections[i];
    if (c & (DIRMASK_UP | DIRMASK_DOWN)) m_nextConnectionRight[i] = m_nextConnectionLeft[i] = x;
    if (c & (DIRMASK_RIGHT | DIRMASK_LEFT)) m_nextConnectionUp[i] = m_nextConnectionDown[i] = y;
  }
}

void GameBoardShape::SpreadDistances(std::vector<int32_t>& work) {
  // Breadth first from the boundary tiles, staying inside each tile's own region.
  std::vector<int32_t>& dist = m_owned->distToSafety;
  for (size_t head = 0; head < work.size(); ++head) {
    const int32_t c = work[head];
    const int32_t p = m_blockPeriod[c];
    const int32_t d = dist[c] + 1;
    const int32_t z = c / LEN;
    const int32_t x = c % W;
    const int32_t y = (c % LEN) / W;
    auto visit = [&](int32_t n) {
      if (m_data[n] == BLOCKED || m_blockPeriod[n] != p) return;
      if (dist[n] != 0 && dist[n] <= d) return;
      dist[n] = d;
      work.push_back(n);
    };
    if (x > 0) visit(c - 1);
    if (x < W - 1) visit(c + 1);
    if (y > 0) visit(c - W);
    if (y < H - 1) visit(c + W);
    if (m_data[c] == DOWN && z > 0) visit(c - LEN);
    if (m_data[c] == UP && z + 1 < k_NUM_FLOORS) visit(c + LEN);
  }
}

void GameBoardShape::FillJunctionRuns() {
  // Carry the nearest junction along each run; a gap ends the run.
  auto carry = [this](std::vector<int32_t>& table, int32_t first, int32_t step, int32_t count) {
    int32_t carried = -1;
    for (int32_t k = 0, i = first; k < count; ++k, i += step) {
      if (m_data[i] == BLOCKED) {
        carried = -1;
        continue;
      }
      if (table[i] < 0) table[i] = carried;
      carried = table[i];
    }
  };
  for (int32_t z = 0; z < k_NUM_FLOORS; ++z) {
    for (int32_t y = 0; y < H; ++y) {
      const int32_t rowStart = z * LEN + y * W;
      carry(m_nextConnectionLeft, rowStart, 1, W);
      carry(m_nextConnectionRight, rowStart + W - 1, -1, W);
    }
    for (int32_t x = 0; x < W; ++x) {
      const int32_t columnStart = z * LEN + x;
      carry(m_nextConnectionDown, columnStart, W, H);
      carry(m_nextConnectionUp, columnStart + (H - 1) * W, -W, H);
    }
  }
}

void GameBoardShape::CopyRampLinks() {
  // A ramp tile steers like the tile it leads to.
  for (int32_t i = 0; i < k_FULL_BOARD_LEN; ++i) {
    int32_t other;
    if (m_data[i] == DOWN && i >= LEN) {
      other = i - LEN;
    } else if (m_data[i] == UP && i + LEN < k_FULL_BOARD_LEN) {
      other = i + LEN;
    } else {
      continue;
    }
    m_connections[i] = m_connections[other];
    m_nextConnectionUp[i] = m_nextConnectionUp[other];
    m_nextConnectionRight[i] = m_nextConnectionRight[other];
    m_nextConnectionDown[i] = m_nextConnectionDown[other];
    m_nextConnectionLeft[i] = m_nextConnectionLeft[other];
  }
}

void GameBoardShape::ComputeEdgeHeights() {
  for (int32_t z = 0; z < k_NUM_FLOORS; ++z) {
    // Each edge first takes the height of the cell right of it or above it.
    for (int32_t y = 0; y < H; ++y) {
      for (int32_t x = 0; x < W; ++x) {
        const uint32_t h = m_height[z * LEN + y * W + x];
        if (x > 0) m_vertHeight[GetEdgeIndex(x - 1, x, y, y, z)] = h;
        if (y > 0) m_vertHeight[GetEdgeIndex(x, x, y - 1, y, z)] = h;
      }
    }
    // Along straight corridors edges are smoothed between neighbours, and a tile that would sit
    // in a dip or on a peak between its two edges is moved onto them. Later cells read the
    // heights this pass has already changed.
    for (int32_t y = 0; y < H; ++y) {
      for (int32_t x = 0; x < W; ++x) {
        const int32_t i = z * LEN + y * W + x;
        const int32_t c = m_connections[i];
        int32_t n1, n2, e1, e2;
        if (c == (DIRMASK_RIGHT | DIRMASK_LEFT)) {
          n1 = i - 1;
          n2 = i + 1;
          e1 = GetEdgeIndex(x - 1, x, y, y, z);
          e2 = GetEdgeIndex(x, x + 1, y, y, z);
        } else if (c == (DIRMASK_UP | DIRMASK_DOWN)) {
          n1 = i - W;
          n2 = i + W;
          e1 = GetEdgeIndex(x, x, y - 1, y, z);
          e2 = GetEdgeIndex(x, x, y, y + 1, z);
        } else {
          continue;
        }
        const uint32_t h = m_height[i];
        const uint32_t h1 = m_connections[n1] == c ? MathUtils::SafeAverage(h, m_height[n1]) : m_height[n1];
        const uint32_t h2 = m_connections[n2] == c ? MathUtils::SafeAverage(h, m_height[n2]) : m_height[n2];
        m_vertHeight[e1] = h1;
        m_vertHeight[e2] = h2;
        if (h < h1 && h < h2) {
          m_height[i] = MathUtils::Min(h1, h2);
        } else if (h > h1 && h > h2) {
          m_height[i] = MathUtils::Max(h1, h2);
        }
      }
    }
  }
}

FixedPoint GameBoardShape::ComputeHeightGradient(std::span<const uint32_t> vertHeight,
                                                 std::span<const uint32_t> heights,
                                                 std::span<const int32_t> connections, Direction dir, int32_t x,
                                                 int32_t y, int32_t z) {
  const int32_t base = z * k_BOARD_LEN;
  const int32_t own = base + y * W + x;
  const int32_t conn = connections[own];
  if (conn != kStraightVertical && conn != kStraightHorizontal) return FixedPoint::ONE;

  // Edge heights behind and ahead along the axis of travel; a missing neighbour uses the tile itself.
  int32_t e, f;
  const bool horizontal = dir == Direction::RIGHT || dir == Direction::LEFT;
  if (horizontal) {
    const int32_t px = x > 0 && connections[own - 1] != 0 ? x - 1 : x;
    const int32_t nx = x < W - 1 && connections[own + 1] != 0 ? x + 1 : x;
    e = static_cast<int32_t>(px == x ? heights[own] : vertHeight[GetEdgeIndex(px, x, y, y, z)]);
    f = static_cast<int32_t>(nx == x ? heights[own] : vertHeight[GetEdgeIndex(x, nx, y, y, z)]);
  } else {
    const int32_t py = y > 0 && connections[own - W] != 0 ? y - 1 : y;
    const int32_t ny = y < H - 1 && connections[own + W] != 0 ? y + 1 : y;
    e = static_cast<int32_t>(py == y ? heights[own] : vertHeight[GetEdgeIndex(x, x, py, y, z)]);
    f = static_cast<int32_t>(ny == y ? heights[own] : vertHeight[GetEdgeIndex(x, x, y, ny, z)]);
  }
  int32_t r = f - e;
  if (dir == Direction::UP || dir == Direction::LEFT) r = -r;
  const int32_t run = horizontal ? 1 : 3;

  // The slope's angle below the vertical, folded back above 45 degrees, scaled to a speed factor.
  const FixedPoint slope = FixedPoint::Create(r * 2) / static_cast<uint32_t>(k_MAX_HEIGHT);
  FixedPoint a = FixedPoint::ATan2(slope, FixedPoint::Create(run)) - FixedPoint::HALF_PI;
  if (a > FixedPoint::QUARTER_PI) a = a - ((a - FixedPoint::QUARTER_PI) << 1);
  return ((FixedPoint(300) * a) / run + FixedPoint::ONE).Clamp(FixedPoint(26), FixedPoint::TWO);
}

void GameBoardShape::ComputeHeightGradients() {
  const size_t full = static_cast<size_t>(k_FULL_BOARD_LEN);
  m_heightGradient.assign(4 * full, FixedPoint::ONE);
  for (int32_t d = 0; d < 4; ++d) {
    for (int32_t i = 0; i < k_FULL_BOARD_LEN; ++i) {
      m_heightGradient[d * full + i] = ComputeHeightGradient(m_vertHeight, m_height, m_connections,
                                                             static_cast<Direction>(d), i % W, (i % LEN) / W, i / LEN);
    }
  }
}

const GameBoardShape& GameBoardShape::BoardTable::operator[](int32_t n) const {
  assert(n >= 0 && n < k_BOARD_COUNT && "k_BOARDS holds boards 0 ... 5");
  // Built together, in order, the first time any board is asked for.
  static const std::array<std::unique_ptr<GameBoardShape>, k_BOARD_COUNT> boards = [] {
    std::array<std::unique_ptr<GameBoardShape>, k_BOARD_COUNT> built;
    for (int32_t b = 0; b < k_BOARD_COUNT; ++b) {
      const std::vector<int32_t> symbols = BoardData::Symbols(b);
      const std::vector<double> heights = BoardData::Heights(b);
      built[b].reset(new GameBoardShape(symbols, heights));
    }
    return built;
  }();
  return *boards[n];
}

}  // namespace gf
