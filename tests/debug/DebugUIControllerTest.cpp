/*
 * Drives the developer console in the headless engine and checks what its controls change
 * elsewhere: log windows, match settings, hitbox constants, the profile and the queues of skins
 * and ranks. Most tests build a console through the shared fixture, call the method behind a
 * button, list or slider, and then read the global state it wrote. Because that state outlives a
 * test, the fixture's teardown puts the match settings and hitbox constants back. Key presses and
 * app state changes reach the console when a frame runs, so those tests call Frames() before they
 * look.
 */
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleTestUtil.h"
#include "app/StateController.h"
#include "core/Log.h"
#include "debug/DebugLogWindow.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "profile/RankData.h"
#include "profile/SkinData.h"
#include "profile/UserTempData.h"
#include "ui/rank/RankDisplayLayout.h"
#include "ui/rank/RankUIController.h"

namespace gf::test {
namespace {

using Category = DebugUIController::LogCategory;

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// ---- The log ------------------------------------------------------------------------------------

TEST(DebugLogUI, WithoutAConsoleWritesOnlyTheEngineLog) {
  // The case only means something with no console alive, so the test stops here if an earlier one
  // left its console behind.
  ASSERT_EQ(DebugUIController::Current(), nullptr);
  LogCapture log;
  DebugUIController::DebugLogUI("alone");
  DebugUIController::DebugLogUI("ad line", Category::AD, true);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "alone");
  EXPECT_EQ(log.Lines()[1].text, "ad line");
}

// The capture starts after MakeConsole(), which keeps the console's own start lines out of the
// engine log count at the end.
TEST_F(ConsoleTest, LogLinesReachTheirWindowOnceAndTheEngineLogAlways) {
  DebugUIController* console = MakeConsole();
  LogCapture log;
  DebugUIController::DebugLogUI("first");
  LogInfo("from below: ", 7);  // any engine line lands in General too
  DebugUIController::DebugLogUI("ad one", Category::AD);
  DebugUIController::DebugLogUI("ad two", Category::AD);

  const std::string& general = console->LogText(Category::General);
  // Searching with the newline shows that the text was appended as a line of its own; a count of 1
  // rules out an echo, as the console writes to the engine log and also listens to it.
  EXPECT_EQ(Occurrences(general, "first\n"), 1);
  EXPECT_EQ(Occurrences(general, "from below: 7\n"), 1);
  EXPECT_EQ(Occurrences(general, "ad one"), 0);
  EXPECT_EQ(console->LogText(Category::AD), "ad one\nad two\n");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ad two"));

  // With the last argument true the text replaces the whole window and gets no newline, while the
  // engine log still gains a line.
  DebugUIController::DebugLogUI("replaced", Category::AD, true);
  EXPECT_EQ(console->LogText(Category::AD), "replaced");
  // Two General lines and three AD lines: replacing a window's text takes nothing back from the
  // engine log.
  EXPECT_EQ(log.Lines().size(), 5u);
}

TEST_F(ConsoleTest, StartWritesThePlatformsLocaleAndTheIdentifierGoesToTheClipboard) {
  HeadlessPlatform platform(m_folder.Path());
  Platform::Install(&platform);
  // The console asks the platform, never the environment: a browser has no LANG.
  const char* lang = std::getenv("LANG");
  // Copied into a string because the pointer from getenv may no longer hold the old value after
  // setenv changes the variable.
  const std::optional<std::string> savedLang = lang ? std::optional<std::string>(lang) : std::nullopt;
  // LANG and the platform name different locales, so the text in the log shows which of the two
  // the console asked.
  setenv("LANG", "de_DE.UTF-8", 1);
  platform.SetLocale("ja_JP");
  LogCapture log;
  DebugUIController* console = MakeConsole();
  // LANG goes back as soon as the console has started, and is unset again if it was not set
  // before, so later tests see the environment they expect.
  if (savedLang) {
    setenv("LANG", savedLang->c_str(), 1);
  } else {
    unsetenv("LANG");
  }
  EXPECT_NE(console->LogText(Category::General).find("--Native.locale=[ja_JP]--\n"), std::string::npos);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Android lang: ja_JP"));
  EXPECT_EQ(console->AdvertisingIdText(), "IDFA/ADID: unknown");
  // Until an identifier has been set there is nothing to copy: the call returns false and the
  // clipboard stays empty.
  EXPECT_FALSE(console->CopyAdvertisingIdToClipboard());
  EXPECT_EQ(platform.ClipboardText(), "");

  console->SetAdvertisingId("ab-12", true, "none");
  EXPECT_EQ(console->AdvertisingIdText(), "IDFA/ADID: ab-12\ntrackingEnabled: True error(none)");
  // Only the bare identifier is copied, not the label or the tracking line that the text above
  // shows.
  EXPECT_TRUE(console->CopyAdvertisingIdToClipboard());
  EXPECT_EQ(platform.ClipboardText(), "ab-12");
  EXPECT_NE(console->LogText(Category::General).find("IDFA/ADID was copied to clipboard"), std::string::npos);
  // The platform is a local variable, so it has to be uninstalled before it goes out of scope;
  // otherwise the installed pointer would refer to a destroyed object.
  Platform::Install(nullptr);
}

// With no locale set on the platform, the window shows empty brackets while the engine log spells
// out "null".
TEST_F(ConsoleTest, APlatformWithoutALocaleGivesAnEmptyOne) {
  HeadlessPlatform platform(m_folder.Path());
  Platform::Install(&platform);
  LogCapture log;
  DebugUIController* console = MakeConsole();
  EXPECT_NE(console->LogText(Category::General).find("--Native.locale=[]--\n"), std::string::npos);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "locale null"));
  Platform::Install(nullptr);
}

