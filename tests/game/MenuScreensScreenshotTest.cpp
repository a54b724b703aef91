// Pictures of the main menu's screens (`gridfire --menu-screen`): the skin panel on an owned and
// on a locked skin with the bullet carousel beneath, the new-skin popup, and the tournament screen
// in each of its states. Each is checked for the colours only that screen puts there.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;
using gf::test::ProfileJson;
using gf::test::RunCommand;
using gf::test::WriteSave;

// "YYYY-MM-DDTHH:MM:SS.0000000Z", `agoSeconds` before now.
std::string UtcText(long agoSeconds) {
  const std::time_t t = std::time(nullptr) - agoSeconds;
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S.0000000Z", &utc);
  return buffer;
}

class MenuScreensScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "menu_screens";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
  }
  void WriteTournament(const std::string& tournament) {
    int status = 0;
    const std::string out = WriteSave(dir / "data", ProfileJson(0, true, tournament), status);
    ASSERT_EQ(status, 0) << out;
  }
  // Shoots `screen` after 40 frames and counts the pixels `match` picks.
  long Shoot(const std::string& screen, const std::string& name, const std::function<bool(int, int, int, int)>& match) {
    const std::string shot = (dir / (name + ".png")).string();
    int status = 0;
    const std::string out = RunCommand(Env("GRIDFIRE_BIN_DIR", ".") + "/gridfire --menu-screen " + screen +
                                           " --size 360x640 --frames 40 --screenshot " + shot + " --data-dir " + (dir / "data").string(),
                                       status);
    EXPECT_EQ(status, 0) << out;
    const gf::test::Png png(shot);
    if (!png.Loaded()) {
      ADD_FAILURE() << "no picture at " << shot;
      return -1;
    }
    long n = 0;
    for (int y = 0; y < png.Height(); ++y)
      for (int x = 0; x < png.Width(); ++x) {
        const unsigned char* p = png.At(x, y);
        if (match(p[0], p[1], p[2], y * 1920 / png.Height())) ++n;
      }
    return n;
  }
  std::filesystem::path dir;
};

// Colour tests; `y` is the row in layout units from the top (0 … 1920).
// The hint's letters, in the band under the skin row where only the hint sits.
bool HintYellow(int r, int g, int b, int y) { return y > 1005 && y < 1075 && r > 230 && g > 190 && g < 235 && b < 130; }
bool PanelYellow(int r, int g, int b, int) { return r > 235 && g > 215 && b < 40; }
bool PanelGreen(int r, int g, int b, int) { return r < 40 && g > 235 && b < 40; }
bool Cream(int r, int g, int b, int) { return r > 250 && g > 240 && b > 225 && b < 240; }

TEST_F(MenuScreensScreenshot, SkinPanelPopupAndTournamentInEachState) {
  WriteTournament(R"({"lastRound":0,"isLost":false,"lastEndTime":null})");
  EXPECT_LT(Shoot("skins", "skins_owned", HintYellow), 10) << "an owned skin shows no hint";
  EXPECT_GT(Shoot("skins-locked", "skins_locked", HintYellow), 40) << "the locked skin's hint";
  EXPECT_GT(Shoot("skin-popup", "skin_popup", Cream), 360 * 640 / 5) << "the popup's window";

  const long firstYellow = Shoot("tournament", "tournament_first", PanelYellow);
  EXPECT_GT(firstYellow, 300) << "round 1 lit";
  WriteTournament(R"({"lastRound":2,"isLost":false,"lastEndTime":")" + UtcText(60) + R"("})");
  EXPECT_GT(Shoot("tournament", "tournament_continue", PanelGreen), 2 * 300) << "two rounds won";
  WriteTournament(R"({"lastRound":2,"isLost":true,"lastEndTime":")" + UtcText(0) + R"("})");
  EXPECT_GT(Shoot("tournament", "tournament_lost", PanelGreen), 300) << "round 1 won, round 2 lost";
}

}  // namespace
