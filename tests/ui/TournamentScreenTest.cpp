// The tournament screen through the interface: the round chain, the time texts, the start and
// the result reported when the match is left, and a lock-out that ends while the screen is open.
#include <chrono>

#include <gtest/gtest.h>

#include "app/StateController.h"
#include "core/Clock.h"
#include "engine/ui/Button.h"
#include "match/GameFieldController.h"
#include "profile/UserData.h"
#include "ui/tournament/TournamentMatchWatch.h"
#include "MenuScreensFixture.h"

namespace gf::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Green marks a won round, yellow the one to play next and grey one still ahead; an arrow turns
// yellow once the round before it is won.
const Color k_GREY(0.5f, 0.5f, 0.5f, 1.0f);
const Color k_YELLOW(1.0f, 0.92156863f, 0.015686275f, 1.0f);
const Color k_GREEN(0.0f, 1.0f, 0.0f, 1.0f);

// Noon UTC, in a zone without offset: the lock-out of a loss ends twelve hours later.
UtcTime Noon() { return Clock::FromUtcCivil({2026, 5, 14, 12, 0, 0}); }

// Runs the menu against a clock that stands still, so the remaining times can be compared as exact
// texts.
class TournamentScreenTest : public MenuScreensTest {
 protected:
  void SetUp() override {
    MenuScreensTest::SetUp();
    clock = std::make_unique<FixedClock>(Noon());
    scoped = std::make_unique<ScopedClock>(*clock);
  }
  // The menu goes down while the fixed clock is still in place; only then is the scoped clock,
  // which was handed a reference to it, let go.
  void TearDown() override {
    MenuScreensTest::TearDown();
    scoped.reset();
  }
  // lastRound counts the rounds won, so 2 means that round 3 is next. lastEnd is nullopt for a run
  // in which nothing has been played yet. Call it before OpenScreen, so that the screen opens on
  // this state.
  void SetTournament(int lastRound, bool lost, std::optional<UtcTime> lastEnd) {
    TournamentData saved(lastRound, lost, lastEnd);
    UserDataManager::GetUserData().GetTournamentData().LoadFrom(saved);
  }
  void OpenScreen() {
    BuildMenu();
    ASSERT_TRUE(ui->Click("TournamentButton"));
    ui->Frames(2);
    ASSERT_TRUE(ui->IsShown("TournamentScreen"));
  }
  // The index counts from 0 while the node names count from 1: PanelColour(0) belongs to "Round1".
  Color PanelColour(int i) const { return tournament->m_roundPanel[static_cast<size_t>(i)]->m_color; }
  Color ArrowColour(int i) const { return tournament->m_arrow[static_cast<size_t>(i)]->m_color; }
  TournamentData& Tournament() { return UserDataManager::GetUserData().GetTournamentData(); }

  // As a member it is constructed before SetUp runs, so the zone already holds when the clock is
  // made.
  ScopedTimeZone zone{"UTC0"};
  // Declared before scoped and so destroyed after it, which keeps the reference held there valid.
  std::unique_ptr<FixedClock> clock;
  std::unique_ptr<ScopedClock> scoped;
};

TEST(TournamentTimeTextTest, ZeroOrLessIsNowAvailableElseHoursMinutesSeconds) {
  EXPECT_EQ(TournamentUIController::FormatRemaining(Ticks(0)), "now available");
  EXPECT_EQ(TournamentUIController::FormatRemaining(-seconds(5)), "now available");
  EXPECT_EQ(TournamentUIController::FormatRemaining(seconds(1)), "00:00:01");
  EXPECT_EQ(TournamentUIController::FormatRemaining(hours(11) + minutes(59) + seconds(59)), "11:59:59");
  // A part of a second is dropped, not rounded up: 29 minutes and 500 ms still read 00:29:00.
  EXPECT_EQ(TournamentUIController::FormatRemaining(minutes(29) + std::chrono::milliseconds(500)), "00:29:00");
}

