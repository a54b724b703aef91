// The interface's own per-frame work on a busy screen, without GL: the rank list popup open over
// a menu's rank display (31 rows, each a panel with badge, texts, lock panel and reward, in a
// masked scroll view) laid out, painted into a draw list, and hit-tested by a pointer. The profile
// lives in a fresh temp folder; the popup is found, not reached through its controller's static.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "assets/Assets.h"
#include "assets/MatchModels.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiSystem.h"
#include "profile/UserTempData.h"
#include "storage/DataFolder.h"
#include "storage/UserDataManager.h"
#include "ui/rank/RankDisplayLayout.h"
#include "ui/rank/RankPopups.h"

namespace gf {
namespace {

constexpr glm::ivec2 k_SCREEN{540, 960};

struct RankListScene {
  std::filesystem::path folder;
  std::unique_ptr<Engine> engine;

  RankListScene() {
    folder = std::filesystem::temp_directory_path() / ("gridfire_ui_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    DataFolder::SetPersistentDataPath(folder.string());
    UserDataManager::UnloadForTests();
    UserDataManager::GetUserData().TotalExp.SetValue(2160);  // Gold 1: the list scrolls to the middle
    engine = std::make_unique<Engine>();
    RegisterGameAssets();
    RegisterMatchAssets();
    engine->AddScene(0, "Main", [] {
      Instantiate(RankPopupsTemplate());
      AddMenuRankDisplay(*GameObject::Create("MainPanel"));
    });
    engine->Boot();
    engine->Step(1.0 / 60.0);
    UserTempDataManager::GetUserTempData().rankUpQueue.clear();
    FindObjectOfType<RankListPopupUIController>(true)->Open();
    for (int i = 0; i < 60; ++i) engine->Step(1.0 / 60.0);  // the opening animation is over
  }
  ~RankListScene() {
    engine.reset();
    UserDataManager::UnloadForTests();
    UserTempDataManager::GetUserTempData() = {};
    DataFolder::SetPersistentDataPath("");
    std::filesystem::remove_all(folder);
  }
};

// One drawn frame's interface: every canvas laid out and painted into the draw list.
void BM_UiDrawRankList(benchmark::State& state) {
  RankListScene scene;
  UiDrawList list;
  for (auto _ : state) {
    list.Clear();
    UiSystem::Draw(list, k_SCREEN);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
  state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_UiDrawRankList)->Unit(benchmark::kMicrosecond);

// A press's hit test: every canvas laid out and its targets gathered, topmost found.
void BM_UiRaycastRankList(benchmark::State& state) {
  RankListScene scene;
  const glm::vec2 row(k_SCREEN.x * 0.5f, k_SCREEN.y * 0.5f);
  for (auto _ : state) benchmark::DoNotOptimize(UiSystem::Raycast(row, k_SCREEN));
}
BENCHMARK(BM_UiRaycastRankList)->Unit(benchmark::kMicrosecond);

// Layout alone, as tests and tools ask for it.
void BM_UiLayoutRankList(benchmark::State& state) {
  RankListScene scene;
  for (auto _ : state) UiSystem::Layout(k_SCREEN);
}
BENCHMARK(BM_UiLayoutRankList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gf
