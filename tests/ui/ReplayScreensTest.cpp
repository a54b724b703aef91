// The kept matches and the daily match as a player reaches them in the main menu: the record
// screen's replay list (its rows, a damaged file, a tap that watches one) and the daily entry
// (the day's best, a new day, the day's match started), on the menu and the common popups with a
// fresh data folder, a pinned clock and a match group that notes what it was asked to play.
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "assets/MatchModels.h"
#include "core/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScreenFade.h"
#include "engine/ui/testing/UiDriver.h"
#include "match/MatchSettings.h"
#include "sim/SimulationVersion.h"
#include "replay/MatchRecordFile.h"
#include "storage/ReplayShelf.h"
#include "ui/MainMenuLayout.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/ReplayListPopup.h"
#include "StorageTestUtil.h"

namespace gf {
namespace {

constexpr int64_t k_NOON = 1798718400;  // 2026-12-31 12:00 UTC
// A day is counted in whole 86400-second days since the epoch, as the midnight test's (k_TODAY +
// 1) * 86400 relies on. For this noon that gives 1798718400 / 86400 = 20818.5, so day 20818.
const int64_t k_TODAY = UtcDayOf(k_NOON);

// What the match group found asked of it when it was built.
struct MatchAsked {
  std::optional<MatchRecord> playback;
  std::optional<DailyMatch> daily;
};
MatchAsked s_asked;
int s_matches = 0;

// Notes the request before clearing it. The copy into s_asked has to come first, since the resets
// empty the same optionals. Clearing them keeps one match's request from being found by the next,
// and s_matches tells a match that was built from one that was not.
class MatchProbe : public Component {
 protected:
  void Awake() override {
    MatchSettings& settings = MatchSettings::Current();
    s_asked = {settings.playback, settings.nextDaily};
    settings.playback.reset();
    settings.nextDaily.reset();
    ++s_matches;
  }
};

// Builds a small record whose seed and one checkpoint value come from the time, so records with
// different times differ in content too. The board is zero-based (5 reads "Board 6"), place 0
// reads as "–", and a dailyDay of 0 marks a match that is not a daily one.
MatchRecord Kept(int64_t at, int board, int theme, int place, int kills, int64_t dailyDay = 0) {
  MatchRecord r;
  r.simulationVersion = k_SIMULATION_VERSION;
  r.seed = static_cast<int32_t>(at);
  r.board = board;
  r.theme = theme;
  r.participants = {{"Me", 1, 1, 1}, {"A", 2, 2, 2}, {"B", 3, 3, 3}, {"C", 4, 4, 4}};
  r.inputs = {{5, GameState::Input::LEFT}};
  r.checkpoints = {{300, static_cast<uint64_t>(at)}};
  r.playedAt = at;
  r.place = place;
  r.kills = kills;
  r.dailyDay = dailyDay;
  return r;
}

// The order of the members matters: the data folder, time zone and clock are declared before the
// clock scope and the engine, so they are destroyed after them. Tests put their files on the shelf
// first and then call Boot, so the menu starts with them in place.
class ReplayScreensTest : public ::testing::Test {
 protected:
  // The two notes are globals and would carry over from the previous test in the same process.
  void SetUp() override {
    s_asked = {};
    s_matches = 0;
    RegisterMatchAssets();
  }
  // The driver refers to the engine, so it goes first. The match settings are process-wide and are
  // put back to defaults after the engine's objects are gone.
  void TearDown() override {
    ui.reset();
    engine.reset();
    MatchSettings::Current() = {};
  }
  void Boot() {
    engine = std::make_unique<Engine>();
    engine->AddScene(0, "Main", [] {
      StateController* controller = GameObject::Create("StateController")->AddComponent<StateController>();
      controller->m_commonUIObj = {MakeTemplate("Fade", [](GameObject& root) {
                                     root.AddComponent<ScreenFade>();
                                     root.AddComponent<StateTransitionEffectController>();
                                   }),
                                   RankPopupsTemplate()};
      controller->m_mainMenuObj = {MainMenuGroupTemplate()};
      controller->m_gameplayObj = {MakeTemplate("Match", [](GameObject& root) { root.AddComponent<MatchProbe>(); })};
    });
    engine->Boot();
    clockScope.emplace(clock);  // after the platform installed its own
    ui = std::make_unique<UiDriver>(*engine);
    ui->Frames(5);
  }
  bool InMatch() const { return StateController::Current()->GameState().Value() == State::GAMEPLAY; }

