/*
 * Drives the canvas UI and the collection of a render frame, and checks what comes out. Buttons
 * are tapped by injecting mouse or touch input, starting a frame with Input::BeginFrame and then
 * letting UiSystem::ProcessPointers find the target, in that order; clicks arrive by subscription
 * in a list of names. Other tests read the vertices that drawing yields, the cameras and items a
 * frame collects, and the copying of a shared material.
 */
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/ScreenFade.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/frame/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace gf::test {
namespace {

const glm::ivec2 k_SCREEN(1080, 1920);  // the canvases' reference size: one unit is one pixel

// A canvas with buttons laid out in canvas units; pointer input is injected through Input.
class UiEventTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Input and UiSystem are reached through static functions, not through the fixture; resetting
    // them before and after each test keeps a held button from reaching the next one.
    Input::Reset();
    UiSystem::Reset();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    Input::Reset();
    UiSystem::Reset();
    EngineTest::TearDown();
  }
  // The centre is measured from the parent's bottom-left corner in canvas units: {300, 300} with
  // size {200, 100} covers x 200..400 and y 250..350. A null parent means the canvas itself.
  Button* MakeButton(const char* name, glm::vec2 centre, glm::vec2 size, Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : &canvas->GetTransform());
    o->AddComponent<RectTransform>()->m_layout = RectLayout::At({0, 0}, centre, size);
    o->AddComponent<Image>();
    Button* b = o->AddComponent<Button>();
    // The handler captures name as a bare pointer, so the text must outlive the clicks; the string
    // literals passed here do.
    subscriptions.push_back(b->OnClick().Subscribe([this, name](const Unit&) { clicks.push_back(name); }));
    return b;
  }
  void Press(glm::vec2 p) {
    // The pointer moves before the button changes, so the press lands at p; the Pump makes it a
    // frame of its own, apart from the release.
    Input::OnMouseMove(p);
    Input::OnMouseButton(0, true);
    Pump();
  }
  void Release(glm::vec2 p) {
    Input::OnMouseMove(p);
    Input::OnMouseButton(0, false);
    Pump();
  }
  void Pump() {
    Input::BeginFrame();
    UiSystem::ProcessPointers(k_SCREEN);
  }
  void Tap(glm::vec2 p) {
    Press(p);
    Release(p);
  }

  GameObject* canvas = nullptr;
  std::vector<std::string> clicks;
  std::vector<Subscription> subscriptions;
};

TEST_F(UiEventTest, ATapClicksTheButtonUnderIt) {
  MakeButton("Start", {300, 300}, {200, 100});
  MakeButton("Quit", {700, 300}, {200, 100});
  Tap({310, 320});
  Tap({700, 260});
  Tap({500, 300});  // between the two
  EXPECT_EQ(clicks, (std::vector<std::string>{"Start", "Quit"}));
}

TEST_F(UiEventTest, ReleasingElsewhereIsNoClickAndHoldingShowsPressed) {
  Button* b = MakeButton("Start", {300, 300}, {200, 100});
  Press({300, 300});
  EXPECT_TRUE(b->IsPressed());
  Pump();  // held for a frame
  Release({900, 900});
  EXPECT_FALSE(b->IsPressed());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiEventTest, TheTopmostTargetTakesThePointer) {
  MakeButton("Back", {300, 300}, {400, 400});
  MakeButton("Front", {300, 300}, {100, 100});  // later sibling: drawn over the first
  Tap({300, 300});
  // Inside Back, which spans 100..500, but outside Front's 250..350.
  Tap({150, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

TEST_F(UiEventTest, GroupsAndFlagsDecideWhoMayClick) {
  GameObject* panel = GameObject::Create("Panel", &canvas->GetTransform());
  panel->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  Button* b = MakeButton("InPanel", {300, 300}, {200, 100}, &panel->GetTransform());

  group->m_interactable = false;
  Tap({300, 300});
  EXPECT_FALSE(b->IsInteractable());
  group->m_interactable = true;
  b->m_interactable = false;
  Tap({300, 300});
  b->m_interactable = true;
  panel->SetActive(false);
  Tap({300, 300});
  panel->SetActive(true);
  Tap({300, 300});
  // Four taps, one click: the group's flag, the button's flag and the inactive panel each stop
  // one.
  EXPECT_EQ(clicks, (std::vector<std::string>{"InPanel"}));

  // A group that does not block raycasts lets the pointer reach what lies beneath.
  MakeButton("Under", {300, 300}, {200, 100})->GetTransform().SetAsFirstSibling();
  // InPanel still lies over Under at this point, so the tap gets through only because the group
  // stops catching raycasts.
  group->m_blocksRaycasts = false;
  Tap({300, 300});
  EXPECT_EQ(clicks.back(), "Under");
}

TEST_F(UiEventTest, AScreenFadeSwallowsNewPresses) {
  MakeButton("Start", {300, 300}, {200, 100});
  ScreenFade* fade = GameObject::Create("Fade")->AddComponent<ScreenFade>();
  // A half-transparent fade blocks as well; the tap made at opacity 0 gets through, hence one
  // click in the end.
  fade->SetOpacity(0.5f);
  Tap({300, 300});
  fade->SetOpacity(0.0f);
  Tap({300, 300});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Start"}));
}

TEST_F(UiEventTest, TouchesWorkLikeTheMouseAndCanvasUnitsScaleWithTheScreen) {
  MakeButton("Start", {300, 300}, {200, 100});
  // Half the reference size: a canvas unit is half a pixel.
  const glm::ivec2 half(540, 960);
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(half), 0.5f);
  // Screen pixel 150 divided by the scale 0.5 is canvas unit 300, the button's centre. Pump is not
  // used because it passes the full-size screen.
  Input::OnTouch(7, {150, 150}, true);
  Input::BeginFrame();
  UiSystem::ProcessPointers(half);
  Input::OnTouch(7, {150, 150}, false);
  Input::BeginFrame();
  UiSystem::ProcessPointers(half);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Start"}));
}

// An expanding canvas holds its whole reference rectangle on any screen, filling one side of it.
TEST_F(EngineTest, AnExpandingCanvasHoldsTheReferenceInEitherOrientation) {
  Canvas& canvas = *GameObject::Create("Expanding")->AddComponent<Canvas>();
  canvas.m_expand = true;
  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(960, 540), glm::ivec2(1080, 2340), glm::ivec2(2340, 1080),
                            glm::ivec2(720, 1280)}) {
    // The visible canvas in its own units. On 960x540 the height is the tighter side: 540 / 1920 =
    // 0.28125, so the width shows 960 / 0.28125 = 3413 units, more than the 1080 required.
    const glm::vec2 units = glm::vec2(screen) / canvas.ScaleFactor(screen);
    EXPECT_GE(units.x, 1080.0f - 0.01f) << screen.x << "x" << screen.y;
    EXPECT_GE(units.y, 1920.0f - 0.01f) << screen.x << "x" << screen.y;
    EXPECT_TRUE(std::abs(units.x - 1080.0f) < 0.01f || std::abs(units.y - 1920.0f) < 0.01f) << screen.x << "x" << screen.y;
  }
  // On the reference's own shape it agrees with the matching canvas.
  const Canvas& matching = *GameObject::Create("Matching")->AddComponent<Canvas>();
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({540, 960}), matching.ScaleFactor({540, 960}));
}

