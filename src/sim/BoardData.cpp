/*
 * Turns the text maps of six boards into flat arrays of cell codes and bridge heights. Symbols
 * walks the rows that Rows returns, top to bottom and left to right, and replaces each character
 * with its bit mask from SymbolOf, so cell (x, y) lands at index y * 63 + x. Heights does not read
 * the maps: it starts from zeros and writes each bridge at fixed columns, mostly through
 * SetBridge. A bridge moved in a map must therefore be moved in Heights too. The tables are
 * constant, so the functions can be called in any order.
 */
#include "sim/BoardData.h"

#include <cassert>
#include <initializer_list>
#include <iterator>

namespace gf::BoardData {
namespace {

// Legend: floors are bits 0-2, 8 a down ramp to the floor below, 16 an up ramp to the floor above,
// 32 a spawn point, 64 the cell a neighbouring spawn faces, bits 7-10 the fall period seed,
// 2048 a pole, 4096 dynamite.
struct LegendEntry {
  char symbol;
  int32_t value;
};
// Each value is the sum of its properties, which is why combinations need letters of their own:
// 'T' is 35 = 1 + 2 + 32, a spawn on a cell with both floors, and 'a' is 137 = 1 + 8 + 128, a ramp
// cell with fall seed 1. The seed sits in bits 7-10, so '1' adds 128, '2' adds 256 and 'N' adds
// 1024 (seed 8). 'X' has no floor bit at all. Values must stay non-negative, because SymbolOf uses
// -1 for an unknown character.
constexpr std::array<LegendEntry, 20> k_LEGEND = {{
    {'.', 0},    {'o', 1},    {'=', 2},    {'+', 3},    {'d', 9},    {'u', 18},   {'S', 33},
    {'T', 35},   {'>', 65},   {'1', 129},  {'a', 137},  {'b', 193},  {'2', 257},  {'c', 258},
    {'e', 265},  {'f', 321},  {'N', 1025}, {'n', 1057}, {'P', 2050}, {'X', 4096},
}};

// The position in a string is the column, so an inserted or dropped character shifts the rest of
// its row. In row 4 the bridge runs from the 'd' in column 17 to the 'd' in column 45, and the
// road in column 37 passes under it at the '+', which has both floor bits.
constexpr std::array<std::string_view, 17> k_BOARD_0_ROWS = {
    "SoooooooooooooooSoooooooooooooooooooooooooooooS1ooooooooooooo>S",  // 0
    ">.......o.......>.........o..........o........>.......o.......o",  // 1
    "o.......o.......o.........o.....X....o........o.......o....X..o",  // 2
    "o.......o.......o.........o..........o........o1ooooooo.......o",  // 3
    "o.......o.......odu====P==T==P====P==+==P===udo.......o.......o",  // 4
    "ooooooooooooooooo.........>..........o........o.......ooooooooo",  // 5
    "o.......X.......o.........o..........o........o.......o.......o",  // 6
    "2...............2.........o..........o........o.......o.......o",  // 7
    "S>ooooooooooooooo2ooooooooooooooooooooooooooooo1ooooooooooooo>S",  // 8
    "o.......o.......o.........o..........o........o...............o",  // 9
    "o.......o.......o.........o....X.....o........o...............o",  // 10
    "ooooooooo.......o.........o..........>........o1ooooooooooooooo",  // 11
    "o.......o.......oeu====P==+==P====P==T==P===udo.......o.......o",  // 12
    "o.......Noooooooo.........o..........o........o.......o.......o",  // 13
    "o.......o.......o.........o..........o........o....X..o.......o",  // 14
    "o.......o.......>.........o..........o........>.......o.......o",  // 15
    "S>ooooooooooooooS2ooooooooooooooooooooooooooooS1ooooooooooooo>S",  // 16
};
// The bridges of rows 4 and 12 span columns 17 to 45 exactly as on board 0, which lets both boards
// use one case in Heights. The 'f' in row 8 (321 = 1 + 64 + 256) is both the cell a spawn faces
// and one with fall seed 2.
constexpr std::array<std::string_view, 17> k_BOARD_1_ROWS = {
    "................S>ooooooooooooooooooooooooooo>S................",  // 0
    "................o.........o..........o........o................",  // 1
    "................o.........o..........o........o................",  // 2
    "................o.........o..........o........o................",  // 3
    "................odu====P==+==P====P==+==P===udo................",  // 4
    "................o.........o..........o........o................",  // 5
    "........X.......o.........o..........o........o.......X........",  // 6
    "................o.........o..........o........o................",  // 7
    "SoooooooooooooofSoooooooooooooooNoooooooooooooS1ooooooooooooo>S",  // 8
    ">.......o.......2.............................b.......o.......o",  // 9
    "ooooooooooooooooo.............................ooooooooooooooooo",  // 10
    "o.......o.......o...............X.............o...o...>.......o",  // 11
    "o.......S.......oau====P=====P====P=====P===udo...o...S.......o",  // 12
    "oooooooo>oooooooo.............................ooooooooo.......o",  // 13
    "o.......o.......o.............................o...o...o.......o",  // 14
    "o.......o.......>.............................o...o...o.......>",  // 15
    "S>ooooooooooooooS.............................S>ooooooooooooooS",  // 16
};
// No road runs under the bridges of rows 2 and 6, so they hold no '+' and their raised cells carry
// floor bit 2 alone.
constexpr std::array<std::string_view, 17> k_BOARD_2_ROWS = {
    "Sooooooooooooo>S...............................Sooooooooooooo>S",  // 0
    ">....o....o....o...............X...............>....o....o....o",  // 1
    "o....oooooo....odu=====P=====P====P=====P====ueo....oooooo....o",  // 2
    "o....o....o....o...............................o....o....o....o",  // 3
    "oooooo....oooooo...............................oooooo....Nooooo",  // 4
    "o....o....o....o...............................o....o....o....o",  // 5
    "o....oooooo....odu=====P=====P====P=====P====ueo....oooooo....o",  // 6
    "o....o....o....>...............................o....o....o....>",  // 7
    "S>oooooooooooooS1ooooooSoooooooooooooo>Soooooo1S>oooooooooooooS",  // 8
    "...............1.......>.......o.......o.......1...............",  // 9
    "...............o.......ooooooooooooooooo.......o...............",  // 10
    "...............o.......o.......o.......o.......o...............",  // 11
    "...............ooooooooooooooooooooooooooooooooo...............",  // 12
    "...............o.......o.......o.......o.......o...............",  // 13
    "........X......o.......ooooooooooooooooo.......o......X........",  // 14
    "...............o.......o.......o.......>.......o...............",  // 15
    "...............ooooooooS>ooooooooooooooSoooooooo...............",  // 16
};
// Rows 4 and 12 hold two short bridges each, in columns 1 to 13 and 49 to 61, with a road passing
// under the middle of each at columns 7 and 55.
constexpr std::array<std::string_view, 17> k_BOARD_3_ROWS = {
    "SoooooooooooobSoooooooooSoooooooooooooSoooooooo2S>ooooooooooooS",  // 0
    ">......o......o.........>......o......>.........o......o......>",  // 1
    "o......oooooo1o......X..o......o......o.........oooooooo......o",  // 2
    "o......o......o.........ooooooooooooooo.........o......o......o",  // 3
    "odu==P=+=P==uao.........o......o......o.........odu==P=+=P==udo",  // 4
    "o......o......o.........o......o......o.........o......o......o",  // 5
    "o......o......ooooooooooooooooooooooooooooooooo2o......o......o",  // 6
    "o......o......o.........o......o......o.........o......o......o",  // 7
    "oooooooo...X..o.........o......o......o.........o......Nooooooo",  // 8
    "o......o......o.........o......o......o.........o......o......o",  // 9
    "o......o......ooooooooooooooooooooooooooooooooo2o......o......o",  // 10
    "o......o......o.........o......o......o.........o......o......o",  // 11
    "odu==P=+=P==uao.........o......o......o....X....odu==P=+=P==udo",  // 12
    "o......o......o.........ooooooooooooooo.........o......o......o",  // 13
    "o......o......o.........o......o......o.........o......o......o",  // 14
    "o......o......>.........>......o......>.........>......o......o",  // 15
    "S>ooooooooooo1SoooooooooSoooooooooooooSoooooooo2Soooooooooooo>S",  // 16
};
// The single bridge lies in row 8, columns 19 to 43, and crosses roads at columns 27 and 35.
constexpr std::array<std::string_view, 17> k_BOARD_4_ROWS = {
    "Soooooooooooooooo>S2ooooooooooooooooooooooooS1ooooooooooooooo>S",  // 0
    ">........o........o........o.......o........>........o........o",  // 1
    "o........o........o........o.......o........o........o........o",  // 2
    "o........o........o........o.......o........o....X...o........o",  // 3
    "oooooooooo........o2oooooooo.......oooooooooo........oooooooooo",  // 4
    "o........o........o........o.......>........o........o........o",  // 5
    "o........oooooooooo........o.......S........o1oooooooo........o",  // 6
    "o........o........o........o....X..o........o........o........o",  // 7
    "ooooS>oooN........oeu===P==+===P===+==P===udo........oooo>Soooo",  // 8
    "o........o........o........o.......o........o........o........o",  // 9
    "o........oooooooooo........S.......o........o1oooooooo........o",  // 10
    "o........o........o........>.......o........o........o........o",  // 11
    "oooooooooo........o2oooooooo.......oooooooooo........oooooooooo",  // 12
    "o........o........o........o.......o........o....X...o........o",  // 13
    "o........o........o........o.......o........o........o........o",  // 14
    "o........o........>........o.......o........o........o........>",  // 15
    "S>ooooooooooooooooS2ooooooooooooooooooooooooSbooooooooooooooooS",  // 16
};
// The bridges of rows 6 and 10 are joined on the upper floor by columns 20 and 42 in rows 7 to 9.
// The 'c' there is 258 = 2 + 256, an upper cell with fall seed 2 and no lower floor.
constexpr std::array<std::string_view, 17> k_BOARD_5_ROWS = {
    ".....X......Soooooooooodu====P===P====udooooooooo>S......X.....",  // 0
    "............>.........o.................o.........o............",  // 1
    "Soooooooooo1o.........oooooooo>nooooooooo.........o1ooooooooo>S",  // 2
    ">...........o.........o........2........o.........o...........o",  // 3
    "o...........ooooooooo>S........o........S>ooooooooo...........o",  // 4
    "o...........o.........2....X...o........2.........o...........o",  // 5
    "ooooooooooo1odu=====P=+====P===+===P====+=P=====udo1ooooooooooo",  // 6
    "o...........2.......c.o........o........o.c.......2...........o",  // 7
    "o...........o.......=.o........o........o.=.......o...........o",  // 8
    "o...........o.......=.o........o........o.=.......o...........o",  // 9
    "o...........odu=====P=+====P===+===P====+=P=====udo...........>",  // 10
    "S>ooooooooo1o.........o........o........o.........o1ooooooooooS",  // 11
    "............o.........ooooooooooooooooooo.........o............",  // 12
    "............o.........o........o....X...o.........>............",  // 13
    "............S>ooooooooo........o........ooooooooooS............",  // 14
    "......................o........o........o......................",  // 15
    "......................oooooooooS>oooooooo......................",  // 16
};

// The position in this list is the board number that Rows takes, so reordering it would pair maps
// with the wrong case in Heights.
constexpr std::array<const std::array<std::string_view, k_ROWS>*, k_BOARD_COUNT> k_ALL_ROWS = {
    &k_BOARD_0_ROWS, &k_BOARD_1_ROWS, &k_BOARD_2_ROWS, &k_BOARD_3_ROWS, &k_BOARD_4_ROWS, &k_BOARD_5_ROWS,
};

constexpr int32_t k_LEN = k_ROWS * k_COLUMNS;

// Floor-1 heights of one bridge run from x0 rightwards: the rise, the plateau, the rise mirrored.
void SetBridge(std::vector<double>& heights, int32_t y, int32_t x0, std::initializer_list<double> rise,
               int32_t plateauLen, double plateau) {
  // Heights are stored floor after floor, so skipping one block of k_LEN = 17 * 63 = 1071 cells
  // reaches floor 1. For row 4 and x0 = 17 the first write goes to 1071 + 4 * 63 + 17 = 1340.
  double* row = heights.data() + k_LEN + y * k_COLUMNS;
  int32_t x = x0;
  for (double h : rise) row[x++] = h;
  for (int32_t i = 0; i < plateauLen; ++i) row[x++] = plateau;
  // The run covers twice the rise plus the plateau, and nothing here checks that it ends inside
  // the row; a run that is too long would spill into the next one.
  for (auto it = std::rbegin(rise); it != std::rend(rise); ++it) row[x++] = *it;
}

}  // namespace

int32_t SymbolOf(char c) {
  for (const LegendEntry& e : k_LEGEND) {
    if (e.symbol == c) return e.value;
  }
  // Zero cannot signal failure, because it is the valid code of the empty cell '.'.
  return -1;
}

// The span points into the static tables, so it stays valid for the whole run and copies nothing.
std::span<const std::string_view, k_ROWS> Rows(int32_t n) {
  // The assert vanishes in builds with NDEBUG, where the index below is unchecked; callers must
  // keep n within 0 to 5.
  assert(n >= 0 && n < k_BOARD_COUNT && "board index must be 0 ... 5");
  return std::span<const std::string_view, k_ROWS>(*k_ALL_ROWS[n]);
}

std::vector<int32_t> Symbols(int32_t n) {
  std::vector<int32_t> symbols;
  symbols.reserve(k_LEN);
  for (std::string_view row : Rows(n)) {
    // A short or long row would move every cell after it, since the flat index counts on 63 cells
    // per row.
    assert(row.size() == static_cast<size_t>(k_COLUMNS) && "every board row has 63 cells");
    for (char c : row) {
      int32_t s = SymbolOf(c);
      assert(s >= 0 && "board map holds a character outside the legend");
      // With asserts off, an unknown character becomes an empty cell instead of being skipped,
      // which keeps the later cells at their right index.
      symbols.push_back(s < 0 ? 0 : s);
    }
  }
  return symbols;
}

std::vector<double> Heights(int32_t n) {
  // Everything not written below stays at height 0, including all of the ground floor.
  std::vector<double> h(static_cast<size_t>(k_HEIGHT_FLOORS * k_LEN), 0.0);
  switch (n) {
    case 0:
    case 1:  // boards 0 and 1 share their bridges
      // A rise of 6, a plateau of 17 and a fall of 6 make 29 cells, columns 17 to 45. The two
      // leading zeros cover the 'd' and 'u' cells; climbing starts at column 19 with 0.2, and the
      // plateau fills 23 to 39.
      for (int32_t y : {4, 12}) SetBridge(h, y, 17, {0, 0, 0.2, 0.4, 0.6, 0.8}, 17, 1.0);
      break;
    case 2:
      SetBridge(h, 2, 16, {0, 0, 0.2, 0.4, 0.6, 0.8}, 19, 1.0);
      // This bridge spans the same 31 cells as the one in row 2 (12 + 19 = 22 + 9) but climbs in
      // steps of 0.1, so its plateau shrinks to columns 27 to 35.
      SetBridge(h, 6, 16, {0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, 9, 1.0);
      break;
    case 3:
      for (int32_t y : {4, 12}) {
        // Each bridge takes 4 + 5 + 4 = 13 cells. The starts 1 and 49 are the columns of the left
        // 'd' cells in the map.
        for (int32_t x0 : {1, 49}) SetBridge(h, y, x0, {0, 0, 0.33, 0.66}, 5, 1.0);
      }
      break;
    case 4:
      SetBridge(h, 8, 19, {0, 0, 0.2, 0.4, 0.6, 0.8}, 13, 1.0);
      break;
    case 5:
      // This bridge peaks at 0.8, not 1.0: columns 25 to 27 climb to 0.6 and columns 28 to 34 stay
      // level.
      SetBridge(h, 0, 23, {0, 0, 0.2, 0.4, 0.6}, 7, 0.8);
      for (int32_t y : {6, 10}) SetBridge(h, y, 13, {0, 0, 0.2, 0.4, 0.6, 0.8}, 25, 1.0);
      // the two raised crossings between the bridges
      for (int32_t y = 7; y <= 9; ++y) {
        // Columns 20 and 42 meet both bridges on their plateaus, which span columns 19 to 43, so
        // height 1.0 continues without a step.
        for (int32_t x : {20, 42}) h[k_LEN + y * k_COLUMNS + x] = 1.0;
      }
      break;
    default:
      // With asserts off, an unknown board yields the all-zero array.
      assert(false && "board index must be 0 ... 5");
  }
  return h;
}

}  // namespace gf::BoardData
