// Watching a replay in the whole game, by taps only. ReplayWatch (headless): an autoplayed match
// to its results, REPLAY, the speed, pause and follow controls, the replay watched to its end and
// its results, REPLAY again, and QUIT — with the saved profile unchanged from the first results
// on, and the replay ending on its record's last checkpoint; and no REPLAY for a match a console
// command changed. ReplayWatchDisplay (windowed, one
// picture kept in GRIDFIRE_TEST_TMP/replay_watch): a replay at 2× following another participant.
// ReplayFlag: `gridfire --replay FILE` through the built program, a sound file and unplayable ones.
// DailyRetry (headless): RETRY after the daily match plays that day's match again.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "app/StateController.h"
#include "app/MainMenuController.h"
#include "core/Clock.h"
#include "debug/DebugUIController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ScreenFade.h"
#include "engine/backends/desktop/DesktopBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/ProfileWiring.h"
#include "game/Scenes.h"
#include "match/CameraController.h"
#include "match/GameFieldController.h"
#include "match/GameFieldUIController.h"
#include "match/MatchSettings.h"
#include "match/PlayerSignboardController.h"
#include "match/ReplayWatch.h"
#include "replay/DailyMatch.h"
#include "replay/MatchRecordFile.h"
#include "replay/MatchSteps.h"
#include "sim/GameState.h"
#include "sim/Random.h"
#include "storage/DataFolder.h"
#include "storage/UserDataManager.h"
#include "ui/rank/RankUpPopupUIController.h"
#include "ui/results/ResultsScreenUIController.h"

#include "GameTaps.h"
#include "RunGame.h"
#include "ToolRun.h"
#include "replay/ReplayTestUtil.h"

namespace gf {
namespace {

using gf::test::Env;

bool InState(State s) {
  const StateController* states = StateController::Current();
  return states && states->GameState().Value() == s;
}

std::vector<char> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game on `backend` (null: headless) with a fresh data folder under GRIDFIRE_TEST_TMP.
class GameRun {
 public:
  GameRun(const std::string& name, std::unique_ptr<Backend> backend) {
    data = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / name / "data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    DataFolder::SetPersistentDataPath(data.string());
    MatchSettings::Current() = {};
    engine = std::make_unique<Engine>(std::move(backend));
    engine->AddStartupHook([] { GameState::InitializePools(); });
    engine->AddStartupHook([] { RandomUtils::Shared().SetSeed(4); });
    engine->AddStartupHook([] { FollowProfileSettings(UserDataManager::GetUserData()); });
    AddGameScenes(*engine);
  }
  ~GameRun() {
    ui.reset();
    engine.reset();
    MatchSettings::Current() = {};
    UserDataManager::UnloadForTests();
    DataFolder::SetPersistentDataPath("");
  }
  void Boot() {
    engine->Boot();
    ui = std::make_unique<UiDriver>(*engine);
  }
  bool FramesUntil(const std::function<bool()>& done, int limit) { return test::FramesUntil(*ui, done, limit); }
  bool Tap(const std::string& path) { return test::TapWhenClear(*ui, path); }
  std::vector<char> Saved() const { return FileBytes(data / "SavedData.dat"); }

