#include <vector>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "replay/MatchRecordFile.h"
#include "replay/MatchReplayer.h"
#include "replay/MatchSteps.h"

namespace gf {
namespace {

using SimInput = GameState::Input;

class RecordingTest : public test::MatchTest {
 protected:
  // Steps the driver with frames of `frameTime` until the match is over or `maxSteps` have run.
  void Run(GameFieldController* driver, double frameTime, int maxSteps = 100000) {
    Frames(1);
    driver->StartGame();
    while (!driver->IsOver() && driver->CurrentState()->m_gameTime < maxSteps) engine->Step(frameTime);
  }
  static std::vector<ReplayPlacing> Placings(const GameState& state) {
    std::vector<ReplayPlacing> out;
    for (auto e = state.GetResultsEnumerator(); e.MoveNext();) out.push_back({e.Current(), e.CurrentRank(), e.CurrentDeathFrame()});
    return out;
  }
};

// The whole match again from its record alone: same final state, same places.
TEST_F(RecordingTest, AnAutoplayedMatchReplaysHeadlessToTheSameEnd) {
  MatchSettings::Current().autoplay = true;
  MatchSettings::Current().debugBoardNumber.reset();
  MatchSettings::Current().debugStageThemaId.reset();
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Run(driver, 1.0 / 60.0);
  ASSERT_TRUE(driver->IsOver());
  const MatchRecord record = driver->Record();
  EXPECT_EQ(record.seed, driver->MatchSeed());
  EXPECT_EQ(record.board, driver->BoardNumber());
  EXPECT_EQ(record.theme, driver->StageNumber());
  ASSERT_EQ(record.PlayerCount(), 4);
  EXPECT_EQ(record.participants[1].name, driver->m_userInfos[1]->GetName());
  EXPECT_TRUE(record.localSearch);
  EXPECT_GT(record.checkpoints.size(), 1u);
  EXPECT_TRUE(record.inputs.empty()) << "the search plays the local player again: nothing to keep";
  const uint64_t finalHash = MatchSteps::StateHash(*driver->CurrentState());
  EXPECT_EQ(record.checkpoints.back().hash, finalHash);

  // Through the file, as a replay would be read back.
  const std::vector<uint8_t> bytes = MatchRecordFile::Encode(record);
  const MatchRecordFile::Decoded decoded = MatchRecordFile::Decode(bytes);
  ASSERT_TRUE(decoded.record) << decoded.error;
  int checked = 0;
  const ReplayOutcome outcome = ReplayMatch(*decoded.record, [&](const MatchRecord::Checkpoint& c, uint64_t found) {
    ++checked;
    EXPECT_EQ(found, c.hash) << "step " << c.step;
  });
  EXPECT_TRUE(outcome.matches) << "apart at step " << outcome.divergedStep;
  EXPECT_TRUE(outcome.over);
  EXPECT_EQ(checked, static_cast<int>(record.checkpoints.size()));
  EXPECT_EQ(outcome.steps, driver->CurrentState()->m_gameTime);
  EXPECT_EQ(outcome.finalHash, finalHash);
  EXPECT_EQ(outcome.placings, Placings(*driver->CurrentState()));
}

// The opponents' search draws from the shared stream; nothing the views do per drawn frame may
// draw from it too, or the same seed and inputs would give another match at another frame rate.
TEST_F(RecordingTest, TheFrameRateDoesNotChangeTheMatch) {
  MatchSettings::Current().autoplay = true;
  std::vector<MatchRecord> records;
  for (double frameTime : {1.0 / 60.0, 1.0 / 144.0, 1.0 / 23.0}) {
    MatchSettings::Current().nextMatchSeed = 4242;
    GameFieldController* driver = MakeDriver(test::k_EXP_12_PLAYERS_DIFFICULTY_4);
    Run(driver, frameTime, 900);
    records.push_back(driver->Record());
    records.back().playedAt = 0;
    Destroy(&driver->GetGameObject());
    Frames(1);
  }
  EXPECT_EQ(records[0].checkpoints[0].step, MatchRecord::k_CHECKPOINT_STEPS);
  // Frame times that do not divide a step may end a few steps later; the shared part agrees.
  for (size_t i = 1; i < records.size(); ++i)
    for (size_t k = 0; k + 1 < records[0].checkpoints.size(); ++k)
      EXPECT_EQ(records[i].checkpoints[k], records[0].checkpoints[k]) << "frame rate " << i << ", checkpoint " << k;

  // Played back through the driver at yet another frame rate: the record keeps no inputs of the
  // local player's, the search plays it again, to the same last step and state.
  EXPECT_TRUE(records[0].inputs.empty());
  MatchSettings::Current().playback = records[0];
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Run(driver, 1.0 / 37.0);
  EXPECT_EQ(driver->CurrentState()->m_gameTime, records[0].LastStep());
  EXPECT_EQ(driver->Record().checkpoints, records[0].checkpoints);
}

// A player's own inputs (keys here) are what the record keeps; a match left early replays to the
// step it was left at.
TEST_F(RecordingTest, ThePlayersInputsReplayAndAnEarlyEndStopsThere) {
  GameFieldController* driver = MakeDriver(test::k_EXP_12_PLAYERS_DIFFICULTY_4);
  Frames(1);
  driver->StartGame();
  const int keys[] = {Key::Space, Key::Left, Key::Up, Key::Space, Key::Right, Key::Down, Key::Space};
  for (int k = 0; k < 40; ++k) {
    Input::OnKey(keys[k % 7], true);
    Frames(1);
    Input::OnKey(keys[k % 7], false);
    Frames(9, 1.0 / 50.0);
  }
  const MatchRecord record = driver->Record();
  EXPECT_FALSE(record.localSearch);
  EXPECT_EQ(record.firstStartedStep, 2);
  ASSERT_GE(record.inputs.size(), 30u);
  EXPECT_EQ(record.LastStep(), driver->CurrentState()->m_gameTime);
  const ReplayOutcome outcome = ReplayMatch(record);
  EXPECT_TRUE(outcome.matches) << "apart at step " << outcome.divergedStep;
  EXPECT_FALSE(outcome.over);
  EXPECT_EQ(outcome.steps, record.LastStep());
  EXPECT_EQ(outcome.finalHash, MatchSteps::StateHash(*driver->CurrentState()));

  // Without those inputs the match goes apart, and the re-simulation says where.
  MatchRecord changed = record;
  changed.inputs.clear();
  const ReplayOutcome apart = ReplayMatch(changed);
  EXPECT_FALSE(apart.matches);
  EXPECT_GE(apart.divergedStep, record.inputs.front().step);
}

// A record played back through the driver, views and all, at another frame rate: the same match
// step for step, its own participants, the local player's inputs from the record (the keys
// pressed meanwhile are not read), and nothing of the profile touched or handed on.
TEST_F(RecordingTest, PlayingARecordBackRunsTheSameMatchWithoutTheProfile) {
  GameFieldController* driver = MakeDriver(test::k_EXP_12_PLAYERS_DIFFICULTY_4);
  Frames(1);
  driver->StartGame();
  const int keys[] = {Key::Space, Key::Left, Key::Up, Key::Right, Key::Down};
  for (int k = 0; k < 40; ++k) {
    Input::OnKey(keys[k % 5], true);
    Frames(1);
    Input::OnKey(keys[k % 5], false);
    Frames(7);
  }
  const MatchRecord played = driver->Record();
  Destroy(&driver->GetGameObject());
  Frames(1);

  int handedOn = 0;
  MatchSettings::Current().onMatchRecorded = [&](const MatchRecord&, int) { ++handedOn; };
  MatchSettings::Current().debugBoardNumber = (played.board + 1) % GameBoardShape::k_BOARD_COUNT;
  MatchSettings::Current().playback = played;
  driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  EXPECT_TRUE(driver->PlaysBack());
  EXPECT_FALSE(MatchSettings::Current().playback) << "used once";
  ASSERT_EQ(driver->PlayerNumber(), played.PlayerCount());
  EXPECT_EQ(driver->BoardNumber(), played.board);
  EXPECT_EQ(driver->m_userInfos[0]->GetName(), played.participants[0].name);
  EXPECT_NE(driver->m_userInfos[0], m_user.get());
  Frames(1);
  driver->StartGame();
  while (driver->CurrentState()->m_gameTime < played.LastStep()) {
    Input::OnKey(Key::Left, true);
    engine->Step(1.0 / 37.0);
    Input::OnKey(Key::Left, false);
    engine->Step(1.0 / 37.0);
  }
  MatchRecord again = driver->Record();
  ASSERT_GE(again.LastStep(), played.LastStep());
  while (again.checkpoints.size() > played.checkpoints.size()) again.checkpoints.pop_back();
  again.checkpoints.back() = {played.LastStep(), MatchSteps::StateHash(*driver->CurrentState())};
  if (driver->CurrentState()->m_gameTime == played.LastStep()) {
    EXPECT_EQ(again.checkpoints, played.checkpoints);
  } else {
    again.checkpoints.pop_back();
    EXPECT_EQ(again.checkpoints, std::vector(played.checkpoints.begin(), played.checkpoints.end() - 1));
  }
  EXPECT_EQ(std::vector(again.inputs.begin(), again.inputs.begin() + played.inputs.size()), played.inputs);
  Destroy(&driver->GetGameObject());
  Frames(1);
  EXPECT_EQ(handedOn, 0);
  EXPECT_EQ(m_user->ToString(), test::MakeUser(test::k_EXP_4_PLAYERS_DIFFICULTY_0)->ToString()) << "as made";
}

TEST_F(RecordingTest, TheMatchIsHandedOnOnceUnlessTheConsoleChangedIt) {
  std::vector<std::pair<MatchRecord, int>> kept;
  MatchSettings::Current().onMatchRecorded = [&](const MatchRecord& r, int place) { kept.emplace_back(r, place); };
  MatchSettings::Current().autoplay = true;
  GameFieldController* driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Run(driver, 1.0 / 60.0);
  MatchRecord played = driver->Record();
  int place = 0;
  for (auto e = driver->CurrentState()->GetResultsEnumerator(); e.MoveNext();)
    if (e.Current() == 0) place = e.CurrentRank();
  const int kills = driver->m_userInfos[0]->GetKillCountForBattle();
  Destroy(&driver->GetGameObject());
  Frames(1);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_GT(place, 0);
  EXPECT_EQ(kept[0].first.place, place) << "the result travels in the record, for the lists of kept matches";
  EXPECT_EQ(kept[0].first.kills, kills);
  played.place = place;
  played.kills = kills;
  EXPECT_EQ(kept[0].first, played);
  EXPECT_EQ(kept[0].second, place);

  // Left early: handed on as far as it went.
  driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Run(driver, 1.0 / 60.0, 30);
  Destroy(&driver->GetGameObject());
  Frames(1);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].first.LastStep(), 30);
  EXPECT_EQ(kept[1].second, 0);
  EXPECT_EQ(kept[1].first.place, 0) << "no place for a match left before it was settled";

  driver = MakeDriver(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  Run(driver, 1.0 / 60.0, 30);
  driver->DebugPopBoostItem();
  Destroy(&driver->GetGameObject());
  Frames(1);
  EXPECT_EQ(kept.size(), 2u);
}

}  // namespace
}  // namespace gf
