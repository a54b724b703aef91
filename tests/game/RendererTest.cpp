// The GL renderer on a real (software) GL ES 3 context: shadows darken what they fall on, cameras
// draw into render textures, image effects rewrite a camera's picture (overlays folded into the
// next effect included), canvases draw text.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/gles/GlRenderer.h"
#include "engine/backends/glfw/Window.h"
#include "engine/io/ResourceFiles.h"
#include "engine/render/CameraView.h"
#include "engine/render/Font.h"
#include "engine/ui/UiPainter.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/frame/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gf {
namespace {

constexpr int k_W = 160, k_H = 120;

class RendererTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_window = new Window("Gridfire renderer test", {k_W, k_H}, /*visible=*/false, /*vsync=*/false);
    if (s_window->IsOpen()) s_renderer = new GlRenderer();
  }
  static void TearDownTestSuite() {
    delete s_renderer;
    delete s_window;
  }
  void SetUp() override {
    if (!s_renderer || !s_renderer->IsValid()) GTEST_SKIP() << "no GL ES 3 context";
    frame = RenderFrame();
    frame.size = s_window->FramebufferSize();
  }

  // A camera high above the origin looking straight down at a floor with a box on it.
  CameraPass TopDown() {
    CameraPass pass;
    pass.view.m_position = glm::vec3(0, 20, 0);
    pass.view.m_rotation = EulerDegrees(glm::vec3(90, 0, 0));
    pass.view.m_fieldOfView = 40.0f;
    pass.view.m_targetSize = frame.size;
    pass.background = Color(0, 0, 1, 1);
    pass.items.push_back({&floor, &white, glm::mat4(1.0f), true, true});
    pass.items.push_back({&box, &white, glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0)), true, true});
    return pass;
  }
  glm::u8vec4 Pixel(int x, int y) {  // from the top left
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(s_renderer->ReadPixels(px, w, h));
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return glm::u8vec4(p[0], p[1], p[2], p[3]);
  }

  static Window* s_window;
  static GlRenderer* s_renderer;
  RenderFrame frame;
  Mesh floor = Mesh::Plane(40, 40);
  Mesh box = Mesh::Box(glm::vec3(2.0f));
  Material white{ShaderKind::Lit, Color::White()};
};
Window* RendererTest::s_window = nullptr;
GlRenderer* RendererTest::s_renderer = nullptr;

TEST_F(RendererTest, ShadowsDarkenTheFloorBesideTheBoxOnlyWhenOn) {
  frame.hasLight = true;
  frame.light.direction = glm::normalize(glm::vec3(1, -1, 0));  // shadow falls towards +x
  frame.cameras.push_back(TopDown());
  // A floor point in the box's shadow (+x side) and one in the open (-x side), in pixels.
  const glm::vec3 shaded = frame.cameras[0].view.WorldToScreenPoint({2.2f, 0, 0});
  const glm::vec3 open = frame.cameras[0].view.WorldToScreenPoint({-2.2f, 0, 0});
  auto at = [&](glm::vec3 p) { return Pixel(static_cast<int>(p.x), frame.size.y - 1 - static_cast<int>(p.y)); };
  for (LightShadows mode : {LightShadows::None, LightShadows::Hard, LightShadows::Soft}) {
    frame.light.shadows = mode;
    s_renderer->Render(frame);
    const int dark = at(shaded).r, lit = at(open).r;
    if (mode == LightShadows::None) {
      EXPECT_NEAR(dark, lit, 8) << "only the highlight differs";
    } else {
      EXPECT_LT(dark, lit - 40) << "shadow mode " << static_cast<int>(mode);
    }
  }
}