  std::filesystem::path data;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiDriver> ui;
};

GameFieldController* Field() { return GameFieldController::Current(); }
int Step() { return Field() && Field()->CurrentState() ? Field()->CurrentState()->m_gameTime : -1; }

TEST(ReplayWatch, AMatchWatchedAgainEndsOnItsLastCheckpointAndLeavesTheProfileAlone) {
  GameRun run("replay_watch_headless", nullptr);
  MatchSettings::Current().autoplay = true;
  MatchSettings::Current().autoStart = true;
  run.Boot();

  // ---- The match, played by the search, to its results and the award ----
  ASSERT_TRUE(run.FramesUntil([] { return InState(State::RESULTS); }, 7000)) << "the local player is out";
  ResultsScreenUIController* results = FindObjectOfType<ResultsScreenUIController>();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(run.FramesUntil([&] { return run.ui->IsInteractable("ReplayButton"); }, 900)) << "REPLAY after the award";
  EXPECT_FALSE(results->AfterReplay());
  EXPECT_TRUE(run.ui->IsShown("RetryButton"));
  const std::vector<char> saved = run.Saved();
  ASSERT_FALSE(saved.empty());
  MatchSettings::Current().autoplay = false;  // from here on a player's taps

  // ---- REPLAY: the same match from its start ----
  ASSERT_TRUE(run.Tap("ReplayButton"));
  ASSERT_TRUE(run.FramesUntil([] { return InState(State::GAMEPLAY) && Field() && Field()->PlaysBack(); }, 120));
  const MatchRecord record = *Field()->PlaybackRecord();
  ASSERT_GT(record.LastStep(), 300);
  EXPECT_TRUE(run.ui->IsShown("ReplayBar"));
  ASSERT_TRUE(run.FramesUntil([] { return Step() > 20; }, 600)) << "the fly-in and the start";

  // Speeds: whole steps per frame, 1, 2 or 4.
  const std::pair<const char*, int> speeds[] = {{"Speed2", 2}, {"Speed4", 4}, {"Speed1", 1}, {"Speed4", 4}};
  for (const auto& [button, speed] : speeds) {
    ASSERT_TRUE(run.Tap(button)) << button;
    EXPECT_EQ(Field()->PlaybackSpeed(), speed) << button;
    const int before = Step();
    run.ui->Frames(10);
    EXPECT_EQ(Step() - before, 10 * speed) << button;
  }
  // Pause and play again.
  ASSERT_TRUE(run.Tap("PlayPauseButton"));
  EXPECT_TRUE(Field()->PlayerPaused());
  EXPECT_EQ(run.ui->TextOf("PlayPauseButton"), "▶");
  const int paused = Step();
  run.ui->Frames(30);
  EXPECT_EQ(Step(), paused) << "no step while paused";
  ASSERT_TRUE(run.Tap("PlayPauseButton"));
  EXPECT_FALSE(Field()->PlayerPaused());
  run.ui->Frames(5);
  EXPECT_GT(Step(), paused);

  // Following another participant by its name strip row: the ring goes with it.
  const int other = record.PlayerCount() - 1;
  ASSERT_TRUE(run.Tap("UserNamePanel_" + std::to_string(other)));
  EXPECT_EQ(Field()->Focus(), other);
  auto ring = [](int i) {
    const auto* sign = Field()->PlayerObjs()[static_cast<size_t>(i)]->GetComponentInChildren<PlayerSignboardController>(true);
    return sign && sign->LocalRing() && sign->LocalRing()->ActiveSelf();
  };
  EXPECT_TRUE(ring(other));
  EXPECT_FALSE(ring(0));
  // The off-screen markers point from the followed one at everyone else, the local player too.
  run.ui->Frames(1);
  const auto& markers = GameFieldUIController::Current()->Markers();
  ASSERT_EQ(static_cast<int>(markers.size()), record.PlayerCount() - 1);
  for (int k = 0; k < other; ++k)
    EXPECT_EQ(markers[static_cast<size_t>(k)]->text->m_text, record.participants[static_cast<size_t>(k)].name) << k;

  // ---- To the end: the record's last step, its last checkpoint, then the replay's results ----
  ASSERT_TRUE(run.FramesUntil([] { return Field()->IsOver(); }, 6000));
  EXPECT_EQ(Step(), record.LastStep());
  EXPECT_EQ(MatchSteps::StateHash(*Field()->CurrentState()), record.checkpoints.back().hash);
  ASSERT_TRUE(run.FramesUntil([] { return InState(State::RESULTS); }, 10));
  results = FindObjectOfType<ResultsScreenUIController>();
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->AfterReplay());
  ASSERT_TRUE(run.FramesUntil([&] { return run.ui->IsInteractable("ReplayButton"); }, 600));
  EXPECT_FALSE(run.ui->IsShown("RetryButton")) << "a replay's results offer no match of the player's";
  EXPECT_FALSE(results->Awarded());
  EXPECT_EQ(run.Saved(), saved) << "the replay and its results wrote nothing";

