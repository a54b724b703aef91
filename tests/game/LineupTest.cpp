// Runs `gridfire --lineup --screenshot` and checks the picture: fifteen figures in a 5 × 3 grid on
// the meadow, each standing where its cell is, and a few of the colours that tell them apart.
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;
using gf::test::Png;

int Distance(const unsigned char* a, const unsigned char* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}
bool Sky(const unsigned char* p) { return p[2] > p[0] + 30 && p[2] > 200 && p[1] > 180; }

// Where each figure stands in a 1280 × 900 picture (skin 1 top left, reading order).
constexpr int k_ROW_Y[3] = {290, 440, 630};
constexpr int k_COLUMN_X[3][5] = {{335, 490, 640, 790, 945}, {300, 470, 640, 810, 980}, {255, 445, 640, 830, 1020}};

TEST(LineupTest, FifteenFiguresStandInTheirCells) {
  const std::filesystem::path dir = Env("GRIDFIRE_TEST_TMP", "/tmp");
  const std::string shot = (dir / "lineup.png").string();
  std::filesystem::remove(shot);
  const std::string cmd = Env("GRIDFIRE_BIN_DIR", ".") + "/gridfire --lineup --screenshot " + shot +
                          " --size 1280x900 --frames 20 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  Png image;
  ASSERT_TRUE(image.Load(shot)) << "no PNG at " << shot;
  ASSERT_EQ(image.Width(), 1280);
  ASSERT_EQ(image.Height(), 900);

  // The meadow's own colour, from an empty corner of the ground; figures and their shadows differ.
  const unsigned char* meadow = image.At(150, 800);
  ASSERT_GT(meadow[1], meadow[0] + 25) << "the ground is the meadow";
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 5; ++column) {
      const int cx = k_COLUMN_X[row][column], cy = k_ROW_Y[row];
      int figure = 0, total = 0;
      for (int y = cy - 45; y <= cy + 45; ++y)
        for (int x = cx - 45; x <= cx + 45; ++x, ++total)
          if (Distance(image.At(x, y), meadow) > 60 && !Sky(image.At(x, y))) ++figure;
      EXPECT_GT(figure, total / 4) << "no figure for skin " << row * 5 + column + 1;
    }
  }
  // The panda (skin 6) has black patches; the lion (5) a dark orange mane; the penguin (15) a
  // black back; the rabbit (3) is mostly white.
  auto count = [&](int skin, auto&& test) {
    const int row = (skin - 1) / 5, column = (skin - 1) % 5;
    int n = 0;
    for (int y = k_ROW_Y[row] - 50; y <= k_ROW_Y[row] + 50; ++y)
      for (int x = k_COLUMN_X[row][column] - 50; x <= k_COLUMN_X[row][column] + 50; ++x) n += test(image.At(x, y));
    return n;
  };
  auto dark = [](const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] < 70; };
  auto white = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  auto mane = [](const unsigned char* p) { return p[0] > 120 && p[0] > p[1] + 40 && p[1] > p[2] + 10; };
  EXPECT_GT(count(6, dark), 300);
  EXPECT_GT(count(15, dark), 800);
  EXPECT_GT(count(3, white), 800);
  EXPECT_GT(count(5, mane), 500);
}

}  // namespace
