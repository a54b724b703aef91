/*
 * Checks how total experience maps to ranks, how rank tokens are read from a text file, and which
 * missions a profile has accomplished. A rank covers the experience from TotalExp up to, but not
 * including, NextTotalExp(); the table has 31 rows, and later ids continue from its last row in
 * steps of 2400. A bad token file yields an empty list, so those tests tell the refusals apart by
 * the captured log messages. The mission test on accomplishment builds its user from a rank's
 * TotalExp and so rests on the same lookups.
 */
#include "profile/RankData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "core/DataFiles.h"
#include "core/Log.h"
#include "profile/MissionData.h"
#include "profile/UserData.h"
#include "ProfileTestUtil.h"

namespace gf {
namespace {

struct ExpCase {
  int totalExp;
  int id;
  const char* name;
  int rank;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExpCase.
void PrintTo(const ExpCase& c, std::ostream* out) { *out << c.totalExp << " exp: " << c.name << " " << c.rank; }

class RankByExpTest : public ::testing::TestWithParam<ExpCase> {};

TEST_P(RankByExpTest, GivesTheRankWhoseRangeHoldsTheExperience) {
  const ExpCase& c = GetParam();
  const RankData rank = RankData::GetByTotalExp(c.totalExp);
  EXPECT_EQ(rank.ID, c.id);
  EXPECT_EQ(rank.Name, c.name);
  EXPECT_EQ(rank.Rank, c.rank);
  // Legend 1, the last row of the table, already counts as over rank, so the flag starts at id 31,
  // not 32.
  EXPECT_EQ(rank.IsOverRank, c.id >= 31);
}

// Values on both sides of a boundary: 79 is still Bronze 1, 80 is Bronze 2. Negative experience
// falls to the first rank. Legend 20 starts at 21600 + 19 * 2400 = 67200.
INSTANTIATE_TEST_SUITE_P(Boundaries, RankByExpTest,
                         ::testing::Values(ExpCase{-5, 1, "Bronze", 1}, ExpCase{0, 1, "Bronze", 1},
                                           ExpCase{79, 1, "Bronze", 1}, ExpCase{80, 2, "Bronze", 2},
                                           ExpCase{639, 5, "Bronze", 5}, ExpCase{640, 6, "Silver", 1},
                                           ExpCase{13600, 26, "Master", 1}, ExpCase{21599, 30, "Master", 5},
                                           ExpCase{21600, 31, "Legend", 1}, ExpCase{23999, 31, "Legend", 1},
                                           ExpCase{24000, 32, "Legend", 2}, ExpCase{67200, 50, "Legend", 20}));

TEST(RankDataTest, OverRanksContinueEvery2400WithLegendOnesSettings) {
  const RankData legend2 = RankData::GetByTotalExp(24000);
  EXPECT_EQ(legend2.TotalExp, 24000);
  EXPECT_EQ(legend2.NextExp, 2400);
  EXPECT_EQ(legend2.Difficulty, 5);
  EXPECT_EQ(legend2.PlayerNum, 12);
  EXPECT_EQ(legend2.Token, RankData::Table().back().Token);

  EXPECT_EQ(RankData::GetOverRank(0), RankData::Table().back());
  EXPECT_EQ(RankData::GetById(31), RankData::Table().back());
  // Id 40 lies nine steps past id 31: 21600 + 9 * 2400 = 43200, with rank 40 - 30 = 10.
  EXPECT_EQ(RankData::GetById(40).TotalExp, 43200);
  EXPECT_EQ(RankData::GetById(40).Rank, 10);
  EXPECT_EQ(RankData::GetById(50).TotalExp, 67200);
}

// Running to 60 covers the table rows, the ids continued after 31 and the seam between them. The
// last point of a range must still give its rank, and one more point the next id.
TEST(RankDataTest, IdAndExperienceLookupsRoundTripFrom1To60) {
  for (int id = 1; id <= 60; ++id) {
    const RankData rank = RankData::GetById(id);
    ASSERT_EQ(rank.ID, id);
    EXPECT_EQ(RankData::GetByTotalExp(rank.TotalExp), rank) << id;
    EXPECT_EQ(RankData::GetByTotalExp(rank.NextTotalExp() - 1), rank) << id;
    EXPECT_EQ(RankData::GetByTotalExp(rank.NextTotalExp()).ID, id + 1) << id;
  }
}

TEST(RankDataTest, TableKeepsItsInvariants) {
  const auto& table = RankData::Table();
  ASSERT_EQ(table.size(), 31u);
  const char* tiers[] = {"Bronze", "Silver", "Gold", "Diamond", "Platinum", "Master"};
  for (size_t i = 0; i < table.size(); ++i) {
    const RankData& row = table[i];
    EXPECT_EQ(row.ID, static_cast<int>(i) + 1);
    if (i > 0) {
      EXPECT_EQ(row.TotalExp, table[i - 1].NextTotalExp()) << row.ToString();
    }
    // The Legend row at index 30 is left out, as 30 / 5 = 6 would read past the six names. Index
    // 12 gives 12 / 5 = 2: Gold, difficulty 2.
    if (i < 30) {
      EXPECT_EQ(row.Name, tiers[i / 5]);
      EXPECT_EQ(row.Difficulty, static_cast<int>(i / 5));
      EXPECT_FALSE(row.IsOverRank);
    }
  }
  EXPECT_EQ(table[25].PlayerNum, 8);  // Master 1 drops back to 8 participants
  EXPECT_EQ(table[24].PlayerNum, 12);
  EXPECT_EQ(table[0].ToString(), "[ID:1,Name:Bronze,Rank:1,TotalExp:0,NextExp:80]");
}

TEST(RankTokensTest, ShippedFileGivesEveryRowItsOwnToken) {
  std::set<std::string> tokens;
  for (const auto& row : RankData::Table()) {
    ASSERT_EQ(row.Token.size(), 6u) << row.ToString();
    tokens.insert(row.Token);
  }
  EXPECT_EQ(tokens.size(), 31u);
}

class RankTokenFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    std::ofstream(m_path, std::ios::binary) << content;
    return m_path;
  }
  void TearDown() override { std::filesystem::remove(m_path); }