TEST(DebugLogWindow, DropsWholeOldestLinesWithoutGrowing) {
  DebugLogWindow window;
  const std::string line(1000, 'x');
  window.Append("oldest");
  // Taken after the first append and compared again at the end: an unchanged address means the
  // hundred long lines caused no reallocation.
  const char* storage = window.Text().data();
  // A hundred lines of a little over 1000 characters each make about 100,000 characters, enough to
  // push the first line out.
  for (int i = 0; i < 100; ++i) window.Append(line + std::to_string(i));
  EXPECT_LE(window.Text().size(), DebugLogWindow::k_CAPACITY);
  EXPECT_EQ(window.Text().data(), storage) << "the text was reallocated";
  EXPECT_EQ(window.Text().find("oldest"), std::string::npos);
  EXPECT_EQ(window.Text().front(), 'x') << "a line was cut in the middle";
  EXPECT_NE(window.Text().find(line + "99\n"), std::string::npos);
}

// ---- Sliders --------------------------------------------------------------------------------------

struct SliderCase {
  // What the slider is asked for, which may lie outside its range.
  float value;
  int whole;  // the value less 0.5, truncated toward zero (after the slider's own range)
};

class DifficultySlider : public ConsoleTest, public testing::WithParamInterface<SliderCase> {};

// The difficulty lives in two places, the match settings and the game field's static, and the
// slider has to keep both equal.
TEST_P(DifficultySlider, SetsTheValueLessAHalfTruncated) {
  DebugUIController* console = MakeConsole();
  console->SetDifficultySlider(GetParam().value);
  EXPECT_EQ(MatchSettings::Current().difficulty, GetParam().whole);
  EXPECT_EQ(GameFieldController::s_difficulty, GetParam().whole);
}

// The pair 1.49 and 1.5 marks the step: 0.99 truncates to 0 and 1.0 to 1. A value of 9 would give
// 8 but for the slider's range, which holds it at 5, and −3 must not give a negative difficulty.
INSTANTIATE_TEST_SUITE_P(Values, DifficultySlider,
                         testing::Values(SliderCase{0.0f, 0}, SliderCase{0.4f, 0}, SliderCase{1.0f, 0},
                                         SliderCase{1.49f, 0}, SliderCase{1.5f, 1}, SliderCase{2.2f, 1},
                                         SliderCase{4.0f, 3}, SliderCase{5.6f, 5}, SliderCase{6.0f, 5},
                                         SliderCase{9.0f, 5}, SliderCase{-3.0f, 0}));

