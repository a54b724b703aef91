// Screenshots each of the four stage themes mid-match (`gridfire --autoplay --theme T`) and checks
// that the theme shows and reads: its floor fills much of the view, its roads stand apart from the
// floor, and the four pictures differ. The pictures stay in the test's folder for a look.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;

struct Rgb {
  double r, g, b;
};

double Distance(Rgb a, Rgb b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

struct Theme {
  int number;
  const char* name;
  Rgb floor, road;  // as lit in a match, sRGB 0 … 255
};

// Shares of the picture near the floor and the road colours, and its mean colour.
struct Reading {
  double floorShare = 0, roadShare = 0;
  Rgb mean{0, 0, 0};
};

Reading Read(const std::string& file, const Theme& theme) {
  Reading out;
  const gf::test::Png png(file);
  if (!png.Loaded()) return out;
  const long n = static_cast<long>(png.PixelCount());
  long floor = 0, road = 0;
  for (long i = 0; i < n; ++i) {
    const unsigned char* p = png.Pixel(static_cast<size_t>(i));
    const Rgb c{double(p[0]), double(p[1]), double(p[2])};
    out.mean.r += c.r / n;
    out.mean.g += c.g / n;
    out.mean.b += c.b / n;
    if (Distance(c, theme.floor) < 40) ++floor;
    if (Distance(c, theme.road) < 40) ++road;
  }
  out.floorShare = double(floor) / n;
  out.roadShare = double(road) / n;
  return out;
}

TEST(ThemeScreenshots, EachThemeShowsItsFloorAndRoadsApart) {
  const std::array<Theme, 4> themes = {{{1, "meadow", {124, 199, 102}, {232, 220, 194}},
                                        {2, "desert", {235, 203, 139}, {192, 112, 74}},
                                        {3, "snow", {230, 238, 247}, {101, 133, 176}},
                                        {4, "night", {38, 43, 69}, {168, 178, 216}}}};
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "themes";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  // A profile past the tutorial, so every theme's match starts on the same frame.
  int status = 0;
  const std::string out = gf::test::WriteSave(dir / "data", gf::test::ProfileJson(0), status);
  ASSERT_EQ(status, 0) << out;
  std::array<Reading, 4> readings;
  for (size_t t = 0; t < themes.size(); ++t) {
    const std::string shot = (dir / (std::string(themes[t].name) + ".png")).string();
    // Past the fly-in and the start, the camera following the local player.
    const std::string cmd = Env("GRIDFIRE_BIN_DIR", ".") + "/gridfire --autoplay --seed 3 --theme " +
                            std::to_string(themes[t].number) + " --size 216x384 --frames 447 --screenshot " + shot +
                            " --data-dir " + (dir / "data").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    readings[t] = Read(shot, themes[t]);
    std::printf("%s: floor %.2f road %.3f mean %.0f %.0f %.0f\n", themes[t].name, readings[t].floorShare,
                readings[t].roadShare, readings[t].mean.r, readings[t].mean.g, readings[t].mean.b);
    EXPECT_GT(readings[t].floorShare, 0.25) << themes[t].name << ": the floor should fill much of the view";
    // The scene is drawn at 70.8 % and stretched, so thin roads keep their exact colour on fewer pixels.
    EXPECT_GT(readings[t].roadShare, 0.005) << themes[t].name << ": the roads should show";
    EXPECT_GT(Distance(themes[t].floor, themes[t].road), 90) << themes[t].name << ": roads and floor too alike";
  }
  for (size_t a = 0; a < readings.size(); ++a)
    for (size_t b = a + 1; b < readings.size(); ++b)
      EXPECT_GT(Distance(readings[a].mean, readings[b].mean), 25) << themes[a].name << " looks like " << themes[b].name;
}

}  // namespace
