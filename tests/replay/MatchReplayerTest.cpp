// Re-simulating records headless: the local inputs an autoplayed match's record kept before it
// stopped keeping the search's choices, and the size of a player's own 90 s match.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReplayTestUtil.h"
#include "replay/MatchRecordFile.h"
#include "replay/MatchReplayer.h"

namespace gf {
namespace {

using Input = GameState::Input;

MatchRecord CorpusAutoplay() {
  const char* source = std::getenv("GRIDFIRE_SOURCE_DIR");
  EXPECT_NE(source, nullptr);
  if (!source) return {};
  std::ifstream in(std::string(source) + "/tools/gridfire_save/replay_corpus/autoplay.gfr", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const MatchRecordFile::Decoded d = MatchRecordFile::Decode(bytes);
  return d.record ? *d.record : MatchRecord{};
}

// An autoplayed match written before kept the search's choices for the local player as events:
// they are played as they stand (without some, the match goes apart), and they are the choices
// the search makes again, which is why a record of today keeps none.
TEST(MatchReplayer, AnOlderAutoplayRecordWithInputsPlaysThemAsBefore) {
  const MatchRecord old = CorpusAutoplay();
  ASSERT_TRUE(old.localSearch);
  ASSERT_GT(old.inputs.size(), 100u);
  const ReplayOutcome asRecorded = ReplayMatch(old);
  EXPECT_TRUE(asRecorded.matches) << "apart at step " << asRecorded.divergedStep;
  EXPECT_TRUE(asRecorded.over);

  MatchRecord without = old;
  without.inputs.clear();
  const ReplayOutcome bySearch = ReplayMatch(without);
  EXPECT_TRUE(bySearch.matches) << "apart at step " << bySearch.divergedStep;
  EXPECT_EQ(bySearch.finalHash, asRecorded.finalHash);
  EXPECT_EQ(bySearch.placings, asRecorded.placings);

  // Events only up to step 100: from there the local player stands still as the record says,
  // where the search would have moved it.
  MatchRecord changed = old;
  std::erase_if(changed.inputs, [](const MatchRecord::InputEvent& e) { return e.step > 100; });
  const ReplayOutcome apart = ReplayMatch(changed);
  EXPECT_FALSE(apart.matches);
  EXPECT_GT(apart.divergedStep, 100);
}

// A player who swipes or taps every 0.38 s and stays in for the whole 90 s among twelve.
TEST(MatchReplayer, APlayersOwnNinetySecondMatchStaysUnderTwoKilobytes) {
  const MatchRecord record = test::RecordHeadless(5, 2, 12, 0, 100000);
  ASSERT_EQ(record.LastStep(), GameState::k_TIME_LIMIT);
  ASSERT_FALSE(record.localSearch);
  ASSERT_GE(record.inputs.size(), 225u) << "one input every 0.4 s of 90 s";
  EXPECT_GT(record.inputs.back().step, GameState::k_TIME_LIMIT - 30) << "in to the end";
  const std::vector<uint8_t> bytes = MatchRecordFile::Encode(record);
  EXPECT_LT(bytes.size(), 2048u) << record.inputs.size() << " inputs";
  const MatchRecordFile::Decoded d = MatchRecordFile::Decode(bytes);
  ASSERT_TRUE(d.record) << d.error;
  EXPECT_TRUE(ReplayMatch(*d.record).matches);
}

}  // namespace
}  // namespace gf
