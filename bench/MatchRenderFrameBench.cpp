// The CPU side of drawing a twelve-participant match frame, without the GPU: the live scene (board,
// scenery, characters, bullets, effects) turned into the renderer's frame, culled against the
// camera's frustum and the shadow map's box, each object's detail picked. The match runs headless
// under a following camera and a shadow-casting light; counters give the objects and what culling
// left out.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/StateController.h"
#include "assets/MatchModels.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/frame/SceneRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "match/CameraController.h"
#include "match/GameFieldController.h"
#include "match/TouchController.h"
#include "profile/UserData.h"
#include "sim/Random.h"

namespace gf {
namespace {

struct MatchScene {
  std::unique_ptr<UserData> user;
  std::unique_ptr<Engine> engine;
  GameFieldController* driver = nullptr;

  // A match of twelve, `frames` frames after its start.
  explicit MatchScene(int frames) {
    RegisterMatchAssets();
    user = std::make_unique<UserData>("Player", 19200, std::vector<int>{1}, std::vector<int>{1}, 1, 1, true, true,
                                      std::make_unique<TournamentData>(0, false, std::nullopt), false,
                                      std::make_unique<GameRecordData>(0, 0, 0, 0));
    MatchSettings::Current().localUserOverride = user.get();
    MatchSettings::Current().autoplay = true;
    RandomUtils::Shared().SetSeed(5);
    engine = std::make_unique<Engine>();
    engine->AddScene(0, "Match", [] {
      GameObject::Create("StateController")->AddComponent<StateController>();
      GameObject* camera = GameObject::Create("Main Camera");
      camera->SetTag("MainCamera");
      camera->AddComponent<Camera>()->m_farClipPlane = 400.0f;
      camera->AddComponent<CameraController>();
      GameObject* light = GameObject::Create("Light");
      light->GetTransform().SetLocalEulerAngles({52.0f, 28.0f, 0.0f});  // the game's sun
      light->AddComponent<Light>()->m_shadows = LightShadows::Soft;
    });
    engine->Boot();
    GameObject* object = GameObject::Create("GameField");
    {
      BuildScope scope;
      auto* touch = object->AddComponent<TouchController>();
      driver = object->AddComponent<GameFieldController>();
      driver->m_touchController = touch;
    }
    driver->StartGame();
    for (int i = 0; i < frames && !driver->IsOver(); ++i) engine->Step(1.0 / 60.0);
  }
  ~MatchScene() {
    engine.reset();
    MatchSettings::Current().localUserOverride = nullptr;
    MatchSettings::Current().autoplay = false;
  }
};

void Count(benchmark::State& state, const RenderFrame& frame) {
  CullCounts sum;
  for (const CameraPass& pass : frame.cameras) {
    sum.objects += pass.culled.objects;
    sum.outOfView += pass.culled.outOfView;
    sum.outOfShadow += pass.culled.outOfShadow;
  }
  state.counters["objects"] = sum.objects;
  state.counters["out_of_view"] = sum.outOfView;
  state.counters["out_of_shadow"] = sum.outOfShadow;
}

// One frame's collection and culling, the scene standing still 10 s into the match.
void BM_CollectMatchFrame12Players(benchmark::State& state) {
  MatchScene scene(600);
  RenderFrame frame;
  for (auto _ : state) {
    CollectRenderFrame(frame, {540, 960});
    benchmark::DoNotOptimize(frame.cameras.data());
  }
  Count(state, frame);
}
BENCHMARK(BM_CollectMatchFrame12Players)->Unit(benchmark::kMicrosecond);

// A whole frame of our own code as the phone runs it: the engine's step (input, driver, search,
// views, effects) and then the collection, over the first 20 s of the match.
void BM_MatchFrameStepAndCollect12Players(benchmark::State& state) {
  MatchScene scene(0);
  RenderFrame frame;
  int frames = 0;
  for (auto _ : state) {
    if (scene.driver->IsOver() || frames == 1200) {
      state.SkipWithError("the match ended before the benchmark did");
      break;
    }
    scene.engine->Step(1.0 / 60.0);
    CollectRenderFrame(frame, {540, 960});
    benchmark::DoNotOptimize(frame.cameras.data());
    ++frames;
  }
  Count(state, frame);
}
BENCHMARK(BM_MatchFrameStepAndCollect12Players)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
}  // namespace gf
