// A whole match as the player's device runs it, without the GPU: a headless engine frame of 1/60 s
// drives the match driver (search, step, results, feedback) and the field view of 12 participants at
// difficulty 5, with the game's models. One iteration is one match from the first step to the end;
// the per-frame median and worst frame are reported as counters (milliseconds).
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/StateController.h"
#include "assets/MatchModels.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "match/GameFieldController.h"
#include "match/TouchController.h"
#include "profile/UserData.h"
#include "sim/Random.h"

namespace gf {
namespace {

void BM_WholeMatch12PlayersDifficulty5(benchmark::State& state) {
  RegisterMatchAssets();
  auto user = std::make_unique<UserData>("Player", 19200, std::vector<int>{1}, std::vector<int>{1}, 1, 1, true, true,
                                         std::make_unique<TournamentData>(0, false, std::nullopt), false,
                                         std::make_unique<GameRecordData>(0, 0, 0, 0));
  MatchSettings::Current().localUserOverride = user.get();
  MatchSettings::Current().autoplay = true;
  std::vector<double> frames;
  int32_t seed = 1;
  for (auto _ : state) {
    RandomUtils::Shared().SetSeed(seed++);
    Engine engine;
    // A shell that takes the results request (its groups are empty).
    engine.AddScene(0, "Match", [] { GameObject::Create("StateController")->AddComponent<StateController>(); });
    engine.Boot();
    GameObject* object = GameObject::Create("GameField");
    GameFieldController* driver;
    {
      BuildScope scope;
      auto* touch = object->AddComponent<TouchController>();
      driver = object->AddComponent<GameFieldController>();
      driver->m_touchController = touch;
    }
    driver->StartGame();
    while (!driver->IsOver()) {
      const auto start = std::chrono::steady_clock::now();
      engine.Step(1.0 / 60.0);
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  MatchSettings::Current().localUserOverride = nullptr;
  MatchSettings::Current().autoplay = false;
  std::sort(frames.begin(), frames.end());
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
  state.counters["worst_ms"] = frames.back();
}
BENCHMARK(BM_WholeMatch12PlayersDifficulty5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gf