  // ---- REPLAY again: the same record from its start ----
  ASSERT_TRUE(run.Tap("ReplayButton"));
  ASSERT_TRUE(run.FramesUntil([] { return InState(State::GAMEPLAY) && Field() && Field()->PlaysBack(); }, 120));
  EXPECT_EQ(*Field()->PlaybackRecord(), record);
  EXPECT_EQ(Field()->PlaybackSpeed(), 1);
  EXPECT_EQ(Field()->Focus(), 0);
  ASSERT_TRUE(run.FramesUntil([] { return Step() > 20; }, 600));
  ASSERT_TRUE(run.Tap("Speed4"));
  ASSERT_TRUE(run.FramesUntil([] { return InState(State::RESULTS); }, 3000));
  ASSERT_TRUE(run.FramesUntil([&] { return run.ui->IsInteractable("QuitButton"); }, 600));
  ASSERT_TRUE(run.Tap("QuitButton"));
  ASSERT_TRUE(run.FramesUntil([] { return InState(State::MAIN_MENU); }, 120));
  run.ui->Frames(30);
  EXPECT_EQ(run.Saved(), saved);
}

// A console command changes the match outside its inputs: a replay would not show what happened.
TEST(ReplayWatch, AMatchAConsoleCommandChangedOffersNoReplay) {
  GameRun run("replay_watch_tampered", nullptr);
  MatchSettings::Current().autoplay = true;
  MatchSettings::Current().autoStart = true;
  run.Boot();
  ASSERT_TRUE(run.FramesUntil([] { return Field() && Field()->PlayStarted() && Step() > 30; }, 1500));
  DebugUIController* console = FindObjectOfType<DebugUIController>();
  ASSERT_NE(console, nullptr);
  ASSERT_TRUE(console->RunBattleTool(DebugUIController::BattleTool::LOSE_BULLET_HIT));
  ASSERT_TRUE(run.FramesUntil([] { return InState(State::RESULTS); }, 60));
  ASSERT_TRUE(run.FramesUntil([&] { return run.ui->IsInteractable("QuitButton"); }, 900));
  EXPECT_FALSE(run.ui->IsShown("ReplayButton"));
  EXPECT_TRUE(run.ui->IsShown("RetryButton"));
}

TEST(ReplayWatchDisplay, AReplayAtTwiceTheSpeedFollowsAnotherParticipant) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "replay_watch";
  std::filesystem::create_directories(dir);
  constexpr int w = 540, h = 960;
  auto owned = test::HiddenWindow(w, h);
  DesktopBackend* backend = owned.get();
  if (!backend->IsOpen()) GTEST_SKIP() << "no GL ES 3 context";
  GameRun run("replay_watch_display", std::move(owned));
  // Eight participants on board 3 with a local player who turns and shoots on a rhythm.
  MatchRecord record = test::RecordHeadless(21, 3, 8, 2, 1500);
  record.theme = 2;
  Subscription arrived = MainMenuController::Arrived().First().Subscribe([&record](const Unit&) { WatchReplay(record); });
  run.Boot();
  backend->SetDrawing(false);

  ASSERT_TRUE(run.FramesUntil([] { return InState(State::GAMEPLAY) && Step() > 5; }, 400));
  ASSERT_TRUE(run.Tap("Speed2"));
  ASSERT_TRUE(run.Tap("UserNamePanel_5"));
  const int from = Step();
  run.ui->Frames(200);
  EXPECT_EQ(Step() - from, 400) << "two steps a frame";
  EXPECT_EQ(Field()->PlaybackSpeed(), 2);
  EXPECT_EQ(Field()->Focus(), 5);

  backend->SetDrawing(true);
  run.ui->Frames(2);
  std::vector<uint8_t> pixels;
  int sw = 0, sh = 0;
  ASSERT_TRUE(backend->ReadPixels(pixels, sw, sh));
  const std::string file = (dir / "replay_2x_follow.png").string();
  ASSERT_TRUE(stbi_write_png(file.c_str(), sw, sh, 4, pixels.data(), sw * 4)) << file;

  // The followed character stands in the middle of the picture, where the camera keeps it.
  glm::vec3 viewport{0.0f};
  ASSERT_TRUE(CameraController::WorldToViewport(Field()->PlayerObjs()[5]->GetTransform().Position(), viewport));
  EXPECT_NEAR(viewport.x, 0.5f, 0.2f);
  EXPECT_NEAR(viewport.y, 0.5f, 0.25f);
  // Its panel wears the followed colour; the local player's no longer does.
  const Color followed = run.ui->Find("UserNamePanel_5/Plate")->GetComponent<Image>()->m_color;
  const Color own = run.ui->Find("UserNamePanel_0/Plate")->GetComponent<Image>()->m_color;
  EXPECT_FALSE(followed == own);
}

