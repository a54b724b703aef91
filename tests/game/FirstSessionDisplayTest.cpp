// A fresh player's first session on the real renderer (software GL under Xvfb), driven only by
// taps: START, the first match's rank list and tutorial closed as a player closes them, the match
// (its view must be the board, with the player's ring), the results (forced by the console's
// outcome tool) left by RETRY and then by QUIT, and every popup of the menu opened and closed.
// Every button a player needs must lie inside the screen, wear its own colour in the picture and
// work. One window size per run (GRIDFIRE_SHOT_SIZE), as textures live with their GL context;
// the pictures stay in GRIDFIRE_TEST_TMP/first_session.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "app/StateController.h"
#include "debug/DebugUIController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScreenFade.h"
#include "engine/backends/desktop/DesktopBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/ProfileWiring.h"
#include "game/Scenes.h"
#include "match/PlayerSignboardController.h"
#include "sim/GameState.h"
#include "sim/Random.h"
#include "sim/SimulationVersion.h"
#include "storage/DataFolder.h"
#include "storage/ReplayShelf.h"
#include "storage/UserDataManager.h"
#include "ui/MainPanelUIController.h"
#include "ui/rank/RankUpPopupUIController.h"

#include "GameTaps.h"
#include "RunGame.h"

namespace gf {
namespace {

using gf::test::Env;

class FirstSession : public testing::Test {
 protected:
  void SetUp() override {
    const std::string size = Env("GRIDFIRE_SHOT_SIZE", "540x960");
    w = std::stoi(size.substr(0, size.find('x')));
    h = std::stoi(size.substr(size.find('x') + 1));
    dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "first_session";
    std::filesystem::create_directories(dir);
    prefix = size + "_";
    const std::filesystem::path data = dir / ("data_" + size);
    std::filesystem::remove_all(data);
    DataFolder::SetPersistentDataPath(data.string());

    auto owned = test::HiddenWindow(w, h);
    backend = owned.get();
    if (!backend->IsOpen()) GTEST_SKIP() << "no GL ES 3 context";
    engine = std::make_unique<Engine>(std::move(owned));
    engine->AddStartupHook([] { GameState::InitializePools(); });
    engine->AddStartupHook([] { RandomUtils::Shared().SetSeed(11); });
    engine->AddStartupHook([] { FollowProfileSettings(UserDataManager::GetUserData()); });
    AddGameScenes(*engine);
    engine->Boot();
    ui = std::make_unique<UiDriver>(*engine);
    // Only the frames pictured are drawn: the software renderer costs far more than the game.
    backend->SetDrawing(false);
  }
  void TearDown() override {
    ui.reset();
    engine.reset();
    UserDataManager::UnloadForTests();
    DataFolder::SetPersistentDataPath("");
  }