TEST_F(UiEventTest, DrawingFollowsTheHierarchyAndGroupAlpha) {
  GameObject* panel = GameObject::Create("Panel", &canvas->GetTransform());
  panel->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  panel->AddComponent<CanvasGroup>()->m_alpha = 0.5f;
  MakeButton("A", {100, 100}, {50, 50}, &panel->GetTransform());
  UiDrawList list;
  UiSystem::Draw(list, k_SCREEN);
  // One quad, for the button's image: the panel carries a group but nothing to draw.
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.5f);
  // Centre 100 less half of 50: the first vertex is the bottom-left corner.
  EXPECT_EQ(list.vertices[0].position, glm::vec2(75, 75));
}

TEST_F(EngineTest, TheRenderFrameHoldsWhatEachCameraSees) {
  GameObject* light = GameObject::Create("Light");
  light->GetTransform().SetLocalEulerAngles({90, 0, 0});
  light->AddComponent<Light>()->m_shadows = LightShadows::Soft;
  GameObject* far = GameObject::Create("Far");
  far->AddComponent<Camera>()->m_depth = 5;
  GameObject* near = GameObject::Create("Near");
  Camera* nearCam = near->AddComponent<Camera>();
  // The lower depth puts this camera first in the frame although it was made second.
  nearCam->m_depth = -1;
  nearCam->m_cullingMask = 1u << 0;
  auto mesh = std::make_shared<Mesh>(Mesh::Box());
  auto mat = std::make_shared<Material>();
  GameObject* a = GameObject::Create("A");
  a->AddComponent<MeshRenderer>(mesh, mat);
  GameObject* b = GameObject::Create("B");
  b->SetLayer(5);
  b->AddComponent<MeshRenderer>(mesh, mat);
  GameObject::Create("Off")->AddComponent<MeshRenderer>(mesh, mat)->SetEnabled(false);
  GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ScreenFade* fade = GameObject::Create("Fade")->AddComponent<ScreenFade>();
  fade->SetOpacity(1.0f);
  Frames(1);

  RenderFrame frame;
  CollectRenderFrame(frame, {800, 600});
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[0].items.size(), 1u) << "the near camera sees layer 0 only";
  // A and B: the disabled renderer is left out, and the particle system is listed apart from the
  // meshes.
  EXPECT_EQ(frame.cameras[1].items.size(), 2u);
  EXPECT_EQ(frame.cameras[1].particles.size(), 1u);
  EXPECT_EQ(frame.cameras[0].view.m_targetSize, glm::ivec2(1080, 1920)) << "the backend's screen";
  ASSERT_TRUE(frame.hasLight);
  EXPECT_EQ(frame.light.shadows, LightShadows::Soft);
  EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5f) << "pitched 90 degrees: shining straight down";
  ASSERT_EQ(frame.ui.batches.size(), 1u) << "the fade covers the screen";
  // The size passed to CollectRenderFrame governs the UI, whose third vertex is the far corner,
  // while the cameras above took the backend's size.
  EXPECT_EQ(frame.ui.vertices[2].position, glm::vec2(800, 600));
}

TEST_F(EngineTest, GetMaterialGivesARendererItsOwnCopy) {
  auto shared = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  MeshRenderer* a = GameObject::Create("A")->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box()), shared);
  MeshRenderer* b = GameObject::Create("B")->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box()), shared);
  a->GetMaterial()->SetColor("_MainColor", Color(0.25f, 0.25f, 0.25f));
  EXPECT_EQ(b->SharedMaterial()->GetColor("_MainColor"), Color::White());
  // Repeated calls must return one object, or colours set through an earlier pointer would be
  // lost.
  EXPECT_EQ(a->GetMaterial(), a->GetMaterial()) << "copied once";
  shared->SetColor("_MainColor", Color(1, 0, 0));
  // SharedMaterial is still the original object, so a change to it reaches b.
  EXPECT_EQ(b->SharedMaterial()->GetColor("_MainColor"), Color(1, 0, 0));
}

}  // namespace
}  // namespace gf::test
