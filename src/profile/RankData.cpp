/*
 * Turns a total experience or a rank ID into a full rank value. The constant rows are joined once
 * with the tokens from the shipped file to make a shared table, and every lookup answers with a
 * copy of a row or, past the last row, with a rank computed from it. A token file that fails any
 * check leaves all tokens empty, while the ranks themselves still work.
 */
#include "profile/RankData.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>

#include "core/DataFiles.h"
#include "core/Log.h"
#include "engine/platform/Platform.h"

namespace gf {
namespace {

struct Row {
  int id;
  const char* name;
  int rank;
  int totalExp;
  int nextExp;
  int difficulty;
  int playerNum;
};

// Each row begins where the one before it ends: Silver 1 starts at 640 and needs 240, so Silver 2
// starts at 880. IDs run from 1 without gaps, because lookups use id - 1 as the index, and the
// last row must stay Legend 1, the base of all over-ranks. Another row also needs a larger
// k_tableLength and one more line in the token file.
constexpr Row k_ROWS[RankData::k_tableLength] = {
    {1, "Bronze", 1, 0, 80, 0, 4},           {2, "Bronze", 2, 80, 80, 0, 5},
    {3, "Bronze", 3, 160, 160, 0, 6},        {4, "Bronze", 4, 320, 160, 0, 7},
    {5, "Bronze", 5, 480, 160, 0, 8},        {6, "Silver", 1, 640, 240, 1, 5},
    {7, "Silver", 2, 880, 240, 1, 6},        {8, "Silver", 3, 1120, 320, 1, 7},
    {9, "Silver", 4, 1440, 320, 1, 8},       {10, "Silver", 5, 1760, 400, 1, 9},
    {11, "Gold", 1, 2160, 400, 2, 6},        {12, "Gold", 2, 2560, 400, 2, 7},
    {13, "Gold", 3, 2960, 480, 2, 8},        {14, "Gold", 4, 3440, 480, 2, 9},
    {15, "Gold", 5, 3920, 640, 2, 10},       {16, "Diamond", 1, 4560, 640, 3, 7},
    {17, "Diamond", 2, 5200, 720, 3, 8},     {18, "Diamond", 3, 5920, 720, 3, 9},
    {19, "Diamond", 4, 6640, 720, 3, 10},    {20, "Diamond", 5, 7360, 960, 3, 11},
    {21, "Platinum", 1, 8320, 960, 4, 8},    {22, "Platinum", 2, 9280, 1040, 4, 9},
    {23, "Platinum", 3, 10320, 1040, 4, 10}, {24, "Platinum", 4, 11360, 1040, 4, 11},
    {25, "Platinum", 5, 12400, 1200, 4, 12}, {26, "Master", 1, 13600, 1280, 5, 8},
    {27, "Master", 2, 14880, 1360, 5, 9},    {28, "Master", 3, 16240, 1440, 5, 10},
    {29, "Master", 4, 17680, 1520, 5, 11},   {30, "Master", 5, 19200, 2400, 5, 12},
    {31, "Legend", 1, 21600, 2400, 5, 12},
};

// The result is filled in RankData's field order, where the over-rank flag stands between nextExp
// and difficulty, so a field moved in that struct must be moved here too.
RankData Make(int id, std::string name, int rank, int totalExp, int nextExp, int difficulty, int playerNum,
              std::string token, bool isOverRank = false) {
  return RankData{id, std::move(name), rank, totalExp, nextExp, isOverRank, difficulty, playerNum,
                  std::move(token)};
}

bool IsToken(const std::string& line) {
  if (line.size() != 6) return false;
  for (char c : line)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

const std::vector<RankData>& BuildTable() {
  static const std::vector<RankData> s_table = [] {
    // Load gives either exactly one token per row or none at all, so the empty check below is
    // enough to make the index valid.
    const std::vector<std::string> tokens = RankTokens::Load(ShippedDataPath(RankTokens::k_fileName));
    std::vector<RankData> table;
    for (int i = 0; i < RankData::k_tableLength; ++i) {
      const Row& r = k_ROWS[i];
      table.push_back(Make(r.id, r.name, r.rank, r.totalExp, r.nextExp, r.difficulty, r.playerNum,
                           tokens.empty() ? std::string() : tokens[static_cast<size_t>(i)],
                           r.id == RankData::k_tableLength));
    }
    return table;
  }();
  return s_table;
}

const RankData& MaxRank() { return BuildTable().back(); }

}  // namespace

namespace RankTokens {

std::vector<std::string> Load(const std::string& path) {
  // 31 short lines; anything much larger is not the token file.
  constexpr size_t k_maxBytes = 4096;
  const FileRead read = Platform::Current().ReadFile(path, k_maxBytes);
  if (!read.Ok()) {
    LogError("[RankData] Couldn't read the rank tokens at ", path, " (", read.error,
             ")? Rank-up events go out without tokens.");
    return {};
  }
  std::vector<std::string> tokens;
  std::istringstream lines(std::string(read.bytes.begin(), read.bytes.end()));
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    // Skipped lines count too, so the logged number matches what an editor shows.
    ++lineNumber;
    // A file with Windows line ends leaves '\r' on each line, which would make a 6-character token
    // 7 long and fail the check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!IsToken(line)) {
      LogError("[RankData] Malformed rank token on line ", lineNumber, " of ", path,
               "? Expected 6 lowercase letters or digits.");
      // One bad line drops the whole list. Tokens belong to rows by position, so skipping just
      // that line would shift every later token to the wrong rank.
      return {};
    }
    tokens.push_back(line);
  }
  if (tokens.size() != static_cast<size_t>(RankData::k_tableLength)) {
    LogError("[RankData] Wrong number of rank tokens in ", path, "? Expected ", RankData::k_tableLength,
             ", got ", tokens.size());
    return {};
  }
  // The set keeps one copy of equal tokens, so a smaller size means a repeat.
  if (std::set<std::string>(tokens.begin(), tokens.end()).size() != tokens.size()) {
    LogError("[RankData] Duplicate rank token in ", path, "? Every rank needs its own.");
    return {};
  }
  return tokens;
}

}  // namespace RankTokens

