// Pictures of a seeded twelve-participant match (`gridfire --autoplay --seed 9`) at moments when
// effects play: a shot's muzzle flash and trail (frame 412), a bump's stars and an aura (frame 349).
// Glows are the only warm near-white pixels of the field, so those frames hold many more of them
// than a quiet one before the first shot (frame 247).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;
using gf::test::ProfileJson;
using gf::test::RunCommand;
using gf::test::WriteSave;

// Pixels below the clock that additive warm glows saturate to: red and green high, blue between.
int GlowPixels(const std::string& file) {
  const gf::test::Png png(file);
  if (!png.Loaded()) return -1;
  int n = 0;
  for (int y = 100; y < png.Height(); ++y)
    for (int x = 0; x < png.Width(); ++x) {
      const unsigned char* p = png.At(x, y);
      if (p[0] >= 245 && p[1] >= 200 && p[2] > 120 && p[2] < 235) ++n;
    }
  return n;
}

TEST(EffectsScreenshot, ShotsBumpsAndAurasGlowOnTheField) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "effects";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  const std::string bin = Env("GRIDFIRE_BIN_DIR", ".");
  int status = 0;
  std::string out = WriteSave(dir / "data", ProfileJson(12400), status);
  ASSERT_EQ(status, 0) << out;

  const std::string base = (dir / "effects.png").string();
  out = RunCommand(bin + "/gridfire --autoplay --seed 9 --size 360x640 --frames 413 --screenshot " + base +
                       " --screenshot-at 247,349,412 --data-dir " + (dir / "data").string(),
                   status);
  ASSERT_EQ(status, 0) << out;
  auto shot = [&dir](int f) { return (dir / ("effects-" + std::to_string(f) + ".png")).string(); };
  const int quiet = GlowPixels(shot(247));
  ASSERT_GE(quiet, 0) << shot(247);
  for (int f : {349, 412}) {
    const int glow = GlowPixels(shot(f));
    EXPECT_GT(glow, 2 * quiet + 40) << shot(f) << " shows no effect (quiet frame: " << quiet << ")";
  }
}

}  // namespace