TEST_F(ConsoleTest, SlidersStartFromWhatTheyTune) {
  // Set before the console exists, since the slider takes its start value from the current
  // difficulty.
  GameFieldController::s_difficulty = 3;
  DebugUIController* console = MakeConsole();
  EXPECT_EQ(console->DifficultySlider(), 4.0f);
  EXPECT_EQ(console->HitboxWidthSlider(), 320.0f);
  EXPECT_EQ(console->HitboxHeightText(), "Hitbox H = 120");
  // Feeding the start value straight back must change nothing: difficulty 3 shows as 4.0, and 4.0
  // less 0.5 is 3.5, which truncates to 3.
  console->SetDifficultySlider(console->DifficultySlider());
  EXPECT_EQ(MatchSettings::Current().difficulty, 3) << "the start value stands for the current difficulty";
}

// The hitbox sliders use the same rule as the difficulty: 400.9 becomes 400.4 and then 400, and
// 60.3 becomes 59.8 and then 59. The result is the fixed-point number's raw value, with no
// scaling.
TEST_F(ConsoleTest, HitboxSlidersSetTheRawConstant) {
  DebugUIController* console = MakeConsole();
  console->SetHitboxWidthSlider(400.9f);
  console->SetHitboxHeightSlider(60.3f);
  EXPECT_EQ(GameState::k_PLAYER_WIDTH.GetRaw(), 400);
  EXPECT_EQ(GameState::k_PLAYER_HEIGHT.GetRaw(), 59);
  EXPECT_EQ(console->HitboxWidthText(), "Hitbox W = 400");
  EXPECT_EQ(console->HitboxHeightText(), "Hitbox H = 59");
}

// ---- Lists ----------------------------------------------------------------------------------------

TEST_F(ConsoleTest, MapAndThemeListsSetTheMatchSettings) {
  DebugUIController* console = MakeConsole();
  // One entry more than there are boards, because the list opens with the random entry.
  ASSERT_EQ(console->MapEntries().size(), GameBoardShape::k_BOARDS.size() + 1);
  EXPECT_EQ(console->MapEntries().front(), "Map Random");
  EXPECT_EQ(console->MapEntries()[1], "Map1");
  EXPECT_EQ(console->ThemeEntries(), (std::vector<std::string>{"Thema Random", "Thema1", "Thema2", "Thema3", "Thema4"}));

  // The two lists count differently. Map entry 3 is board number 2, as boards count from 0 behind
  // the random entry, while theme entry 4 is theme ID 4.
  console->ChooseMap(3);
  console->ChooseTheme(4);
  EXPECT_EQ(MatchSettings::Current().debugBoardNumber, 2);
  EXPECT_EQ(MatchSettings::Current().debugStageThemaId, 4);
  EXPECT_EQ(console->MapChoice(), 3);
  // Entry 0 means random in both lists and has to clear the forced choice, not leave the previous
  // one standing.
  console->ChooseMap(0);
  console->ChooseTheme(0);
  EXPECT_FALSE(MatchSettings::Current().debugBoardNumber);
  EXPECT_FALSE(MatchSettings::Current().debugStageThemaId);
}

TEST_F(ConsoleTest, SkinTestListsEveryCatalogueSkinAndQueuesTheChoice) {
  DebugUIController* console = MakeConsole();
  ASSERT_EQ(console->SkinTestEntries().size(), 15u);
  EXPECT_EQ(console->SkinTestEntries().front(), "1:" + SkinData::Table()[0].Name());
  // Index 4 is the fifth entry, labelled with ID 5, and the ID is what goes into the queue.
  console->SetSkinTestChoice(4);
  console->QueueSkinGot();
  EXPECT_EQ(UserTempDataManager::GetUserTempData().skinIdsGot, std::deque<int>{5});
}

// ---- Rank-up test ---------------------------------------------------------------------------------

struct RankUpCase {
  int from, to;             // list indices (rank ID − 1)
  std::vector<int> queued;  // rank IDs queued, oldest first
};

class RankUpTest : public ConsoleTest, public testing::WithParamInterface<RankUpCase> {};

