// The developer console over a match on the windowed game: the same seeded autoplay run is
// pictured with the console's panel open and with no console at all. The panel covers its corner,
// the show button its own, and the match underneath is the same picture: the console changes
// nothing of the game it is drawn over.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;
using gf::test::Png;

bool Same(const Png& a, const Png& b, int x, int y) {
  const unsigned char *p = a.At(x, y), *q = b.At(x, y);
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

// Share of pixels in [x0, x1) × [y0, y1) (from the top) that differ between the two pictures.
double Differing(const Png& a, const Png& b, int x0, int y0, int x1, int y1) {
  long differ = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++total) differ += !Same(a, b, x, y);
  return total ? static_cast<double>(differ) / total : 0;
}

void Shoot(const std::string& name, const std::string& consoleFlag, Png& image) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "console";
  std::filesystem::create_directories(dir);
  const std::string shot = (dir / (name + ".png")).string();
  const std::filesystem::path data = dir / ("data-" + name);
  std::filesystem::remove_all(data);
  std::filesystem::remove(shot);
  const std::string cmd = Env("GRIDFIRE_BIN_DIR", ".") + "/gridfire --autoplay --seed 3 --size 360x640 --frames 347 " +
                          consoleFlag + " --screenshot " + shot + " --data-dir " + data.string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  ASSERT_TRUE(image.Load(shot)) << "no PNG at " << shot;
  ASSERT_EQ(image.Width(), 360);
  ASSERT_EQ(image.Height(), 640);
}

TEST(ConsoleScreenshot, ThePanelOpensOverTheMatchAndLeavesTheRestAsItWas) {
  Png open, none;
  Shoot("open", "--console-open", open);
  Shoot("none", "--no-console", none);
  if (HasFatalFailure()) return;
  EXPECT_GT(Differing(open, none, 6, 616, 40, 634), 0.3) << "the show button in the bottom left corner";
  EXPECT_GT(Differing(open, none, 12, 60, 340, 380), 0.6) << "the tool panel at the top";
  EXPECT_LT(Differing(open, none, 60, 480, 360, 640), 0.005) << "the match below the panel changed";
  EXPECT_LT(Differing(open, none, 0, 420, 360, 600), 0.005) << "the match above the show button changed";
}

}  // namespace
