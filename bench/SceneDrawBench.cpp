// Named scenes of the per-frame drawing work that is ours (no GL): turning the main menu's scene
// into a render frame, and laying out and batching a screenful of canvas widgets with text.
#include <benchmark/benchmark.h>

#include "assets/Assets.h"
#include "assets/HomeBackdrop.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/io/ResourceFiles.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/frame/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"

namespace gf {
namespace {

// The backdrop seen by a camera under a light: what the main menu draws each frame.
void BM_CollectMainMenuFrame(benchmark::State& state) {
  Engine engine;
  RegisterGameAssets();
  engine.AddScene(0, "Menu", [] {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject::Create("Light")->AddComponent<Light>();
    Instantiate(Resources::LoadTemplate(k_HOME_BACKDROP_PATH));
  });
  engine.Boot();
  engine.Step(1.0 / 60.0);
  RenderFrame frame;
  for (auto _ : state) {
    CollectRenderFrame(frame, {540, 960});
    benchmark::DoNotOptimize(frame.cameras.data());
  }
}
BENCHMARK(BM_CollectMainMenuFrame);

// `range(0)` buttons (rounded image + label) on one canvas.
void BM_CanvasLayoutAndBatching(benchmark::State& state) {
  ResourceFiles::AddRootsFromEnvironment();
  Engine engine;
  const int buttons = static_cast<int>(state.range(0));
  engine.AddScene(0, "Canvas", [buttons] {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < buttons; ++i) {
      GameObject* b = GameObject::Create("Button", &canvas->GetTransform());
      b->AddComponent<RectTransform>()->m_layout =
          RectLayout::At({0, 0}, {100.0f + (i % 4) * 250.0f, 100.0f + (i / 4) * 120.0f}, {220, 100});
      Image* image = b->AddComponent<Image>();
      image->m_sprite = &Sprites::RoundedRect(24);
      image->m_type = ImageType::Sliced;
      GameObject* label = GameObject::Create("Label", &b->GetTransform());
      label->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
      label->AddComponent<Text>()->m_text = "ＳＴＡＲＴ";
    }
  });
  engine.Boot();
  engine.Step(1.0 / 60.0);
  RenderFrame frame;
  for (auto _ : state) {
    CollectRenderFrame(frame, {1080, 1920});
    benchmark::DoNotOptimize(frame.ui.vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * buttons);
}
BENCHMARK(BM_CanvasLayoutAndBatching)->Arg(8)->Arg(40);

}  // namespace
}  // namespace gf
