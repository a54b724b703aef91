#pragma once
// The rank table: total experience → rank, with endless over-ranks (Legend 2, 3, …) past the last row.
// Rows are plain values, copied wherever they go; the table is built once, on first use.
#include <cstdint>
#include <string>
#include <vector>

namespace gf {

struct RankData {
  int ID = 0;          // position in the whole order, 1 = Bronze 1; over-ranks continue after 31
  std::string Name;    // tier: "Bronze" … "Master", "Legend"
  int Rank = 0;        // step within the tier, 1 … 5; Legend counts on without limit
  int TotalExp = 0;    // total experience at which this rank begins
  int NextExp = 0;     // experience from here to the next rank
  bool IsOverRank = false;  // Legend 1 and everything after it
  int Difficulty = 0;  // opponent strength of a match at this rank, 0 … 5
  int PlayerNum = 0;   // participants of a match at this rank, the local player included, 4 … 12
  std::string Token;   // analytics event token; empty when the token file could not be read

  // Experience each over-rank step needs.
  static constexpr int k_overRankNeedExp = 2400;
  // Number of table rows (the last one is Legend 1).
  static constexpr int k_tableLength = 31;

  // The 31 table rows, Bronze 1 first.
  static const std::vector<RankData>& Table();
  // The rank for a total experience; negative experience gives Bronze 1. Wide, so that a gauge
  // running past the top of the saved int range still finds its rank.
  static RankData GetByTotalExp(int64_t totalExp);
  // The rank with this ID, for any id ≥ 1 (over-ranks included).
  static RankData GetById(int id);
  // The over-rank `overRank` (≥ 0) steps above Legend 1; 0 is Legend 1 itself.
  static RankData GetOverRank(int overRank);

  // Total experience at which the next rank begins (wide: past INT32_MAX for the topmost over-ranks).
  int64_t NextTotalExp() const { return int64_t{TotalExp} + NextExp; }
  // "[ID:1,Name:Bronze,Rank:1,TotalExp:0,NextExp:80]".
  std::string ToString() const;

  bool operator==(const RankData&) const = default;
};

// The analytics tokens, one per table row, from the shipped file "rank_tokens.txt".
namespace RankTokens {

constexpr const char* k_fileName = "rank_tokens.txt";

// Reads and checks a token file: 31 lines of 6 lowercase letters or digits, all distinct; blank lines
// and lines starting with '#' are skipped. Logs an error and returns an empty list when the file is
// missing or malformed.
std::vector<std::string> Load(const std::string& path);

}  // namespace RankTokens

}  // namespace gf