// The same floor and box as a scene, so the frame comes from the collection: culling chooses the
// light's box and which objects go into the shadow map. A low light throws the box's shadow 4
// units long towards +x; with the camera moved along, the box leaves the view while its shadow
// stays in it and must still be drawn.
TEST_F(RendererTest, ACollectedSceneThrowsShadowsAlsoFromCastersOutOfView) {
  // Headless, the window's size, so the views the collection makes (and culls with) are the ones drawn.
  Engine engine(std::make_unique<HeadlessBackend>(ScreenSize{frame.size.x, frame.size.y}));
  engine.AddScene(0, "Empty", nullptr);
  engine.Boot();
  auto lit = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  GameObject::Create("Floor")->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(Mesh::Plane(40, 40)), lit);
  GameObject* boxObject = GameObject::Create("Box");
  boxObject->GetTransform().SetPosition({0, 1, 0});
  boxObject->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(Mesh::Box(glm::vec3(2.0f))), lit);
  GameObject* lightObject = GameObject::Create("Sun");
  // Forward (0, 0, 1) tipped down by atan(1/2), then turned to +x: (2, -1, 0) / sqrt(5).
  lightObject->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                                          glm::angleAxis(std::atan(0.5f), glm::vec3(1, 0, 0)));
  Light* light = lightObject->AddComponent<Light>();
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->m_fieldOfView = 40.0f;
  camera->m_backgroundColor = Color(0, 0, 1, 1);
  camera->GetTransform().SetEulerAngles({90, 0, 0});

  struct Case {
    float cameraX;
    bool boxInView;
  };
  for (const Case c : {Case{0.0f, true}, Case{12.0f, false}}) {
    camera->GetTransform().SetPosition({c.cameraX, 20, 0});
    for (LightShadows mode : {LightShadows::Hard, LightShadows::Soft}) {
      light->m_shadows = mode;
      engine.Step(1.0 / 60.0);
      frame = RenderFrame();
      frame.size = s_window->FramebufferSize();
      CollectRenderFrame(frame, frame.size);
      ASSERT_EQ(frame.cameras.size(), 1u);
      const CameraPass& pass = frame.cameras[0];
      ASSERT_TRUE(pass.shadows);
      EXPECT_EQ(pass.culled.outOfView, c.boxInView ? 0 : 1) << "camera at x " << c.cameraX;
      s_renderer->Render(frame);
      auto at = [&](glm::vec3 world) {
        const glm::vec3 p = pass.view.WorldToScreenPoint(world);
        return static_cast<int>(Pixel(static_cast<int>(p.x), frame.size.y - 1 - static_cast<int>(p.y)).r);
      };
      const int dark = at({4.0f, 0, 0}), open = at({8.0f, 0, 0});
      EXPECT_LT(dark, open - 40) << "camera at x " << c.cameraX << ", shadow mode " << static_cast<int>(mode);
    }
  }
}

// Shows a render texture instead of the camera's own picture.
class ShowTexture : public ImageEffect {
 public:
  explicit ShowTexture(const RenderTexture& t) : texture(t) {}
  void OnRenderImage(ImageEffectContext& context, const RenderTexture&, RenderTexture* destination) override {
    context.Blit(texture, destination, nullptr);
  }
  const RenderTexture& texture;
};

TEST_F(RendererTest, ACameraDrawsIntoARenderTextureThatAnotherImageShows) {
  RenderTexture target(64, 64, 24, 2);
  ShowTexture show(target);
  CameraPass offscreen = TopDown();
  offscreen.background = Color(1, 0, 0, 1);
  offscreen.items.clear();
  offscreen.target = &target;
  frame.cameras.push_back(offscreen);
  CameraPass screen = TopDown();
  screen.items.clear();
  screen.background = Color(0, 1, 0, 1);
  frame.cameras.push_back(screen);
  s_renderer->Render(frame);
  EXPECT_EQ(Pixel(5, 5), glm::u8vec4(0, 255, 0, 255)) << "the screen camera";
  ASSERT_NE(target.m_color, 0u) << "the render texture has its GL side";
  frame.cameras[1].effects.push_back(&show);
  s_renderer->Render(frame);
  EXPECT_EQ(Pixel(5, 5), glm::u8vec4(255, 0, 0, 255)) << "the multisampled texture, resolved and shown";
}

class Invert : public ImageEffect {
 public:
  Invert() {
    material.m_customFragment = "void main() { vec4 c = texture(_MainTex, v_uv); o_color = vec4(1.0 - c.rgb, 1.0); }\n";
  }
  void OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) override {
    ++calls;
    context.Blit(source, destination, &material);
  }
  Material material{ShaderKind::Unlit};
  int calls = 0;
};

TEST_F(RendererTest, ImageEffectsRewriteTheCamerasPicture) {
  Invert invert;
  CameraPass pass = TopDown();
  pass.items.clear();
  pass.background = Color(1, 1, 0, 1);
  pass.effects.push_back(&invert);
  frame.cameras.push_back(pass);
  s_renderer->Render(frame);
  EXPECT_EQ(invert.calls, 1);
  EXPECT_EQ(Pixel(10, 10), glm::u8vec4(0, 0, 255, 255));
}

