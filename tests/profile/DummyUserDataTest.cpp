/*
 * Checks the generated opponents: the list their names come from, the ranges of skin, bullet and
 * rank, and the values set on them for a battle. Create() makes a batch of a given size and
 * CreateData() a single opponent, both drawing from the random source that ScopedRandomSource puts
 * in place. A seeded source gives repeatable samples, while TopOfRange forces the upper end of
 * each draw.
 */
#include "profile/DummyUserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/EngineRandom.h"

namespace gf {
namespace {

// The list is two sorted runs joined together, 439 male names followed by 494 female ones, so it
// is not sorted as a whole.
TEST(DummyUserDataTest, NameListShape) {
  const auto& names = DummyUserData::NameList();
  ASSERT_EQ(names.size(), 933u);
  const std::vector<std::string> male(names.begin(), names.begin() + 439);
  const std::vector<std::string> female(names.begin() + 439, names.end());
  EXPECT_TRUE(std::is_sorted(male.begin(), male.end()));
  EXPECT_TRUE(std::is_sorted(female.begin(), female.end()));
  EXPECT_EQ(std::vector<std::string>(male.begin(), male.begin() + 5),
            (std::vector<std::string>{"Aaron", "Abel", "Abraham", "Abram", "Adam"}));
  EXPECT_EQ(std::vector<std::string>(male.end() - 3, male.end()),
            (std::vector<std::string>{"Zachariah", "Zachary", "Zechariah"}));
  EXPECT_EQ(std::vector<std::string>(female.begin(), female.begin() + 3),
            (std::vector<std::string>{"Abbie", "Abigail", "Ada"}));
  EXPECT_EQ(std::vector<std::string>(female.end() - 3, female.end()),
            (std::vector<std::string>{"Yvonne", "Zara", "Zoe"}));

  std::set<std::string> shared;
  // set_intersection needs both inputs sorted, which the is_sorted checks above establish.
  std::set_intersection(male.begin(), male.end(), female.begin(), female.end(), std::inserter(shared, shared.end()));
  EXPECT_EQ(shared.size(), 29u);
  for (const char* both : {"Ashley", "Jordan", "Robin", "Sam"}) EXPECT_TRUE(shared.count(both)) << both;
  // 933 entries less the 29 shared names leave 904, so no name is repeated within its own half.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 904u);

  size_t longest = 0;
  for (const auto& name : names) {
    ASSERT_GE(name.size(), 3u) << name;
    ASSERT_LE(name.size(), 11u) << name;
    // isalpha is undefined for negative values, hence the cast before the call.
    ASSERT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        << name;
    longest = std::max(longest, name.size());
  }
  EXPECT_EQ(longest, std::string("Christopher").size());
}

TEST(DummyUserDataTest, CreatedOpponentsStayInTheirRanges) {
  // The fixed seed makes the coverage checks at the end repeatable.
  SeededRandomSource seeded(11);
  ScopedRandomSource scoped(seeded);
  EXPECT_TRUE(DummyUserData::Create(0).empty());
  std::set<int> skins, ranks;
  for (int round = 0; round < 50; ++round) {
    const auto opponents = DummyUserData::Create(11);
    ASSERT_EQ(opponents.size(), 11u);
    for (const auto& o : opponents) {
      ASSERT_GE(o->GetSkinIdForNextBattle(), 1);
      ASSERT_LE(o->GetSkinIdForNextBattle(), 15);
      ASSERT_EQ(o->GetBulletIdForNextBattle(), 1);
      ASSERT_GE(o->GetRankId(), 1);
      ASSERT_LE(o->GetRankId(), 50);
      ASSERT_EQ(o->GetKillCountForBattle(), 0);
      skins.insert(o->GetSkinIdForNextBattle());
      ranks.insert(o->GetRankId());
    }
  }
  // The 550 opponents average 11 per rank, so full coverage is likely but not certain. It depends
  // on the seed and the draw order, and changing either can make these two checks fail.
  EXPECT_EQ(skins.size(), 15u);
  EXPECT_EQ(ranks.size(), 50u);
  EXPECT_EQ(DummyUserData::CreateData(1)->GetBulletIdForNextBattle(), 1);
}

// Always draws the top of the range, to show the bounds and the draw order.
class TopOfRange : public IRandomSource {
 public:
  // The upper bound is exclusive, so a draw over 933 names gives index 932, which is "Zoe".
  int Range(int, int maxExclusive) override { return maxExclusive - 1; }
  float Value() override { return 1.0f; }
};

TEST(DummyUserDataTest, DrawsReachTheLastNameSkinAndRank) {
  TopOfRange top;
  ScopedRandomSource scoped(top);
  const auto opponent = DummyUserData::CreateData();
  EXPECT_EQ(opponent->GetName(), "Zoe");
  EXPECT_EQ(opponent->GetSkinIdForNextBattle(), 15);
  EXPECT_EQ(opponent->GetBulletIdForNextBattle(), 1);
  EXPECT_EQ(opponent->GetRankId(), 50);
}

TEST(DummyUserDataTest, RankLabelIsALookupOfTheId) {
  // Rank ID 42 is the twelfth Legend rank, as Legend starts at ID 31. Its experience is 21600 + 11
  // * 2400 = 48000.
  DummyUserData opponent("Ada", 3, 1, 42);
  EXPECT_EQ(opponent.GetRank().Name, "Legend");
  EXPECT_EQ(opponent.GetRank().Rank, 12);
  EXPECT_EQ(opponent.GetRank().TotalExp, 48000);
  opponent.SetKillCountForBattle(2);
  opponent.SetPlayerId(5);
  EXPECT_EQ(opponent.GetKillCountForBattle(), 2);
  EXPECT_EQ(opponent.GetPlayerId(), 5);
  EXPECT_EQ(opponent.GetLoseCountForBattle(), 0);
}

}  // namespace
}  // namespace gf