TEST_F(TournamentScreenTest, RoundThreeOfFiveColoursTheChain) {
  // The last round ended one minute ago and 29 minutes are left below, so the window to play on is
  // 30 minutes from that end.
  SetTournament(2, false, Noon() - minutes(1));
  OpenScreen();
  for (int i = 0; i < 5; ++i) {
    const Color expected = i < 2 ? k_GREEN : i == 2 ? k_YELLOW : k_GREY;
    EXPECT_EQ(PanelColour(i), expected) << "round " << i + 1;
    EXPECT_EQ(ui->IsShown("Round" + std::to_string(i + 1) + "/WinMark"), i < 2) << "round " << i + 1;
  }
  // Five panels have four arrows between them. With two rounds won, arrows 1 and 2 are yellow, the
  // second one leading into round 3.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ArrowColour(i), i < 2 ? k_YELLOW : k_GREY) << "arrow " << i + 1;
  EXPECT_EQ(ui->TextOf("StartTimeText"), "00:29:00") << "the window left to play the next round";
  EXPECT_EQ(ui->TextOf("TournamentButton/TimeText"), "00:29:00");
  EXPECT_FALSE(ui->IsShown("TournamentButton/TimePrefix"));
  EXPECT_TRUE(ui->IsInteractable("TournamentStartButton"));
}

TEST_F(TournamentScreenTest, AFreshTournamentIsNowAvailable) {
  SetTournament(0, false, std::nullopt);
  OpenScreen();
  EXPECT_EQ(ui->TextOf("StartTimeText"), "now available");
  EXPECT_EQ(ui->TextOf("TournamentButton/TimeText"), "now available");
  EXPECT_EQ(PanelColour(0), k_YELLOW);
  EXPECT_EQ(PanelColour(1), k_GREY);
  EXPECT_FALSE(ui->IsShown("Round1/WinMark"));
  EXPECT_TRUE(ui->IsInteractable("TournamentStartButton"));
  ASSERT_TRUE(ui->Click("TournamentCloseButton"));
  ui->Frames(1);
  EXPECT_FALSE(ui->IsShown("TournamentScreen"));
}

TEST_F(TournamentScreenTest, AfterALossTheStartButtonReadsNextAndTheLockOut) {
  // Lost at 11:00, yet at noon twelve hours remain: the lock-out runs to midnight and is not a
  // fixed time from the loss.
  SetTournament(2, true, Noon() - hours(1));
  OpenScreen();
  EXPECT_EQ(ui->TextOf("StartTimeText"), "next : 12:00:00");
  EXPECT_TRUE(ui->IsShown("TournamentButton/TimePrefix"));
  EXPECT_EQ(ui->TextOf("TournamentButton/TimeText"), "12:00:00");
  EXPECT_FALSE(ui->IsInteractable("TournamentStartButton"));
  // Nothing here advances the fixed clock, so the second comes from the frames: 61 of them are
  // just over one second at 60 a second.
  ui->Frames(61);
  EXPECT_EQ(ui->TextOf("StartTimeText"), "next : 11:59:59") << "the countdown ticks each second";
}

TEST_F(TournamentScreenTest, TheStartButtonComesBackWhenTheLockOutEndsWithTheScreenOpen) {
  // Three seconds before midnight, with the loss at that same instant, so the lock-out is only
  // three seconds long.
  clock->Set(Clock::FromUtcCivil({2026, 5, 14, 23, 59, 57}));
  SetTournament(1, true, clock->UtcNow());
  OpenScreen();
  EXPECT_EQ(ui->TextOf("StartTimeText"), "next : 00:00:03");
  EXPECT_FALSE(ui->IsInteractable("TournamentStartButton"));
  // Both times have to pass the end: the clock goes one second beyond midnight, and the 245
  // frames, about 4.08 s, let the shown countdown run out too.
  clock->Advance(seconds(4));
  ui->Frames(60 * 4 + 5);
  EXPECT_TRUE(ui->IsInteractable("TournamentStartButton"));
  EXPECT_EQ(ui->TextOf("StartTimeText"), "now available");
  EXPECT_FALSE(ui->IsShown("TournamentButton/TimePrefix"));
  // Round 1 had been won before the loss and would be green if the old run went on.
  EXPECT_EQ(PanelColour(0), k_YELLOW) << "a new run from round 1";
}

