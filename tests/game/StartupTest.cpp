// The shared start-up on the headless engine: the random streams' seeds every front end starts with.
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "core/EngineRandom.h"
#include "debug/imgui/DebugConsoleOverlay.h"
#include "engine/Engine.h"
#include "engine/PlatformTestUtil.h"
#include "game/CommandLine.h"
#include "game/Startup.h"
#include "match/MatchSettings.h"
#include "sim/Random.h"

namespace gf::test {
namespace {

constexpr int32_t k_PLATFORM_SEED = 42;

struct SeedCase {
  std::optional<int32_t> flag;  // --seed
  int32_t stream;               // the shared stream's seed
  bool engineSourceSeeded;      // the engine's random source follows it too
};

class StartupSeedTest : public testing::TestWithParam<SeedCase> {
 protected:
  void TearDown() override {
    EngineRandom::SetSource(nullptr);
    MatchSettings::Current() = {};
  }
};

TEST_P(StartupSeedTest, SeedsFromTheFlagElseFromThePlatform) {
  const SeedCase c = GetParam();
  ScopedTempPlatform platform;
  platform.Get().SetSeed(k_PLATFORM_SEED);
  EngineRandom::SetSource(nullptr);
  IRandomSource* const defaultSource = &EngineRandom::Source();
  GameOptions options;
  options.seed = c.flag;
  options.lineup = true;  // no profile, no menu: only the start-up is under test
  Engine engine;
  const auto console = AddGameStartup(engine, options, nullptr);
  EXPECT_EQ(console, nullptr) << "no window, no overlay";
  int32_t drawn = 0;
  float engineDrawn = 0;
  bool engineSourceKept = false;
  engine.AddStartupHook([&] {  // right after the start-up's own hooks, before the first scene
    drawn = RandomUtils::Shared().Range(0, 1 << 30);
    engineSourceKept = &EngineRandom::Source() == defaultSource;
    engineDrawn = EngineRandom::Value();
  });
  engine.Boot();

  StandaloneRandom expected(c.stream);
  EXPECT_EQ(drawn, expected.Range(0, 1 << 30));
  EXPECT_EQ(engineSourceKept, !c.engineSourceSeeded);
  if (c.engineSourceSeeded) {
    EXPECT_EQ(engineDrawn, SeededRandomSource(static_cast<uint32_t>(c.stream)).Value());
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, StartupSeedTest,
                         testing::Values(SeedCase{std::nullopt, k_PLATFORM_SEED, false}, SeedCase{7, 7, true}));

}  // namespace
}  // namespace gf::test
