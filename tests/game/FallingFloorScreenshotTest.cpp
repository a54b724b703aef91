// Pictures of a seeded four-participant match (`gridfire --autoplay --seed 1`, board 5, meadow)
// around the first fall: before the warning (engine frame 1097), during the warning blink (1230,
// match frame 1000), just after the drop (1740, match frame 1510) and while a participant who fell
// with the floor is in its death sequence (1767). The blinking road pieces are the only
// pink pixels of the field, so the warning frame holds many of them and the others almost none.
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

// Pixels below the clock in the blink's pink: red high, green and blue well under it and alike.
int PinkPixels(const std::string& file) {
  const gf::test::Png png(file);
  if (!png.Loaded()) return -1;
  int n = 0;
  for (int y = png.Height() / 6; y < png.Height(); ++y)
    for (int x = 0; x < png.Width(); ++x) {
      const unsigned char* p = png.At(x, y);
      if (p[0] > 190 && p[0] - p[1] > 45 && std::abs(p[1] - p[2]) < 40) ++n;
    }
  return n;
}

TEST(FallingFloorScreenshot, TheRegionBlinksBeforeItFalls) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "falling_floor";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  const std::string bin = Env("GRIDFIRE_BIN_DIR", ".");
  int status = 0;
  std::string out = WriteSave(dir / "data", ProfileJson(0), status);
  ASSERT_EQ(status, 0) << out;

  const std::string base = (dir / "fall.png").string();
  out = RunCommand(bin + "/gridfire --autoplay --seed 1 --size 216x384 --frames 1767 --screenshot " + base +
                       " --screenshot-at 1097,1230,1740,1767 --data-dir " + (dir / "data").string(),
                   status);
  ASSERT_EQ(status, 0) << out;
  ASSERT_NE(out.find("fall step 0 warns at match frame 900"), std::string::npos) << out;
  ASSERT_NE(out.find("fall step 0 drops at match frame 1500"), std::string::npos) << out;
  auto shot = [&dir](int f) { return (dir / ("fall-" + std::to_string(f) + ".png")).string(); };
  const int before = PinkPixels(shot(1097));
  const int warning = PinkPixels(shot(1230));
  const int dropped = PinkPixels(shot(1740));
  ASSERT_GE(before, 0) << shot(1097);
  ASSERT_GE(dropped, 0) << shot(1740);
  EXPECT_GT(warning, 4 * before + 150) << shot(1230) << " shows no blink (before: " << before << ")";
  EXPECT_LT(dropped, warning / 10) << shot(1740) << " still blinks after the drop";
  EXPECT_GE(PinkPixels(shot(1767)), 0) << shot(1767);
}

}  // namespace