  test::TempDataFolder folder;
  ScopedTimeZone zone{"UTC0"};
  FixedClock clock{UtcTime(std::chrono::seconds(k_NOON))};
  std::optional<ScopedClock> clockScope;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiDriver> ui;
};

TEST_F(ReplayScreensTest, TheRecordListsTheKeptMatchesNewestFirstAndATapWatchesOne) {
  // The offsets from noon give the times shown in the rows: 7200 s is 10:00, 3600 s is 11:00 and
  // 1800 s is 11:30. They are kept oldest first, so the expected newest-first list cannot come
  // from plain insertion order reversed by accident of equal times.
  const MatchRecord lost = Kept(k_NOON - 7200, 1, 1, 3, 1);
  const MatchRecord won = Kept(k_NOON - 3600, 5, 3, 1, 2, k_TODAY);
  const MatchRecord left = Kept(k_NOON - 1800, 0, 4, 0, 0);
  ASSERT_TRUE(ReplayShelf::Keep(lost, false));
  ASSERT_TRUE(ReplayShelf::Keep(won, true));
  ASSERT_TRUE(ReplayShelf::Keep(left, false));
  // The text cannot be decoded as a record. The number in the name, 1798718000, is 400 s before
  // noon, which agrees with its expected row: below the older-version file (300 s before) and
  // above the match left at 11:30.
  std::ofstream(ReplayShelf::FolderPath() + "/Replay-001798718000-00000001.gfr") << "not a replay";
  MatchRecord older = Kept(k_NOON - 300, 1, 1, 2, 0);
  older.simulationVersion = k_SIMULATION_VERSION - 1;
  // Encoded properly, with just the version one lower, so the list has to tell a sound file of
  // another version from a damaged one. It is written in binary mode so that no byte is translated
  // on the way.
  const std::vector<uint8_t> olderBytes = MatchRecordFile::Encode(older);
  std::ofstream(ReplayShelf::FolderPath() + "/Replay-001798718100-00000002.gfr", std::ios::binary)
      .write(reinterpret_cast<const char*>(olderBytes.data()), static_cast<std::streamsize>(olderBytes.size()));
  Boot();

  ASSERT_TRUE(ui->Click("RecordButton"));
  ui->Frames(30);
  ASSERT_TRUE(ui->IsShown("GameRecordPopup/Window/ReplaysButton"));
  ASSERT_TRUE(ui->Click("GameRecordPopup/Window/ReplaysButton"));
  ui->Frames(30);
  ASSERT_TRUE(ui->IsShown("ReplayListPopup/Window"));

  struct Row {
    const char* when;
    const char* board;
    const char* place;
    const char* kills;
  };
  const Row rows[] = {
      {"UNPLAYABLE", "from another version of the game", "", ""},
      {"UNPLAYABLE", "damaged file", "", ""},
      {"2026-12-31 11:30", "Board 1 · Night city", "–", "0 kills"},
      {"2026-12-31 11:00", "Board 6 · Snow · Daily", "1st", "2 kills"},  // once, though kept twice
      {"2026-12-31 10:00", "Board 2 · Meadow", "3rd", "1 kill"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::string row = "ReplayListPopup/Window/ReplayScrollView/Content/Row" + std::to_string(i);
    SCOPED_TRACE(row);
    ASSERT_TRUE(ui->IsShown(row));
    EXPECT_EQ(ui->TextOf(row + "/When"), rows[i].when);
    EXPECT_EQ(ui->TextOf(row + "/Board"), rows[i].board);
    EXPECT_EQ(ui->TextOf(row + "/Place"), rows[i].place);
    EXPECT_EQ(ui->TextOf(row + "/Kills"), rows[i].kills);
  }
  // Five files' worth of rows and no sixth: the daily match was kept with the second argument true
  // and must still be listed once.
  EXPECT_FALSE(ui->IsShown("ReplayListPopup/Window/ReplayScrollView/Content/Row5"));
  EXPECT_EQ(ui->TextOf("ReplayListPopup/Window/ReplayScrollView/EmptyText"), "");

  // The unplayable ones take no tap; the won one plays back, the popups gone.
  EXPECT_FALSE(ui->IsInteractable("ReplayListPopup/Window/ReplayScrollView/Content/Row0"));
  EXPECT_FALSE(ui->IsInteractable("ReplayListPopup/Window/ReplayScrollView/Content/Row1"));
  // The click's result is not checked, because the row is not interactable. What counts is that no
  // match has started 30 frames later.
  ui->Click("ReplayListPopup/Window/ReplayScrollView/Content/Row0");
  ui->Frames(30);
  EXPECT_FALSE(InMatch());
  ui->Drag("ReplayListPopup/Window/ReplayScrollView/Content/Row3", {0, 120}, 8);  // a drag is no tap
  ui->Frames(30);
  EXPECT_FALSE(InMatch());
  ASSERT_TRUE(ui->Click("ReplayListPopup/Window/ReplayScrollView/Content/Row3"));
  ui->Frames(30);
  ASSERT_TRUE(InMatch());
  EXPECT_EQ(s_matches, 1);
  // Compares the whole record, so the match handed to the match group must have come back from its
  // file unchanged.
  EXPECT_EQ(s_asked.playback, won);
  EXPECT_FALSE(s_asked.daily) << "watching a daily match is no new attempt at it";
  EXPECT_FALSE(ui->IsShown("ReplayListPopup"));
  EXPECT_FALSE(ui->IsShown("GameRecordPopup"));
}

TEST_F(ReplayScreensTest, AnEmptyShelfSaysSoAndBackReturnsToTheRecord) {
  Boot();
  ASSERT_TRUE(ui->Click("RecordButton"));
  ui->Frames(30);
  ASSERT_TRUE(ui->Click("GameRecordPopup/Window/ReplaysButton"));
  ui->Frames(30);
  EXPECT_EQ(ui->TextOf("ReplayListPopup/Window/ReplayScrollView/EmptyText"), "No replays yet");
  EXPECT_FALSE(ui->IsShown("ReplayListPopup/Window/ReplayScrollView/Content/Row0"));
  ASSERT_TRUE(ui->Click("ReplayListPopup/Window/BackButton"));
  ui->Frames(30);
  EXPECT_FALSE(ui->IsShown("ReplayListPopup"));
  EXPECT_TRUE(ui->IsShown("GameRecordPopup/Window"));
}

// The entry shows the day's best; at midnight (UTC) it offers the new day's match, which it starts.
TEST_F(ReplayScreensTest, TheDailyEntryShowsTheDaysBestAndStartsTheDaysMatch) {
  // Today's match is 2nd with 3 kills. Yesterday's, 90000 s (25 hours) before noon, is better at
  // 1st with 5 kills, so the label would show it if the day were ignored.
  ASSERT_TRUE(ReplayShelf::Keep(Kept(k_NOON - 600, 2, 2, 2, 3, k_TODAY), false));
  ASSERT_TRUE(ReplayShelf::Keep(Kept(k_NOON - 90000, 2, 2, 1, 5, k_TODAY - 1), true));  // yesterday's
  Boot();
  ASSERT_TRUE(ui->IsShown("DailyButton"));
  EXPECT_EQ(ui->TextOf("DailyButton/Face/DailyText"), "best 2nd · 3 kills");

  // Moves to the first second of the next UTC day: 20819 * 86400 = 1798761600, twelve hours after
  // the pinned noon. The label has a single frame to follow the clock.
  clock.Set(UtcTime(std::chrono::seconds((k_TODAY + 1) * 86400)));
  ui->Frames(1);
  EXPECT_EQ(ui->TextOf("DailyButton/Face/DailyText"), "today's match") << "a new day, a new match";

  ASSERT_TRUE(ui->Click("DailyButton"));
  ui->Frames(60);
  ASSERT_TRUE(InMatch());
  // Must stop the test when empty, as the next lines dereference the optional.
  ASSERT_TRUE(s_asked.daily);
  EXPECT_EQ(*s_asked.daily, DailyMatchForDay(k_TODAY + 1));
  // Without this the check above would also pass if DailyMatchForDay gave the same match for any
  // day.
  EXPECT_NE(s_asked.daily->seed, DailyMatchForDay(k_TODAY).seed);
  EXPECT_FALSE(s_asked.playback);
}

TEST(ReplayRows, PlacesReadAsOrdinals) {
  // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21 goes back to "st".
  const std::pair<int, const char*> cases[] = {{0, "–"}, {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}};
  for (const auto& [place, text] : cases) EXPECT_EQ(PlaceText(place), text) << place;
  EXPECT_EQ(KillsText(1), "1 kill");
  EXPECT_EQ(KillsText(0), "0 kills");
}

}  // namespace
}  // namespace gf
