// The main menu's screens drawn by the real renderer (software GL under Xvfb) and saved as PNGs:
// the menu, the open settings, the rank-reset dialog and every tutorial page, reached by presses
// through the interface. One window size per run (GRIDFIRE_SHOT_SIZE), as textures live with their
// GL context.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/Engine.h"
#include "engine/backends/desktop/DesktopBackend.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/ProfileWiring.h"
#include "game/Scenes.h"
#include "sim/GameState.h"
#include "sim/Random.h"
#include "storage/DataFolder.h"
#include "storage/UserDataManager.h"

#include "GameTaps.h"
#include "RunGame.h"

namespace gf {
namespace {

using gf::test::Env;

// One captured screen. The name goes into the PNG's file name and the failure messages. The pixels
// are RGBA bytes, kept in memory so that the comparisons at the end can set each screen against
// others taken earlier.
struct Shot {
  std::string name;
  std::vector<uint8_t> pixels;
};

// Mean absolute difference per channel between two pictures of one size.
double Difference(const Shot& a, const Shot& b) {
  // Runs over every byte, alpha included: if red, green and blue each differ by 4 and alpha is
  // equal, the result is 3. Both pictures must be equally large and not empty.
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
  return sum / static_cast<double>(a.pixels.size());
}

// Variance of the luminance, as the mean of squares minus the squared mean. One flat colour gives
// about 0; half black and half white gives 32512.5 - 127.5² = 16256.25.
double Variance(const Shot& s) {
  double sum = 0, sumSq = 0;
  const size_t n = s.pixels.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    const double lum = 0.299 * s.pixels[i * 4] + 0.587 * s.pixels[i * 4 + 1] + 0.114 * s.pixels[i * 4 + 2];
    sum += lum;
    sumSq += lum * lum;
  }
  return sumSq / n - (sum / n) * (sum / n);
}

TEST(MenuScreenshotTest, EveryMenuScreenIsDrawn) {
  const std::string size = Env("GRIDFIRE_SHOT_SIZE", "720x1280");
  // "720x1280" splits at index 3 into 720 and 1280.
  const int w = std::stoi(size.substr(0, size.find('x'))), h = std::stoi(size.substr(size.find('x') + 1));
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "menu_screens";
  std::filesystem::create_directories(dir);
  const std::filesystem::path data = dir / ("data_" + size);
  // Only this size's save data is wiped, so the run starts without an earlier profile while
  // pictures of other sizes stay.
  std::filesystem::remove_all(data);
  DataFolder::SetPersistentDataPath(data.string());

  auto owned = test::HiddenWindow(w, h);
  // Kept because the engine takes over ownership below, while the pixels are still read through
  // the backend.
  DesktopBackend* backend = owned.get();
  if (!backend->IsOpen()) GTEST_SKIP() << "no GL ES 3 context";
  Engine engine(std::move(owned));
  engine.AddStartupHook([] { GameState::InitializePools(); });
  // A fixed seed makes random choices repeat from run to run.
  engine.AddStartupHook([] { RandomUtils::Shared().SetSeed(7); });
  engine.AddStartupHook([] { FollowProfileSettings(UserDataManager::GetUserData()); });
  AddGameScenes(engine);
  engine.Boot();
  UiDriver ui(engine);

  std::vector<Shot> shots;
  auto take = [&](const std::string& name) {
    Shot shot{name, {}};
    int sw = 0, sh = 0;
    ui.Frames(1);  // drawn, then read back
    ASSERT_TRUE(backend->ReadPixels(shot.pixels, sw, sh));
    ASSERT_EQ(sw, w);
    ASSERT_EQ(sh, h);
    const std::string file = (dir / (size + "_" + name + ".png")).string();
    ASSERT_TRUE(stbi_write_png(file.c_str(), sw, sh, 4, shot.pixels.data(), sw * 4)) << file;
    shots.push_back(std::move(shot));
  };

  ui.Frames(30);
  take("menu");
  ASSERT_TRUE(ui.Click("SettingsButton"));
  ui.Frames(25);
  take("settings");
  ASSERT_TRUE(ui.Click("RankResetButton"));
  ui.Frames(25);
  take("rank_reset");
  ASSERT_TRUE(ui.Click("CancelButton"));
  ui.Frames(20);
  // Opened again because the tutorial button is pressed from the settings.
  ASSERT_TRUE(ui.Click("SettingsButton"));
  ui.Frames(25);
  ASSERT_TRUE(ui.Click("TutorialButton"));
  ui.Frames(25);
  take("tutorial_0");
  for (int page = 1; page < 4; ++page) {
    ASSERT_TRUE(ui.Click("Tutorial/NextButton"));
    ui.Frames(20);
    take("tutorial_" + std::to_string(page));
  }

  for (const Shot& shot : shots) {
    EXPECT_GT(Variance(shot), 100.0) << shot.name << ": one flat colour";
    // The menu is skipped, as its difference from itself is 0.
    if (&shot != &shots.front()) {
      EXPECT_GT(Difference(shot, shots.front()), 0.5) << shot.name << " looks like the bare menu";
    }
  }
  // Indexes 0 to 2 are the menu, settings and dialog, and 3 is tutorial_0, so the first pair
  // compared is tutorial_1 with tutorial_0.
  for (size_t i = 4; i < shots.size(); ++i) EXPECT_GT(Difference(shots[i], shots[i - 1]), 1.0) << shots[i].name << ": the same page";
  UserDataManager::UnloadForTests();
  DataFolder::SetPersistentDataPath("");
}

}  // namespace
}  // namespace gf