// Adds the picture to itself through a copy of its own: an effect that only adds light, as a glow does.
class AddItself : public ImageEffect {
 public:
  void OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) override {
    RenderTexture* copy = context.GetTemporary(source.Width(), source.Height());
    context.Blit(source, copy, nullptr);
    context.BlitAdd(source, *copy, 1.0f, destination);
  }
};

// The renderer may leave an added overlay to the next effect's reads instead of drawing the sum:
// the picture must come out the same whichever effect follows, even another overlay.
TEST_F(RendererTest, AnAddedOverlayReachesThePictureWhateverFollowsIt) {
  struct Case {
    const char* chain;  // A adds the picture to itself, I and J invert it (J reading through MainTex)
    uint8_t expected;   // of each colour channel, from a background of 0.2
  };
  const std::vector<Case> cases = {{"A", 102}, {"AJ", 153}, {"AI", 153}, {"AA", 204}, {"AAJ", 51}, {"AAI", 51}, {"JA", 255}};
  for (const Case& c : cases) {
    AddItself add1, add2;
    Invert invert;  // samples _MainTex itself
    Invert readsThrough;
    readsThrough.material.m_customFragment = "void main() { o_color = vec4(1.0 - MainTex(v_uv).rgb, 1.0); }\n";
    CameraPass pass = TopDown();
    pass.items.clear();
    pass.background = Color(0.2f, 0.2f, 0.2f, 1.0f);
    int adds = 0;
    for (const char* e = c.chain; *e; ++e) {
      if (*e == 'A') pass.effects.push_back(adds++ ? &add2 : &add1);
      else pass.effects.push_back(*e == 'I' ? &invert : &readsThrough);
    }
    frame = RenderFrame();
    frame.size = s_window->FramebufferSize();
    frame.cameras.push_back(pass);
    s_renderer->Render(frame);
    const glm::u8vec4 p = Pixel(10, 10);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.expected, 1) << c.chain << " channel " << k;
  }
}

TEST_F(RendererTest, CanvasesDrawTextAndColourOverTheScene) {
  ResourceFiles::AddRootsFromEnvironment();
  auto font = Font::Default();
  ASSERT_TRUE(font);
  CameraPass pass = TopDown();
  pass.items.clear();
  pass.background = Color(0, 0, 0, 1);
  frame.cameras.push_back(pass);
  UiPainter painter(frame.ui);
  ImageStyle red;
  red.color = Color(1, 0, 0, 1);
  painter.DrawImage(Rect{{0, 0}, {20, 20}}, red);
  TextStyle style;
  style.fontSize = 60;
  painter.DrawText(*font, "ＷＩＮ", style, Rect{{20, 20}, {140, 100}});
  s_renderer->Render(frame);
  EXPECT_EQ(Pixel(5, k_H - 5), glm::u8vec4(255, 0, 0, 255)) << "bottom-left quad";
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(s_renderer->ReadPixels(px, w, h));
  int bright = 0;
  for (int y = 0; y < h - 20; ++y)
    for (int x = 20; x < w; ++x) bright += px[(static_cast<size_t>(y) * w + x) * 4 + 1] > 200;
  EXPECT_GT(bright, 200) << "the letters are drawn";
}