const std::vector<RankData>& RankData::Table() { return BuildTable(); }

RankData RankData::GetOverRank(int overRank) {
  // Starts from a copy of Legend 1, so name, difficulty, player count and token carry over. Step 2
  // gives ID 33, Rank 3 and TotalExp 21600 + 2 * 2400 = 26400.
  RankData rank = MaxRank();
  rank.ID = k_tableLength + overRank;
  rank.Rank = 1 + overRank;
  // Wide arithmetic: a hostile profile's experience would overflow int here.
  const int64_t needed = int64_t{MaxRank().TotalExp} + int64_t{overRank} * k_overRankNeedExp;
  rank.TotalExp = static_cast<int>(std::min<int64_t>(needed, std::numeric_limits<int>::max()));
  rank.NextExp = k_overRankNeedExp;
  rank.IsOverRank = true;
  return rank;
}

RankData RankData::GetByTotalExp(int64_t totalExp) {
  const auto& table = Table();
  const int64_t beyond = totalExp - table.back().TotalExp;
  // The highest step whose ID, k_tableLength plus the step, still fits an int.
  constexpr int64_t k_lastOverRank = int64_t{std::numeric_limits<int>::max()} - k_tableLength;
  // Steps are whole multiples of 2400 past Legend 1: 26500 is 4900 beyond, giving step 2. Exactly
  // 21600 is not beyond and is found by the loop below.
  if (beyond > 0) return GetOverRank(static_cast<int>(std::min(beyond / k_overRankNeedExp, k_lastOverRank)));
  // Going from the top down, the first row already reached is the right one: 700 passes over
  // Silver 2 (880) and stops at Silver 1 (640).
  for (auto row = table.rbegin(); row != table.rend(); ++row)
    if (row->TotalExp <= totalExp) return *row;
  return table.front();
}

RankData RankData::GetById(int id) {
  if (id > k_tableLength) return GetOverRank(id - k_tableLength);
  assert(id >= 1 && "RankData::GetById: rank IDs start at 1");
  // With asserts compiled out, an id below 1 gives the first row instead of an index before the
  // table.
  return Table()[static_cast<size_t>(std::max(id, 1) - 1)];
}

std::string RankData::ToString() const {
  std::ostringstream out;
  out << "[ID:" << ID << ",Name:" << Name << ",Rank:" << Rank << ",TotalExp:" << TotalExp
      << ",NextExp:" << NextExp << "]";
  return out.str();
}

}  // namespace gf
