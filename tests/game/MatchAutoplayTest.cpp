// Plays a whole match on the windowed game with `gridfire --autoplay --seed S`: the menu's start
// button presses itself, the search plays every participant, and pictures are taken on the way.
// The profile starts 10 points short of Bronze 2, so the match ends in a rank-up. Checks that the
// match reached RESULTS, that the pictures show something drawn, and that the save file holds the
// experience won, the play count and the round.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;
using gf::test::RunCommand;

// Luminance variance of a picture: a flat colour (nothing drawn) is near 0.
double Variance(const std::string& file) {
  const gf::test::Png png(file);
  if (!png.Loaded()) return -1;
  double sum = 0, sumSq = 0;
  const size_t n = png.PixelCount();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = png.Pixel(i);
    const double lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += lum;
    sumSq += lum * lum;
  }
  const double mean = sum / n;
  return sumSq / n - mean * mean;
}

bool SamePixels(const std::string& a, const std::string& b) {
  const gf::test::Png p(a), q(b);
  if (!p.Loaded() || !q.Loaded() || p.PixelCount() != q.PixelCount()) return false;
  for (size_t i = 0; i < p.PixelCount(); ++i)
    for (int c = 0; c < 3; ++c)
      if (p.Pixel(i)[c] != q.Pixel(i)[c]) return false;
  return true;
}

TEST(MatchAutoplay, AWholeMatchReachesResults) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "autoplay";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  const std::string base = (dir / "match.png").string();
  const std::string bin = Env("GRIDFIRE_BIN_DIR", ".");
  const std::string save = (dir / "data" / "SavedData.dat").string();
  {
    std::ofstream profile(dir / "profile.json");
    profile << R"({"name":"Player","totalExp":70,"skinIDs":[1],"bulletIDs":[1],"selectedSkinID":1,"selectedBulletID":1,)"
            << R"("muteSound":false,"muteVibration":false,"tournamentData":{"lastRound":0,"isLost":false,"lastEndTime":null},)"
            << R"("tutorialFirstView":false,"gameRecordData":{"playCount":0,"winCount":0,"loseCount":0,"killCount":0,"rounds":[]}})";
  }
  int status = 0;
  std::string out = RunCommand(bin + "/gridfire-save encode " + (dir / "profile.json").string() + " " + save, status);
  ASSERT_EQ(status, 0) << out;
  // Menu, the first match's rank list; seed 4 puts the local player out early; then, counted from RESULTS: the results before
  // the award (the panel comes 2.5 s after a loss), the rank-up popup once the stars have landed,
  // the results after the award once the autoplay has closed the popup.
  const std::string cmd = bin + "/gridfire --autoplay --seed 4 --size 270x480 --screenshot " + base +
                          " --screenshot-at 20,120 --results-shots 160,330,475 --data-dir " + (dir / "data").string();
  out = RunCommand(cmd, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("state GAMEPLAY"), std::string::npos) << out;
  EXPECT_NE(out.find("the match reached RESULTS"), std::string::npos) << out;
  std::string previous;
  for (const char* f : {"20", "120", "r160", "r330", "r475"}) {
    const std::string shot = (dir / (std::string("match-") + f + ".png")).string();
    ASSERT_TRUE(std::filesystem::exists(shot)) << shot;
    EXPECT_GT(Variance(shot), 50.0) << shot << " is one flat colour";
    // A kept frame that was not drawn would repeat the last drawn picture.
    if (!previous.empty()) {
      EXPECT_FALSE(SamePixels(previous, shot)) << shot << " repeats " << previous;
    }
    previous = shot;
  }

  out = RunCommand(bin + "/gridfire-save decode " + save, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\"totalExp\":115"), std::string::npos) << "70 + 45 for fourth place: " << out;
  EXPECT_NE(out.find("\"playCount\":1,\"winCount\":0,\"loseCount\":1"), std::string::npos) << out;
  EXPECT_NE(out.find("\"rounds\":[{\"isWin\":false,\"killCount\":0}]"), std::string::npos) << out;
}

// A fresh profile's first match opens the rank list and then the tutorial; an autoplayed run has
// to go through both, pressing their buttons as a player would, and then play the match.
TEST(MatchAutoplay, AFreshProfileGoesThroughTheFirstMatchPopups) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "autoplay-fresh";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  const std::string base = (dir / "match.png").string();
  const std::string bin = Env("GRIDFIRE_BIN_DIR", ".");
  int status = 0;
  // The tutorial's first page (frame 140) and the match being played (420).
  std::string out = RunCommand(bin + "/gridfire --autoplay --seed 5 --size 270x480 --screenshot " + base +
                                   " --screenshot-at 140,420 --data-dir " + (dir / "data").string(),
                               status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("TutorialFirstView.Change!! :False"), std::string::npos) << "the tutorial was never shown: " << out;
  EXPECT_NE(out.find("the match reached RESULTS"), std::string::npos) << out;
  const std::string tutorial = (dir / "match-140.png").string(), match = (dir / "match-420.png").string();
  EXPECT_GT(Variance(match), 50.0) << match << " is one flat colour";
  EXPECT_FALSE(SamePixels(tutorial, match)) << match << " repeats " << tutorial;

  out = RunCommand(bin + "/gridfire-save decode " + (dir / "data" / "SavedData.dat").string(), status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\"tutorialFirstView\":false"), std::string::npos) << "the tutorial was skipped: " << out;
  EXPECT_NE(out.find("\"playCount\":1"), std::string::npos) << out;
}

}  // namespace