// The queue gets the rank IDs from `from` + 1 up to `to`. Choices 0 and 2 queue 1 and 2, and the
// popup then reaches rank 3, which is the second choice.
TEST_P(RankUpTest, QueuesTheRanksBeforeTheSecondChoice) {
  DebugUIController* console = MakeConsole();
  console->SetRankTestFrom(GetParam().from);
  console->SetRankTestTo(GetParam().to);
  // The return value tells whether anything was queued.
  EXPECT_EQ(console->RunRankUpTest(), !GetParam().queued.empty());
  std::vector<int> queued;
  for (const RankData& rank : UserTempDataManager::GetUserTempData().rankUpQueue) queued.push_back(rank.ID);
  EXPECT_EQ(queued, GetParam().queued);
  // back() on an empty vector is undefined, so the cases that queue nothing end here.
  if (queued.empty()) return;
  // The popup presents the rank after the last one queued as reached: the second choice.
  EXPECT_EQ(RankData::GetById(queued.back() + 1), RankData::GetById(GetParam().to + 1));
}

// The last two cases choose the same rank twice and a lower second rank; neither is a rank-up, so
// nothing may be queued.
INSTANTIATE_TEST_SUITE_P(Choices, RankUpTest,
                         testing::Values(RankUpCase{0, 2, {1, 2}},       // Bronze 1 to Bronze 3
                                         RankUpCase{4, 5, {5}},          // one step across a tier
                                         RankUpCase{29, 32, {30, 31, 32}},  // into the over-ranks
                                         RankUpCase{2, 2, {}}, RankUpCase{3, 1, {}}));

// Entry i names rank ID i + 1, which is why entry 49 is compared with rank 50.
TEST_F(ConsoleTest, RankTestNamesRanksLikeThePopup) {
  DebugUIController* console = MakeConsole();
  ASSERT_EQ(console->RankTestEntries().size(), 50u);
  EXPECT_EQ(console->RankTestEntries()[0], "Bronze 1");
  EXPECT_EQ(console->RankTestEntries()[2], "Bronze 3");
  const RankData last = RankData::GetById(50);
  EXPECT_EQ(console->RankTestEntries()[49], last.Name + " " + std::to_string(last.Rank));
}

// ---- Profile tools --------------------------------------------------------------------------------

TEST_F(ConsoleTest, ExperienceButtonsAddTheirAmounts) {
  DebugUIController* console = MakeConsole();
  UserData& user = UserDataManager::GetUserData();
  const int nextExp = user.Rank.Value().NextExp;
  EXPECT_EQ(console->AddExp(0), 15);
  EXPECT_EQ(console->AddExp(1), 300);
  EXPECT_EQ(user.TotalExp.Value(), 315);
  // Read again just before button 2 is pressed, because that button adds the current rank's
  // NextExp and the 315 points so far may have changed the rank.
  const int rankNext = user.Rank.Value().NextExp;
  EXPECT_EQ(console->AddExp(2), rankNext);
  EXPECT_EQ(console->AddExp(3), 300);
  EXPECT_EQ(console->AddExp(7), 300);
  // 15 + 300 + rankNext + 300 + 300: buttons 3 and 7 add the same 300 as button 1.
  EXPECT_EQ(user.TotalExp.Value(), 915 + rankNext);
  EXPECT_GT(nextExp, 0);
  EXPECT_GT(UserDataManager::GetSaveData().totalExp, 0) << "the profile manager saved the change";
}

TEST_F(ConsoleTest, ExperienceButtonsReplayTheStarsIntoTheRankDisplayOnScreen) {
  DebugUIController* console = MakeConsole();
  // This press comes before the display exists, so it also checks that the button works without
  // one.
  console->AddExp(1);  // no display: only the profile changes
  AddMenuRankDisplay(*GameObject::Create("MainPanel"));
  Frames(1);
  RankUIController* display = RankUIController::Current();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->LiveStars(), 0);
  for (int button : {0, 1}) {
    console->AddExp(button);
    // The stars are live right after the press, before another frame runs.
    EXPECT_EQ(display->LiveStars(), display->m_starCount) << button;
    Frames(150);  // burst, the slowest flight, and the gauge behind them
    EXPECT_EQ(display->LiveStars(), 0) << "every star arrived; " << button;
  }
  // The display reaches its rank by animation and the profile by addition, so once the stars have
  // landed both must agree on the total.
  EXPECT_EQ(display->CurrentRank().ID, RankData::GetByTotalExp(UserDataManager::GetUserData().TotalExp.Value()).ID);
}