  // Draws two frames, reads the last back and keeps it as `name`.png.
  void Take(const std::string& name) {
    backend->SetDrawing(true);
    ui->Frames(2);  // the effects that read the frame before have one
    backend->SetDrawing(false);
    int sw = 0, sh = 0;
    ASSERT_TRUE(backend->ReadPixels(pixels, sw, sh));
    ASSERT_EQ(sw, w);
    ASSERT_EQ(sh, h);
    const std::string file = (dir / (prefix + name + ".png")).string();
    ASSERT_TRUE(stbi_write_png(file.c_str(), sw, sh, 4, pixels.data(), sw * 4)) << file;
  }
  // Pixel of the last picture at `p` (pixels from the bottom left, as the interface counts).
  const uint8_t* PixelAt(glm::vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1);
    const int y = std::clamp(h - 1 - static_cast<int>(p.y), 0, h - 1);
    return &pixels[(static_cast<size_t>(y) * w + x) * 4];
  }
  // Frames until `done` or `limit` frames; false when it never came.
  bool FramesUntil(const std::function<bool()>& done, int limit) { return test::FramesUntil(*ui, done, limit); }
  bool Tap(const std::string& path) { return test::TapWhenClear(*ui, path); }
  // The element lies wholly on the screen with some size.
  void ExpectInside(const std::string& path) {
    const Rect r = ui->ScreenRect(path);
    EXPECT_TRUE(r.size.x > 0 && r.size.y > 0) << path << " is not shown";
    EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.Max().x <= w + 0.5f && r.Max().y <= h + 0.5f)
        << path << " reaches off the screen: " << r.min.x << "," << r.min.y << " to " << r.Max().x << "," << r.Max().y << " on "
        << w << "x" << h;
  }
  // A button inside the screen whose face shows its layout colour in the last picture (sampled
  // in the middle above its label).
  void ExpectButtonInItsColour(const std::string& button) {
    ExpectInside(button);
    const GameObject* face = ui->Find(button + "/Face");
    ASSERT_NE(face, nullptr) << button;
    const Color c = face->GetComponent<Image>()->m_color;
    const Rect r = ui->ScreenRect(button + "/Face");
    const uint8_t* p = PixelAt({r.Center().x, r.Max().y - r.size.y * 0.13f});
    const int want[3] = {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(p[k], want[k], 40) << button << " channel " << k << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }

  int w = 0, h = 0;
  std::filesystem::path dir;
  std::string prefix;
  DesktopBackend* backend = nullptr;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiDriver> ui;
  std::vector<uint8_t> pixels;
};

// Distinct colours (4 bits a channel) and pixels near the player's ring colour in the field's
// middle (rows 20 % to 85 % from the top, clear of the clock and the name strip), where the
// follow camera keeps the player.
struct Variety {
  size_t colours = 0;
  long ringPixels = 0;
};
Variety MeasureField(const std::vector<uint8_t>& px, int w, int h) {
  std::set<int> buckets;
  Variety v;
  const Color ring = PlayerSignboardController::k_LOCAL_TEXT_COLOR;
  for (int y = h / 5; y < h * 85 / 100; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      buckets.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      if (std::abs(p[0] - ring.r * 255) < 30 && std::abs(p[1] - ring.g * 255) < 30 && std::abs(p[2] - ring.b * 255) < 45)
        ++v.ringPixels;
    }
  v.colours = buckets.size();
  return v;
}

bool InState(State s) {
  StateController* states = StateController::Instance();
  return states && states->GameState().Value() == s;
}

// A kept match for the replay list (the session's own matches are ended by the console, which
// keeps none).
MatchRecord KeptMatch(int64_t at, int board, int theme, int place, int kills, int64_t dailyDay = 0) {
  MatchRecord r;
  r.simulationVersion = k_SIMULATION_VERSION;
  r.seed = static_cast<int32_t>(at);
  r.board = board;
  r.theme = theme;
  r.participants = {{"Player", 1, 1, 1}, {"A", 2, 2, 2}, {"B", 3, 3, 3}, {"C", 4, 4, 4}};
  r.checkpoints = {{300, 1}};
  r.playedAt = at;
  r.place = place;
  r.kills = kills;
  r.dailyDay = dailyDay;
  return r;
}

TEST_F(FirstSession, EveryScreenFitsAndTheFirstMatchShowsTheBoard) {
  // Today's daily match played once: the menu's entry shows its result.
  ASSERT_TRUE(ReplayShelf::Keep(KeptMatch(1798700000, 4, 2, 1, 3), true));
  ASSERT_TRUE(ReplayShelf::Keep(KeptMatch(1798710000, 2, 4, 3, 0, MainPanelUIController::Today()), false));
  // ---- The menu and its buttons ----
  ui->Frames(30);
  Take("menu");
  for (const char* b : {"StartButton", "DailyButton", "TournamentButton", "SkinButton", "RankListButton", "RecordButton",
                        "TutorialButton", "SettingsButton", "NameField"})
    ExpectInside(b);
  ExpectButtonInItsColour("StartButton");
  ExpectButtonInItsColour("DailyButton");
  EXPECT_EQ(ui->TextOf("DailyButton/Face/DailyText"), "best 3rd · 0 kills");
  for (const char* other : {"StartButton", "TournamentButton", "RankDisplay", "NameField"}) {
    const Rect a = ui->ScreenRect("DailyButton"), b = ui->ScreenRect(other);
    EXPECT_TRUE(a.Max().x <= b.min.x || b.Max().x <= a.min.x || a.Max().y <= b.min.y || b.Max().y <= a.min.y)
        << "the daily entry overlaps " << other;
  }

  // ---- The first match: the rank list, then the tutorial, each closed by a tap ----
  ASSERT_TRUE(Tap("StartButton"));
  ASSERT_TRUE(FramesUntil([&] { return ui->IsShown("RankListPopup/Window/BackButton"); }, 120)) << "the first match's rank list";
  ui->Frames(25);
  Take("first_rank_list");
  ExpectButtonInItsColour("RankListPopup/Window/BackButton");
  ASSERT_TRUE(Tap("RankListPopup/Window/BackButton"));
  ASSERT_TRUE(FramesUntil([&] { return ui->IsShown("Tutorial/BackButton"); }, 60)) << "then the tutorial";
  ui->Frames(25);
  Take("first_tutorial");
  ExpectButtonInItsColour("Tutorial/BackButton");
  ASSERT_TRUE(Tap("Tutorial/BackButton"));
  // The fly-in (1.75 s) and the ready-go, then some play.
  ui->Frames(200);
  Take("first_match");
  EXPECT_FALSE(ui->IsShown("RankListPopup/Window")) << "the rank list is gone";
  const Variety match = MeasureField(pixels, w, h);
  EXPECT_GT(match.colours, 80u) << "the board in many colours, not one shape over the field";
  EXPECT_GT(match.ringPixels, 20) << "the player's ring under their character";

  // ---- The results, left by RETRY and then by QUIT ----
  auto lose = [&](const std::string& name) {
    DebugUIController* console = FindObjectOfType<DebugUIController>();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->RunBattleTool(DebugUIController::BattleTool::LOSE_BULLET_HIT));
    // A rank-up on the way (the second loss brings Bronze 2) is closed as a player closes it.
    const std::string rankUpOk = "RankUpPopup/Window/CloseButton";
    ASSERT_TRUE(FramesUntil([&] {
      const RankUpPopupUIController* rankUp = RankUpPopupUIController::Current();
      if (ui->IsShown(rankUpOk) && rankUp && !rankUp->IsAnimating()) {
        Take(name + "_rank_up");
        ExpectButtonInItsColour(rankUpOk);
        Tap(rankUpOk);
      }
      return ui->IsInteractable("RetryButton") && ui->IsInteractable("QuitButton");
    }, 900)) << "RETRY and QUIT come after the award";
    ui->Frames(5);
    Take(name);
    ExpectInside("ResultsCanvas/Panel/Title");
    bool ownRow = false;
    for (int r = 0; r < 5; ++r) {
      const std::string row = "ResultsCanvas/Panel/Row" + std::to_string(r);
      if (!ui->IsShown(row)) continue;
      ExpectInside(row);
      ownRow = ownRow || ui->TextOf(row + "/Name") == "Player";
    }
    EXPECT_TRUE(ownRow) << "the player's own row";
    ExpectButtonInItsColour("RetryButton");
    ExpectButtonInItsColour("QuitButton");
  };
  lose("results");
  ASSERT_TRUE(Tap("RetryButton"));
  ASSERT_TRUE(FramesUntil([] { return InState(State::GAMEPLAY); }, 120)) << "RETRY starts another match";
  ui->Frames(150);
  lose("results_again");
  ASSERT_TRUE(Tap("QuitButton"));
  ASSERT_TRUE(FramesUntil([&] { return InState(State::MAIN_MENU) && ui->IsShown("StartButton"); }, 120)) << "QUIT: the menu";
  ui->Frames(30);