  std::string m_path = (std::filesystem::temp_directory_path() /
                        ("gridfire_tokens_" + std::to_string(::getpid()) + ".txt"))
                           .string();
};

// Builds `count` lines of six-character tokens. A `first` line must bring its own newline and
// takes the place of tok000, so the total stays at `count`.
std::string Lines(int count, const std::string& first = "") {
  std::string text = first;
  for (int i = static_cast<int>(!first.empty()); i < count; ++i) {
    char token[16];
    std::snprintf(token, sizeof token, "tok%03d", i);
    text += std::string(token) + "\n";
  }
  return text;
}

TEST_F(RankTokenFileTest, ValidFileWithCommentsAndCrLf) {
  LogCapture log;
  // 30 + 1 tokens make the required 31, so the comment and the blank line must not count, nor the
  // carriage return become a seventh character of last01.
  std::string text = "# comment\n\n" + Lines(30) + "last01\r\n";
  EXPECT_EQ(RankTokens::Load(Write(text)).size(), 31u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RankTokenFileTest, MissingOrMalformedFileLogsAndGivesNoTokens) {
  // The last three cases have exactly 31 lines, so the count is right and only the malformed or
  // repeated token can cause the refusal.
  const struct {
    const char* what;
    std::string content;
    const char* message;
  } cases[] = {
      {"30 tokens", Lines(30), "Wrong number of rank tokens"},
      {"32 tokens", Lines(32), "Wrong number of rank tokens"},
      {"upper case", Lines(31, "ABCDEF\n"), "Malformed rank token on line 1"},
      {"too long", Lines(31, "abcdefg\n"), "Malformed rank token"},
      {"duplicate", Lines(30) + "tok000\n", "Duplicate rank token"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_TRUE(RankTokens::Load(Write(c.content)).empty()) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.what;
  }
  LogCapture log;
  EXPECT_TRUE(RankTokens::Load(m_path + ".missing").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't read the rank tokens"));
}

// A token file replaced by a FIFO (which would hang a blocking read), a link or something huge is
// refused unread, with the reason in the message.
TEST_F(RankTokenFileTest, ASpecialOrHugeFileIsRefusedUnreadWithItsReason) {
  // The link leads to a valid token file, so being a link is the only reason to refuse it.
  const std::string link = m_path + ".link";
  ASSERT_EQ(::symlink(Write(Lines(31)).c_str(), link.c_str()), 0);
  const std::string fifo = m_path + ".fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = m_path + ".huge";
  // 31 valid tokens and then a comment of 8192 characters: the size alone is wrong.
  std::ofstream(huge) << Lines(31) << std::string(8192, '#');
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {link, "is a symbolic link"},
      {fifo, "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {huge, "is too large"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_TRUE(RankTokens::Load(c.path).empty()) << c.path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't read the rank tokens")) << c.path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.path;
  }
  // TearDown removes just m_path, so the extra files go here; removing the link doesn't touch its
  // target.
  for (const std::string& path : {link, fifo, huge}) std::filesystem::remove(path);
}

TEST(MissionDataTest, TableLookupsAndDescriptions) {
  EXPECT_EQ(MissionData::MissionTable().size(), 14u);
  EXPECT_EQ(MissionData::GetBySkinId(1), nullptr);
  EXPECT_EQ(MissionData::GetBySkinId(16), nullptr);
  // Skin 14 asks for rank id 40, Legend 10. Mission ids start at 0 and the skins with missions at
  // 2, hence 14 - 2 = 12.
  const auto* legend10 = dynamic_cast<const RankMissionData*>(MissionData::GetBySkinId(14));
  ASSERT_NE(legend10, nullptr);
  EXPECT_EQ(legend10->GetRankNeedId(), 40);
  EXPECT_EQ(legend10->id(), 12);
  EXPECT_EQ(MissionData::GetBySkinId(2)->Description(), "Achieve bronze rank 3");
  EXPECT_EQ(MissionData::GetBySkinId(3)->Description(), "Achieve silver rank 1");
  EXPECT_EQ(MissionData::GetBySkinId(15)->Description(), "Achieve legend rank 20");
  int previous = -1;
  for (const auto& mission : MissionData::MissionTable()) {
    EXPECT_EQ(mission->id(), previous + 1);
    previous = mission->id();
  }
}

TEST(MissionDataTest, GoldThreeHasAccomplishedSkinsTwoToSix) {
  // Id 13 is Gold 3: (13 - 1) / 5 = 2 full tiers lie before it, and 12 % 5 + 1 = 3.
  auto user = test::MakeUser(RankData::GetById(13).TotalExp);
  ASSERT_EQ(user->Rank.Value().ID, 13);
  for (int skin = 2; skin <= 15; ++skin)
    EXPECT_EQ(MissionData::GetBySkinId(skin)->IsAccomplished(*user), skin <= 6) << skin;
  // Progress pairs the user's rank id with the id needed; 16 is Diamond 1.
  EXPECT_EQ(MissionData::GetBySkinId(7)->Progress(*user), (std::pair<int, int>{13, 16}));
}

}  // namespace
}  // namespace gf
