#pragma once
// The six boards as stored in the program: one character per cell, decoded through a legend into
// the symbol bits GameBoardShape reads, plus each board's tile heights in floor units.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace gf::BoardData {

constexpr int32_t k_BOARD_COUNT = 6;
constexpr int32_t k_ROWS = 17;
constexpr int32_t k_COLUMNS = 63;
constexpr int32_t k_HEIGHT_FLOORS = 2;  // height tables cover floors 0 and 1

// Symbol value of one map character; -1 for a character outside the legend.
int32_t SymbolOf(char c);

// The 17 rows of board n (0 ... 5), row y = 0 first, 63 characters each.
std::span<const std::string_view, k_ROWS> Rows(int32_t n);

// 1071 symbols of board n, y = 0 first and x = 0 first within a row.
std::vector<int32_t> Symbols(int32_t n);

// 2 x 1071 tile heights of board n in floor units (1.0 is one floor), floor z at z * 1071 + cell.
std::vector<double> Heights(int32_t n);

}  // namespace gf::BoardData
