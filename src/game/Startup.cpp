#include "game/Startup.h"

#include <cstdint>

#include "core/EngineRandom.h"
#include "debug/imgui/DebugConsoleOverlay.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/AnalyticsWiring.h"
#include "game/AppIcon.h"
#include "game/CommandLine.h"
#include "game/Lineup.h"
#include "game/MenuScreenAtStart.h"
#include "game/ProfileWiring.h"
#include "game/ReplayWiring.h"
#include "game/Scenes.h"
#include "match/MatchSettings.h"
#include "services/RenderSetup.h"
#include "sim/GameState.h"
#include "sim/Random.h"
#include "storage/UserDataManager.h"
#include "ui/PausePanel.h"

namespace gf {
namespace {

void AddSeeds(Engine& engine, std::optional<int32_t> seed) {
  engine.AddStartupHook([seed] {
    RandomUtils::Shared().SetSeed(seed ? *seed : Platform::Current().GuidHashSeed());
    if (!seed) return;
    // The engine's own source too (opponents' skins and names), so a seeded run draws the same
    // pictures every time.
    // Reseeded at every start-up: a process may boot more than one engine (the tests do).
    static SeededRandomSource s_engineRandom(0);
    s_engineRandom = SeededRandomSource(static_cast<uint32_t>(*seed));
    EngineRandom::SetSource(&s_engineRandom);
  });
}

void AddImageSettings(Engine& engine, const GameOptions& options) {
  if (options.effects) engine.AddHook(Engine::Phase::BeforeRender, [effects = *options.effects] { effects.Apply(); });
  if (options.multisampling)
    engine.AddHook(Engine::Phase::BeforeRender, [samples = *options.multisampling] {
      if (Camera* camera = Camera::Main())
        if (auto* scene = camera->GetGameObject().GetComponent<RenderTextureResolutionController>()) scene->m_samples = samples;
    });
}

void AddGame(Engine& engine, const GameOptions& options) {
  engine.AddStartupHook([] { FollowProfileSettings(UserDataManager::GetUserData()); });
  engine.AddStartupHook([] {
    static Subscription s_rankUps = FollowRankUpsToAnalytics(UserDataManager::GetUserData());
    StartAnalyticsDelivery();
    KeepMatchReplays();
  });
  if (!options.menuScreen.empty()) OpenMenuScreenAtStart(options.menuScreen);
  PauseMatchWhileSuspended(engine);
  AddGameScenes(engine, {options.console, options.consoleOpen});
}

}  // namespace

std::unique_ptr<DebugConsoleOverlay> AddGameStartup(Engine& engine, const GameOptions& options, GLFWwindow* window) {
  std::unique_ptr<DebugConsoleOverlay> console;
  if (options.console && window) console = std::make_unique<DebugConsoleOverlay>(engine, window);
  // Before the first scene: the simulation's pools, so no match allocates its states.
  engine.AddStartupHook([] { GameState::InitializePools(); });
  AddSeeds(engine, options.seed);
  MatchSettings& match = MatchSettings::Current();
  match.autoplay = options.autoplay;
  match.autoStart = options.autoplay;
  match.autoRetries = options.autoplay ? options.matches - 1 : 0;
  match.debugStageThemaId = options.theme;
  AddImageSettings(engine, options);
  // The lineup and the icon show models only: no profile is read or written.
  if (options.lineup) AddLineupScenes(engine);
  else if (!options.icon.empty()) AddIconScenes(engine, options.icon);
  else AddGame(engine, options);
  return console;
}

}  // namespace gf
