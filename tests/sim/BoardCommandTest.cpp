// gridfire-sim board B, run as a program: the line format and that it prints the built shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolRun.h"
#include "sim/GameBoardShape.h"

namespace gf {
namespace {

using test::RunSim;
using test::RunResult;

// The integers of array `key` in a line, or nothing when the key is missing.
bool ReadArray(const std::string& line, const std::string& key, std::vector<long long>& values) {
  // The leading quote stops a key from matching the tail of a longer one, and the bracket puts the
  // first value right after the tag.
  const std::string tag = "\"" + key + "\":[";
  const size_t at = line.find(tag);
  if (at == std::string::npos) return false;
  values.clear();
  size_t pos = at + tag.size();
  // An empty array counts as found and leaves `values` empty, as for "poles" in states 1 to 3.
  if (line[pos] == ']') return true;
  while (true) {
    size_t used = 0;
    // `stoll` stops at the first character that is not part of the number and reports how many it
    // used: "12,7]" gives 12 and 2, which puts `pos` on the comma. The 24 characters hold any
    // 64-bit value with its sign and save copying the rest of a long line. Text with no number at
    // its start makes `stoll` throw.
    values.push_back(std::stoll(line.substr(pos, 24), &used));
    pos += used;
    if (line[pos] == ']') return true;
    // A line that ends inside the array lands here too, because reading a string at its size gives
    // a null character.
    if (line[pos] != ',') return false;
    ++pos;
  }
}

// Brings enum and integer arrays to the parsed type so that they compare directly; the explicit
// cast also accepts scoped enums.
template <typename V>
std::vector<long long> Widen(const V& v) {
  std::vector<long long> out;
  for (const auto& x : v) out.push_back(static_cast<long long>(x));
  return out;
}

}  // namespace

TEST(BoardCommand, PrintsFourLinesOfWholeArrays) {
  const RunResult r = RunSim("board 0");
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(r.out.find(' '), std::string::npos);
  const std::vector<std::string> lines = test::Lines(r.out);
  // Must stop the test on failure, because the loop below indexes four lines.
  ASSERT_EQ(lines.size(), 4u);

  const char* keys[] = {"data", "height", "vertHeight", "conn", "nextUp", "nextRight", "nextDown", "nextLeft",
                        "period", "distToSafety", "spawnPoints", "spawnDirections", "poles", "dynamite"};
  const GameBoardShape& full = GameBoardShape::k_BOARDS[0];
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    const std::string& line = lines[s];
    const std::string head = "{\"board\":0,\"state\":" + std::to_string(s) + ",\"floors\":2,\"data\":[";
    EXPECT_EQ(line.compare(0, head.size(), head), 0) << line.substr(0, 60);
    EXPECT_EQ(line.substr(line.size() - 2), "]}");
    // Keys appear once each, in order.
    size_t last = 0;
    for (const char* key : keys) {
      const size_t at = line.find(std::string("\"") + key + "\":[");
      ASSERT_NE(at, std::string::npos) << key;
      // Position 0 holds the opening brace, so the first key also lies above the starting value.
      EXPECT_GT(at, last) << key;
      last = at;
    }
    const GameBoardShape& shape = *full.m_shapeByBlockState[s];
    std::vector<long long> v;
    ASSERT_TRUE(ReadArray(line, "data", v));
    EXPECT_EQ(v, Widen(shape.m_data));
    // Two floors of 63 x 17 = 1071 cells.
    EXPECT_EQ(v.size(), 2142u);
    ASSERT_TRUE(ReadArray(line, "vertHeight", v));
    // Each floor has 17 rows of 62 horizontal edges and 16 rows of 63 vertical ones: 1054 + 1008 =
    // 2062.
    EXPECT_EQ(v.size(), 2 * 2062u);
    EXPECT_EQ(v, Widen(shape.m_vertHeight));
    ASSERT_TRUE(ReadArray(line, "nextLeft", v));
    EXPECT_EQ(v, Widen(shape.m_nextConnectionLeft));
    ASSERT_TRUE(ReadArray(line, "distToSafety", v));
    // Compared with the full board in every state, since the reduced shapes share its distances.
    EXPECT_EQ(v, Widen(full.m_distToSafety));
    ASSERT_TRUE(ReadArray(line, "spawnDirections", v));
    // Directions print as numbers with UP 0, RIGHT 1, DOWN 2 and LEFT 3, in the scan order of the
    // spawn points.
    EXPECT_EQ(v, (std::vector<long long>{2, 2, 2, 3, 2, 1, 3, 0, 1, 0, 0, 3}));
    ASSERT_TRUE(ReadArray(line, "poles", v));
    // Only the full board carries scenery; the reduced shapes print empty arrays.
    EXPECT_EQ(v.size(), s == 0 ? 1071u : 0u);
    ASSERT_TRUE(ReadArray(line, "dynamite", v));
    EXPECT_EQ(v.size(), s == 0 ? 1071u : 0u);
  }
}

TEST(BoardCommand, BadArgumentsExitWithStatusTwo) {
  for (const char* args : {"", "board", "board 6", "board -1", "board x", "board 1x", "board 0 1", "boards 0"}) {
    const RunResult r = RunSim(args);
    EXPECT_EQ(r.status, 2) << "'" << args << "'";
    EXPECT_TRUE(r.out.empty()) << "'" << args << "'";
  }
  // Together with the rejected "board 6" this fixes 5 as the last valid board.
  EXPECT_EQ(RunSim("board 5").status, 0);
}

}  // namespace gf