TEST(ReplayFlag, PlaysASoundFileAndRefusesAnyOtherWithItsReason) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "replay_flag";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto write = [&dir](const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  };
  const MatchRecord record = test::RecordHeadless(79, 1, 4, 0, 700);
  MatchRecord newer = record;
  newer.simulationVersion += 1;
  const std::vector<uint8_t> good = MatchRecordFile::Encode(record);
  const std::vector<uint8_t> cut(good.begin(), good.end() - 9);
  const std::string data = " --headless --frames 2 --data-dir " + test::ShellQuote((dir / "data").string());

  struct Case {
    std::string file;
    const char* says;
  };
  const Case cases[] = {
      {write("newer.gfr", MatchRecordFile::Encode(newer)), "recorded with simulation version"},
      {write("cut.gfr", cut), "truncated"},
      {write("huge.gfr", std::vector<uint8_t>(MatchRecordFile::k_MAX_BYTES * 2, 0x41)), "too large"},
      {write("empty.gfr", {}), "not a replay file"},
      {dir.string(), "not a regular file"},
      {(dir / "missing.gfr").string(), "missing.gfr"},
  };
  for (const Case& c : cases) {
    const test::RunResult r = test::RunTool("gridfire", "--replay " + test::ShellQuote(c.file) + data, test::Streams::ERR);
    EXPECT_EQ(r.status, 3) << c.file << ": " << r.out;
    EXPECT_EQ(r.out.rfind("gridfire: cannot play the replay " + c.file + ": ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.file << ": " << r.out;
  }

  // A sound one is watched once the menu is up; watching leaves no replay of its own behind.
  const test::RunResult r = test::RunTool(
      "gridfire", "--replay " + test::ShellQuote(write("good.gfr", good)) + " --headless --frames 400 --data-dir " +
                      test::ShellQuote((dir / "data").string()),
      test::Streams::OUT_AND_ERR);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("state MAIN_MENU"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("state GAMEPLAY (forced)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("board 1, theme 1, 4 participants, difficulty 0"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Replays")) << "a replay is not kept again";
}

// RETRY on the results of the daily match plays that day's match again, also once the day is
// over; after an ordinary match it starts an ordinary one. Lost by the console's tool.
TEST(DailyRetry, RetryAfterTheDailyMatchPlaysThatDaysMatchAgain) {
  constexpr int64_t k_NOON = 1798718400;  // 2026-12-31 12:00 UTC
  FixedClock clock{UtcTime(std::chrono::seconds(k_NOON))};
  ScopedClock pinned(clock);
  GameRun run("daily_retry", nullptr);
  run.Boot();
  Ref<GameFieldController> lost;  // the last match's driver, until it is freed
  // Into the match as a player gets there (the first one's rank list and tutorial closed by
  // taps), lost at once, then the results up to RETRY.
  auto playAndLose = [&] {
    ASSERT_TRUE(run.FramesUntil([&] {
      for (const char* close : {"RankListPopup/Window/BackButton", "Tutorial/BackButton"})
        if (run.ui->IsShown(close)) run.ui->Click(close);
      return InState(State::GAMEPLAY) && Field() && !lost && Field()->PlayStarted() && Step() > 30;
    }, 1500)) << "a new match under way";
    DebugUIController* console = FindObjectOfType<DebugUIController>();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->RunBattleTool(DebugUIController::BattleTool::LOSE_BULLET_HIT));
    ASSERT_TRUE(run.FramesUntil([&] {
      // A rank-up and the hint page on the way are closed as a player closes them.
      const std::string rankUpOk = "RankUpPopup/Window/CloseButton", hintBack = "Tutorial/BackButton";
      const RankUpPopupUIController* rankUp = RankUpPopupUIController::Current();
      if (run.ui->IsShown(rankUpOk) && rankUp && !rankUp->IsAnimating()) run.ui->Click(rankUpOk);
      if (run.ui->IsShown(hintBack)) run.ui->Click(hintBack);
      return InState(State::RESULTS) && !run.ui->IsShown(rankUpOk) && !run.ui->IsShown(hintBack) &&
             run.ui->IsInteractable("RetryButton");
    }, 900)) << "RETRY after the award";
    lost = Ref<GameFieldController>(Field());
  };
  ASSERT_TRUE(run.FramesUntil([] { return InState(State::MAIN_MENU); }, 300));

  const int64_t day = UtcDayOf(k_NOON);
  const DailyMatch daily = DailyMatchForDay(day);
  ASSERT_TRUE(run.Tap("DailyButton"));
  playAndLose();
  ASSERT_EQ(Field()->DailyDay(), day);
  EXPECT_EQ(Field()->MatchSeed(), daily.seed);
  const MatchRecord first = Field()->Record();

  clock.Set(UtcTime(std::chrono::seconds(k_NOON + 86400)));
  ASSERT_TRUE(run.Tap("RetryButton"));
  playAndLose();
  EXPECT_EQ(Field()->DailyDay(), day) << "the day it was played, not today";
  EXPECT_EQ(Field()->MatchSeed(), daily.seed);
  const MatchRecord again = Field()->Record();
  EXPECT_EQ(again.board, first.board);
  EXPECT_EQ(again.theme, first.theme);
  EXPECT_EQ(again.participants, first.participants) << "the day's own opponents";
  EXPECT_FALSE(MatchSettings::Current().nextDaily) << "used once";

  ASSERT_TRUE(run.Tap("QuitButton"));
  ASSERT_TRUE(run.FramesUntil([&] { return InState(State::MAIN_MENU) && run.ui->IsShown("StartButton"); }, 120));
  ASSERT_TRUE(run.Tap("StartButton"));
  playAndLose();
  EXPECT_EQ(Field()->DailyDay(), 0);
  ASSERT_TRUE(run.Tap("RetryButton"));
  playAndLose();
  EXPECT_EQ(Field()->DailyDay(), 0) << "an ordinary match retried is an ordinary one";
  EXPECT_NE(Field()->MatchSeed(), daily.seed);
}

}  // namespace
}  // namespace gf
