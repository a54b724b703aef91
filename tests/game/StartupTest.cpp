// The shared start-up on the headless engine: the random streams' seeds every front end starts with.
#include <cstdint>
#include <optional>
#include <string>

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

// What the first frame's draws would be after the start-up's hooks, on a fresh engine.
struct FirstDraws {
  int32_t stream = 0;
  float engine = 0;
  bool engineSourceKept = false;  // the default source is still installed
};

FirstDraws StartUp(const GameOptions& options) {
  EngineRandom::SetSource(nullptr);
  IRandomSource* const defaultSource = &EngineRandom::Source();
  Engine engine;
  const auto console = AddGameStartup(engine, options, nullptr);
  EXPECT_EQ(console, nullptr) << "no window, no overlay";
  FirstDraws drawn;
  engine.AddStartupHook([&] {  // right after the start-up's own hooks, before the first scene
    drawn.stream = RandomUtils::Shared().Range(0, 1 << 30);
    drawn.engineSourceKept = &EngineRandom::Source() == defaultSource;
    drawn.engine = EngineRandom::Value();
  });
  engine.Boot();
  return drawn;
}

// One process, one start-up after another (as the tests boot many engines): each follows its own flag.
TEST(StartupTest, SeedsFromTheFlagElseFromThePlatform) {
  const SeedCase cases[] = {{std::nullopt, k_PLATFORM_SEED, false}, {7, 7, true}, {8, 8, true}, {std::nullopt, k_PLATFORM_SEED, false}};
  ScopedTempPlatform platform;
  platform.Get().SetSeed(k_PLATFORM_SEED);
  for (const SeedCase& c : cases) {
    SCOPED_TRACE(c.flag ? "--seed " + std::to_string(*c.flag) : std::string("no --seed"));
    GameOptions options;
    options.seed = c.flag;
    options.lineup = true;  // no profile, no menu: only the start-up is under test
    const FirstDraws drawn = StartUp(options);
    EXPECT_EQ(drawn.stream, StandaloneRandom(c.stream).Range(0, 1 << 30));
    EXPECT_EQ(drawn.engineSourceKept, !c.engineSourceSeeded);
    if (c.engineSourceSeeded) {
      EXPECT_EQ(drawn.engine, SeededRandomSource(static_cast<uint32_t>(c.stream)).Value());
    }
  }
  EngineRandom::SetSource(nullptr);
  MatchSettings::Current() = {};
}

}  // namespace
}  // namespace gf::test
