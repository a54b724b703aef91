// Named scenes of the engine loop: one headless frame of a busy scene, and a state swap's worth of
// object churn (a template of 20 objects instantiated and destroyed).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Tween.h"

namespace gf {
namespace {

class Spinner : public Component {
 protected:
  void Update() override { GetTransform().Rotate({0, 1, 0}); }
};

Routine Blink(GameObject& object) {
  for (;;) {
    co_await WaitSeconds(0.1);
    object.SetActive(true);
  }
}

class Blinker : public Component {
 protected:
  void Start() override { StartRoutine(Blink(GetGameObject())); }
};

// `objects` spinning objects under 10 roots, a tenth of them running a routine, and `objects` / 5
// looping tweens.
void BM_HeadlessFrame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Engine engine;
  engine.AddScene(0, "Bench", [objects] {
    std::vector<Transform*> roots;
    for (int r = 0; r < 10; ++r) roots.push_back(&GameObject::Create("Root")->GetTransform());
    for (int i = 0; i < objects; ++i) {
      GameObject* o = GameObject::Create("Spinner", roots[i % 10]);
      o->AddComponent<Spinner>();
      if (i % 10 == 0) o->AddComponent<Blinker>();
      if (i % 5 == 0) TweenScale(o->GetTransform(), glm::vec3(2), 1.0).SetLoops(-1, LoopType::Yoyo);
    }
  });
  engine.Boot();
  for (auto _ : state) engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_HeadlessFrame)->Arg(100)->Arg(1000);

void BM_InstantiateAndDestroyGroup(benchmark::State& state) {
  Engine engine;
  engine.AddScene(0, "Bench", nullptr);
  engine.Boot();
  const TemplateRef group = MakeTemplate("Group", [](GameObject& root) {
    for (int i = 0; i < 19; ++i) GameObject::Create("Child", &root.GetTransform())->AddComponent<Spinner>();
  });
  for (auto _ : state) {
    Destroy(Instantiate(group));
    engine.Step(1.0 / 60);
  }
}
BENCHMARK(BM_InstantiateAndDestroyGroup);

}  // namespace
}  // namespace gf