  // ---- Every popup of the menu: opened by its button, its own buttons inside and closing it ----
  struct PopupCase {
    const char* name;
    std::vector<const char*> open;  // taps that bring it up
    const char* shown;              // shown while it is open
    std::vector<const char*> buttons;
    const char* close;
  };
  const PopupCase popups[] = {
      {"rank_list", {"RankListButton"}, "RankListPopup/Window", {"RankListPopup/Window/BackButton"}, "RankListPopup/Window/BackButton"},
      {"record", {"RecordButton"}, "GameRecordPopup/Window", {"GameRecordPopup/Window/BackButton", "GameRecordPopup/Window/ReplaysButton"},
       "GameRecordPopup/Window/BackButton"},
      // The kept matches, newest first; closing the list leaves the record open.
      {"replays", {"RecordButton", "GameRecordPopup/Window/ReplaysButton"}, "ReplayListPopup/Window",
       {"ReplayListPopup/Window/BackButton", "ReplayListPopup/Window/ReplayScrollView/Content/Row0",
        "ReplayListPopup/Window/ReplayScrollView/Content/Row1"},
       "ReplayListPopup/Window/BackButton"},
      {"tutorial", {"TutorialButton"}, "Tutorial", {"Tutorial/BackButton", "Tutorial/NextButton"}, "Tutorial/BackButton"},
      {"settings", {"SettingsButton"}, "SettingsPanel", {"SoundButton", "RankResetButton"}, "SettingsButton"},
      {"rank_reset", {"SettingsButton", "RankResetButton"}, "Dialog", {"Dialog/OkButton", "Dialog/CancelButton"}, "Dialog/CancelButton"},
      {"tournament", {"TournamentButton"}, "TournamentScreen", {"TournamentStartButton", "TournamentCloseButton"}, "TournamentCloseButton"},
      {"skins", {"SkinButton"}, "SelectButton", {"SelectButton", "CloseButton", "NextSkinButton"}, "CloseButton"},
  };
  for (const PopupCase& c : popups) {
    SCOPED_TRACE(c.name);
    for (const char* tap : c.open) {
      ASSERT_TRUE(FramesUntil([&] { return ui->IsShown(tap); }, 30)) << tap;
      ASSERT_TRUE(Tap(tap)) << tap;
      ui->Frames(25);
    }
    ASSERT_TRUE(ui->IsShown(c.shown));
    Take(c.name);
    for (const char* b : c.buttons) ExpectInside(b);
    if (ui->Find(std::string(c.close) + "/Face")) ExpectButtonInItsColour(c.close);
    ASSERT_TRUE(Tap(c.close));
    ui->Frames(30);
    EXPECT_FALSE(ui->IsShown(c.shown)) << "closed by " << c.close;
    // The settings column stays open after the dialog: folded away again; so does the record
    // after its replay list.
    if (std::string(c.name) == "rank_reset") {
      Tap("SettingsButton");
      ui->Frames(25);
    }
    if (std::string(c.name) == "replays") {
      ASSERT_TRUE(ui->IsShown("GameRecordPopup/Window"));
      Tap("GameRecordPopup/Window/BackButton");
      ui->Frames(30);
    }
  }
  Take("menu_again");
  ExpectInside("StartButton");
}

}  // namespace
}  // namespace gf
