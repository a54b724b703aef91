// Runs `gridfire --screenshot` and checks the picture: the asked size, a real image (not one flat
// colour) and the main menu's backdrop in it (meadow, roads, sky-lit title).
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;
using gf::test::Png;

class ScreenshotTest : public testing::Test {
 protected:
  void Shoot(const std::string& size, int frames) {
    const std::filesystem::path dir = Env("GRIDFIRE_TEST_TMP", "/tmp");
    shot = (dir / ("menu_" + size + ".png")).string();
    const std::string data = (dir / "data").string();
    std::filesystem::remove(shot);
    std::filesystem::create_directories(data);
    const std::string cmd = Env("GRIDFIRE_BIN_DIR", ".") + "/gridfire --screenshot " + shot + " --size " + size +
                            " --frames " + std::to_string(frames) + " --data-dir " + data + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    ASSERT_TRUE(image.Load(shot)) << "no PNG at " << shot;
  }
  std::string shot;
  Png image;
};

TEST_F(ScreenshotTest, MainMenuShowsTheBackdrop) {
  Shoot("450x800", 30);
  ASSERT_EQ(image.Width(), 450);
  ASSERT_EQ(image.Height(), 800);

  long meadow = 0, road = 0, title = 0, total = 0;
  double sum = 0, sumSq = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const unsigned char* p = image.At(x, y);
      const int r = p[0], g = p[1], b = p[2];
      const double lum = 0.299 * r + 0.587 * g + 0.114 * b;
      sum += lum;
      sumSq += lum * lum;
      ++total;
      if (g > r + 25 && g > b + 25) ++meadow;                            // the island's grass
      if (r > 170 && g > 160 && b > 130 && r - b < 60 && r >= b) ++road;  // cream road slabs
      if (y < image.Height() / 4 && r > 235 && g > 235 && b > 235) ++title;      // white letters up top
    }
  }
  const double mean = sum / total, variance = sumSq / total - mean * mean;
  EXPECT_GT(variance, 100.0) << "one flat colour";
  EXPECT_GT(meadow, total * 30 / 100) << "the meadow should fill much of the view";
  EXPECT_GT(road, total * 3 / 100) << "the roads should be visible";
  EXPECT_GT(title, 300) << "the title should be drawn at the top";
}

TEST_F(ScreenshotTest, LandscapeWindowIsFilledByTheMeadowToBothEdges) {
  Shoot("800x450", 5);
  ASSERT_EQ(image.Width(), 800);
  ASSERT_EQ(image.Height(), 450);
  // The island is wider than a landscape view: grass, not sky, meets both sides of the window.
  long grass = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x : {2, image.Width() - 3}) {
      const unsigned char* p = image.At(x, y);
      if (p[1] > p[0] + 25 && p[1] > p[2] + 25) ++grass;
    }
  EXPECT_GT(grass, image.Height());
}

}  // namespace
