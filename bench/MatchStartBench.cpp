// The frames a match starts with, headless (no GPU): building a 12-participant match (the driver's
// set-up: characters, name boards, roads, colliders) and its first frame (the characters shown,
// their name boards baked, the first step). Both fall behind the start's cover or in the fly-in,
// where no frame may stall; their times are reported as counters (milliseconds, worst and median
// over the iterations).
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

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_MatchBuildAndFirstFrame12Players(benchmark::State& state) {
  RegisterMatchAssets();
  auto user = std::make_unique<UserData>("Player", 19200, std::vector<int>{1}, std::vector<int>{1}, 1, 1, true, true,
                                         std::make_unique<TournamentData>(0, false, std::nullopt), false,
                                         std::make_unique<GameRecordData>(0, 0, 0, 0));
  MatchSettings::Current().localUserOverride = user.get();
  MatchSettings::Current().autoplay = true;
  std::vector<double> builds, firsts;
  int32_t seed = 1;
  for (auto _ : state) {
    RandomUtils::Shared().SetSeed(seed++);
    Engine engine;
    engine.AddScene(0, "Match", [] { GameObject::Create("StateController")->AddComponent<StateController>(); });
    engine.Boot();
    const auto start = std::chrono::steady_clock::now();
    GameObject* object = GameObject::Create("GameField");
    {
      BuildScope scope;
      auto* touch = object->AddComponent<TouchController>();
      object->AddComponent<GameFieldController>()->m_touchController = touch;
    }
    builds.push_back(Ms(start));
    const auto first = std::chrono::steady_clock::now();
    engine.Step(1.0 / 60.0);
    firsts.push_back(Ms(first));
  }
  MatchSettings::Current().localUserOverride = nullptr;
  MatchSettings::Current().autoplay = false;
  std::sort(builds.begin(), builds.end());
  std::sort(firsts.begin(), firsts.end());
  state.counters["build_median_ms"] = builds[builds.size() / 2];
  state.counters["build_worst_ms"] = builds.back();
  state.counters["first_frame_median_ms"] = firsts[firsts.size() / 2];
  state.counters["first_frame_worst_ms"] = firsts.back();
}
BENCHMARK(BM_MatchBuildAndFirstFrame12Players)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
}  // namespace gf
