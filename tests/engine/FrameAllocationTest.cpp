// Once a steady screen has been drawn, laying it out, hit-testing it and collecting its frame
// allocate nothing: the interface's passes and the scene walk keep their buffers from frame to frame.
#include <gtest/gtest.h>

#include <functional>

#include "CountAllocations.h"
#include "EngineTestUtil.h"
#include "engine/frame/SceneRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprites.h"

namespace gf {
namespace {

using test::CountAllocations;

class FrameAllocationTest : public test::EngineTest {
 protected:
  // A camera over a few models under a light, and a canvas of rows (image, masked strip, a fading
  // group) without text, whose painting would allocate in the font's layout.
  void BuildScene() {
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>();
    camera->GetTransform().SetLocalPosition({0, 0, -10});
    GameObject::Create("Light")->AddComponent<Light>();
    auto mesh = std::make_shared<Mesh>(Mesh::Box());
    auto material = std::make_shared<Material>();
    for (int i = 0; i < 20; ++i) {
      GameObject* model = GameObject::Create("Model");
      model->GetTransform().SetLocalPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 0});
      model->AddComponent<MeshRenderer>(mesh, material);
    }
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
      GameObject* row = GameObject::Create("Row", &canvas->GetTransform());
      row->AddComponent<RectTransform>()->m_layout = RectLayout::At({0.5f, 1.0f}, {0, -100.0f - 140.0f * i}, {900, 120});
      Image* panel = row->AddComponent<Image>();
      panel->m_sprite = &Sprites::RoundedRect(24);
      panel->m_type = ImageType::Sliced;
      row->AddComponent<Mask>();
      if (i % 3 == 0) row->AddComponent<CanvasGroup>()->m_alpha = 0.5f;
      GameObject* strip = GameObject::Create("Strip", &row->GetTransform());
      strip->AddComponent<RectTransform>()->m_layout = RectLayout::At({0, 0.5f}, {450, 0}, {1000, 40});
      strip->AddComponent<Image>()->m_color = Color(1, 0, 0, 1);
    }
  }
};

TEST_F(FrameAllocationTest, ASteadyFrameAllocatesNothing) {
  BuildScene();
  Frames(2);
  const glm::ivec2 screen{540, 960};
  RenderFrame frame;
  CollectRenderFrame(frame, screen);
  ASSERT_EQ(frame.cameras.size(), 1u);
  ASSERT_GT(frame.cameras[0].items.size(), 0u);
  ASSERT_GT(frame.ui.vertices.size(), 0u);
  const glm::vec2 row(270.0f, 960.0f - 50.0f * 540.0f / 1080.0f);
  ASSERT_NE(UiSystem::Raycast(row, screen), nullptr);

  EXPECT_EQ(CountAllocations([&] { UiSystem::Layout(screen); }), 0);
  EXPECT_EQ(CountAllocations([&] { UiSystem::Raycast(row, screen); }), 0);
  EXPECT_EQ(CountAllocations([&] { CollectRenderFrame(frame, screen); }), 0);
}

}  // namespace
}  // namespace gf