TEST_F(ConsoleTest, DeleteSaveDataRestoresTheDefaultProfileAndClosesThePanel) {
  DebugUIController* console = MakeConsole();
  // A total other than the default, so that the zero below can only come from the deletion.
  UserDataManager::GetUserData().TotalExp.SetValue(5000);
  console->OpenPanel();
  console->DeleteSaveData();
  EXPECT_EQ(UserDataManager::GetUserData().TotalExp.Value(), 0);
  EXPECT_FALSE(console->IsPanelOpen());
}

// ---- Showing and input ----------------------------------------------------------------------------

TEST_F(ConsoleTest, ToggleKeysOpenAndCloseThePanelEvenWhileItHoldsTheKeyboard) {
  DebugUIController* console = MakeConsole();
  EXPECT_TRUE(console->IsShown());
  EXPECT_FALSE(console->IsPanelOpen());
  Input::OnKey(Key::F1, true);
  Frames(1);
  EXPECT_TRUE(console->IsPanelOpen());

  // The overlay holds the keyboard and the pointer: the game sees neither, the toggle still works.
  Input::SetCapture(true, true);
  // The key is released and a frame runs before the next press, so that the second toggle comes
  // from a new press and not from F1 still being held.
  Input::OnKey(Key::F1, false);
  Frames(1);
  Input::OnKey(Key::BackQuote, true);
  Input::OnKey(Key::Space, true);
  Input::OnMouseButton(0, true);
  Input::OnTouch(3, {10, 10}, true);
  Frames(1);
  EXPECT_FALSE(console->IsPanelOpen());
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::TouchCount(), 0);
  // Capture hides input from the game without discarding it: once it is lifted, the key, button
  // and touch that arrived meanwhile are all still held.
  Input::SetCapture(false, false);
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::TouchCount(), 1);

  // The off button hides everything; the key brings the panel back.
  console->Hide();
  EXPECT_FALSE(console->IsShown());
  // BackQuote is still down from the earlier toggle, so it has to be released for a frame before
  // it can count as pressed again.
  Input::OnKey(Key::BackQuote, false);
  Frames(1);
  Input::OnKey(Key::BackQuote, true);
  Frames(1);
  EXPECT_TRUE(console->IsShown());
  EXPECT_TRUE(console->IsPanelOpen());
}

TEST_F(ConsoleTest, PanelsFollowTheAppState) {
  // The state controller exists and has run a frame before the console starts, so the console
  // finds a state to follow.
  GameObject::Create("StateController")->AddComponent<StateController>();
  Frames(1);
  DebugUIController* console = MakeConsole();
  EXPECT_TRUE(console->StageSelectShown());
  // Both test lists are opened here so that the move to gameplay has something to close.
  console->SetSkinTestOpen(true);
  console->SetRankTestOpen(true);

  StateController::TransitionTo(State::GAMEPLAY);
  Frames(1);
  EXPECT_TRUE(console->BattleToolsShown());
  EXPECT_FALSE(console->StageSelectShown());
  EXPECT_FALSE(console->SkinTestOpen());
  EXPECT_FALSE(console->RankTestOpen());
  EXPECT_FALSE(console->CameraButtonShown()) << "no gameplay camera in this scene";

  StateController::TransitionTo(State::RESULTS);
  Frames(1);
  EXPECT_TRUE(console->ResultToolsShown());
  EXPECT_FALSE(console->BattleToolsShown());
  console->OpenPanel();
  // Going to the title does two things: the state leaves the results, which brings the stage
  // selection back, and the open panel closes.
  console->GoToTitle();
  Frames(1);
  EXPECT_TRUE(console->StageSelectShown());
  EXPECT_FALSE(console->IsPanelOpen());
}

TEST_F(ConsoleTest, FrameTimesKeepTheLastFewSeconds) {
  DebugUIController* console = MakeConsole();
  // Twenty frames more than the history holds, so the count must stop at the capacity and not keep
  // growing.
  Frames(static_cast<int>(FrameTimeHistory::k_FRAMES) + 20);
  EXPECT_EQ(console->FrameTimes().Count(), FrameTimeHistory::k_FRAMES);
  EXPECT_GE(console->FrameTimes().Max(FrameTimeHistory::Series::DRAW), 0.0f);
  EXPECT_EQ(console->FrameTimes().Max(FrameTimeHistory::Series::SEARCH), 0.0f) << "no match, no search";
}

}  // namespace
}  // namespace gf::test