// A canvas mask with a model inside: the model is drawn only within the mask's rectangle, and
// what the interface draws after the mask is whole again.
TEST_F(RendererTest, AnInterfaceMaskCutsTheModelInsideIt) {
  CameraPass background = TopDown();
  background.items.clear();
  background.background = Color(0, 0, 1, 1);
  frame.cameras.push_back(background);
  const Rect mask{{40, 30}, {80, 60}};
  ImageStyle rounded;  // the mask's shape: a panel with round corners
  rounded.sprite = &Sprites::RoundedRect(24);
  rounded.type = ImageType::Sliced;
  UiPainter painter(frame.ui);
  painter.SetStencil(1, UiStencilOp::Push);
  painter.DrawImage(mask, rounded);
  painter.SetStencil(1);
  CameraView overlay;  // as the interface sees an overlay canvas: the screen in pixels
  overlay.m_orthographic = true;
  overlay.m_orthographicSize = frame.size.y * 0.5f;
  overlay.m_position = glm::vec3(frame.size.x * 0.5f, frame.size.y * 0.5f, -1000.0f);
  overlay.m_nearClip = 1.0f;
  overlay.m_farClip = 2000.0f;
  overlay.m_targetSize = frame.size;
  Material red{ShaderKind::Unlit, Color(1, 0, 0, 1)};
  const glm::mat4 everywhere = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(80, 60, 0)), glm::vec3(150, 150, 10));
  painter.Models(overlay).items.push_back({&box, &red, everywhere, false, false});
  painter.SetStencil(1, UiStencilOp::Pop);
  painter.DrawImage(mask, rounded);
  painter.SetStencil(0);
  ImageStyle green;
  green.color = Color(0, 1, 0, 1);
  painter.DrawImage(Rect{{0, 0}, {10, 10}}, green);  // bottom left, after the mask
  s_renderer->Render(frame);
  EXPECT_EQ(Pixel(80, 60), glm::u8vec4(255, 0, 0, 255)) << "inside the mask";
  EXPECT_EQ(Pixel(20, 60), glm::u8vec4(0, 0, 255, 255)) << "left of the mask: cut";
  EXPECT_EQ(Pixel(80, 10), glm::u8vec4(0, 0, 255, 255)) << "above the mask: cut";
  EXPECT_EQ(Pixel(41, k_H - 1 - 31), glm::u8vec4(0, 0, 255, 255)) << "outside the rounded corner: cut";
  EXPECT_EQ(Pixel(60, k_H - 1 - 60), glm::u8vec4(255, 0, 0, 255)) << "inside the edge beside it";
  EXPECT_EQ(Pixel(5, k_H - 5), glm::u8vec4(0, 255, 0, 255)) << "drawing after the mask is not cut";
}


// A model inside a camera canvas lands where the canvas puts its node, also when the node is
// pushed back in depth off the view's centre (the perspective of the rectangles and of the
// models agree).
TEST_F(RendererTest, ACameraCanvasDrawsItsModelsWhereItsNodesAre) {
  Engine engine;  // headless: the scene only, drawn here by the test's renderer
  engine.AddScene(0, "Empty", nullptr);
  engine.Boot();
  Camera* camera = GameObject::Create("UICamera")->AddComponent<Camera>();
  camera->m_clearFlags = CameraClearFlags::SolidColor;
  camera->m_backgroundColor = Color(0, 0, 1, 1);
  camera->m_cullingMask = 0;
  GameObject* canvasObject = GameObject::Create("Canvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  canvas->m_renderMode = CanvasRenderMode::ScreenSpaceCamera;
  canvas->m_worldCamera = camera;
  auto cube = std::make_shared<const Mesh>(Mesh::Box(glm::vec3(2.0f)));
  auto red = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0, 1));
  GameObject* node = GameObject::Create("Cell", &canvasObject->GetTransform());
  node->AddComponent<RectTransform>()->m_layout = RectLayout::At({0.25f, 0.5f}, {0, 0}, {300, 300});
  node->GetTransform().SetLocalPosition({0, 0, 1500});
  GameObject* model = GameObject::Create("Model", &node->GetTransform());
  model->GetTransform().SetLocalScale(glm::vec3(120.0f));  // 240 of the node's 300 units
  model->AddComponent<MeshRenderer>(cube, red);
  engine.Step(1.0 / 60.0);

  CollectRenderFrame(frame, frame.size);
  ASSERT_EQ(frame.ui.models.size(), 1u);
  EXPECT_TRUE(frame.cameras[0].items.empty());
  s_renderer->Render(frame);
  const Rect r = node->GetComponent<RectTransform>()->ScreenRect();
  ASSERT_GT(r.size.x, 0.0f);
  auto at = [&](float dx) {
    const glm::vec2 p = r.Center() + glm::vec2(dx * r.size.x, 0.0f);
    return Pixel(static_cast<int>(p.x), frame.size.y - 1 - static_cast<int>(p.y));
  };
  for (float dx : {0.0f, -0.3f, 0.3f}) EXPECT_EQ(at(dx), glm::u8vec4(255, 0, 0, 255)) << dx;
  for (float dx : {-0.6f, 0.6f}) EXPECT_EQ(at(dx), glm::u8vec4(0, 0, 255, 255)) << dx;
}

}  // namespace
}  // namespace gf