// A match group whose field only holds results, so the test decides the places.
class ResultsOnlyField : public GameFieldController {
 protected:
  // Keeps only the registration, without which Current() could not find this field.
  void Awake() override { RegisterInstance(); }
  void Update() override {}
  void OnDestroy() override {}
};

// The parameter is the place the player finishes in.
class TournamentMatchTest : public TournamentScreenTest, public testing::WithParamInterface<int> {};

TEST_P(TournamentMatchTest, StartingPlaysARoundAndThePlaceDecidesWinOrLoss) {
  const int place = GetParam();
  StateController* states = GameObject::Create("StateController")->AddComponent<StateController>();
  states->m_gameplayObj = {MakeTemplate("Match", [](GameObject& root) { root.AddComponent<ResultsOnlyField>(); })};
  SetTournament(1, false, Noon() - minutes(5));
  OpenScreen();
  StateController::TransitionTo(State::MAIN_MENU);
  ui->Frames(1);
  ASSERT_TRUE(ui->Click("TournamentStartButton"));
  ui->Frames(2);
  ASSERT_EQ(states->GameState().Value(), State::GAMEPLAY) << "straight into the match";
  EXPECT_TRUE(Tournament().IsPlaying());
  GameFieldController* field = GameFieldController::Current();
  ASSERT_NE(field, nullptr);
  // The rival takes first place unless the player has it. It is also added first, so code that
  // read the first entry instead of the player's would see a win for places 2 and 7.
  field->ResultDatas.Add(ResultData(1, place == 1 ? 2 : 1, 0, "Rival", 1));
  field->ResultDatas.Add(ResultData(0, place, 0, "Player", 1));
  clock->Advance(minutes(3));
  StateController::TransitionTo(State::RESULTS);
  ui->Frames(2);
  EXPECT_FALSE(Tournament().IsPlaying());
  // A win moves the last round from 1 to 2; a loss leaves it at 1 and sets the flag instead.
  if (place == 1) {
    EXPECT_EQ(Tournament().LastRound(), 2);
    EXPECT_FALSE(Tournament().IsLosed());
  } else {
    EXPECT_EQ(Tournament().LastRound(), 1);
    EXPECT_TRUE(Tournament().IsLosed());
  }
  // A retry from the results screen is an ordinary match.
  StateController::TransitionTo(State::GAMEPLAY);
  ui->Frames(2);
  EXPECT_FALSE(Tournament().IsPlaying());
}

// Place 1 is the only win; 2 is the nearest loss and 7 one further down.
INSTANTIATE_TEST_SUITE_P(Places, TournamentMatchTest, testing::Values(1, 2, 7));

// In the game the menu, and the screen with it, is torn down as the match begins; the result is
// still reported, and the watch is gone once it has been.
TEST_F(TournamentScreenTest, TheResultIsReportedThoughTheScreenWentWithTheMenu) {
  StateController* states = GameObject::Create("StateController")->AddComponent<StateController>();
  states->m_gameplayObj = {MakeTemplate("Match", [](GameObject& root) { root.AddComponent<ResultsOnlyField>(); })};
  SetTournament(1, false, Noon() - minutes(5));
  OpenScreen();
  StateController::TransitionTo(State::MAIN_MENU);
  ui->Frames(1);
  ASSERT_TRUE(ui->Click("TournamentStartButton"));
  // Destroyed straight after the click, before another frame runs, so the screen cannot be what
  // reports the result later.
  Destroy(&menu->GetGameObject());
  ui->Frames(2);
  ASSERT_EQ(FindObjectOfType<TournamentUIController>(true), nullptr);
  EXPECT_TRUE(Tournament().IsPlaying());
  GameFieldController::Current()->ResultDatas.Add(ResultData(0, 1, 0, "Player", 1));
  StateController::TransitionTo(State::RESULTS);
  ui->Frames(2);
  EXPECT_FALSE(Tournament().IsPlaying());
  EXPECT_EQ(Tournament().LastRound(), 2);
  EXPECT_EQ(FindObjectOfType<TournamentMatchWatch>(true), nullptr) << "the watch ended with its match";
}

}  // namespace
}  // namespace gf::test
