// A picture of the name strip over a seeded twelve-participant match (`gridfire --autoplay --seed 2`)
// a few seconds after the start: the panels at the strip's smallest scale in the top right corner,
// the local player's on its orange plate (still in the match, moving up as others fall), the names
// in white.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;
using gf::test::ProfileJson;
using gf::test::RunCommand;
using gf::test::WriteSave;

TEST(NameStripScreenshot, TwelvePanelsInTheTopRightCorner) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "namestrip";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  const std::string bin = Env("GRIDFIRE_BIN_DIR", ".");
  int status = 0;
  std::string out = WriteSave(dir / "data", ProfileJson(12400), status);
  ASSERT_EQ(status, 0) << out;

  const std::string shot = (dir / "namestrip.png").string();
  out = RunCommand(bin + "/gridfire --autoplay --seed 2 --size 540x960 --frames 467 --screenshot " + shot +
                       " --data-dir " + (dir / "data").string(),
                   status);
  ASSERT_EQ(status, 0) << out;
  const gf::test::Png png(shot);
  ASSERT_TRUE(png.Loaded()) << shot;
  const int w = png.Width(), h = png.Height();

  // Rows of the picture (top down) that cross the own orange plate, and white letter pixels, in
  // the strip's corner and in the rest of the top of the screen.
  int orangeRows = 0, whiteInStrip = 0, orangeElsewhere = 0;
  for (int y = 0; y < h / 2; ++y) {
    bool orangeRow = false;
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = png.At(x, y);
      const bool orange = p[0] > 200 && p[1] > 115 && p[1] < 165 && p[2] < 55;  // not the gold badges
      const bool white = p[0] > 235 && p[1] > 235 && p[2] > 235;
      const bool inStrip = x > w * 0.55 && y < h * 0.4;
      if (orange && inStrip) orangeRow = true;
      if (orange && !inStrip) ++orangeElsewhere;
      if (white && inStrip) ++whiteInStrip;
    }
    orangeRows += orangeRow;
  }
  // The own panel: 56 units × 0.7 × 0.5 px per unit ≈ 20 rows in, 0.7 of that as a results row
  // (the seeded match's local player is still in, its row passing another's as it moves up).
  EXPECT_GE(orangeRows, 8) << shot;
  EXPECT_LE(orangeRows, 26) << shot;
  EXPECT_LT(orangeElsewhere, 50) << shot;
  EXPECT_GT(whiteInStrip, 400) << shot << ": no names in the strip";
}

}  // namespace
