/*
 * Checks the idle sway of the menu camera, the noise behind it and the backdrop that the home
 * screen hangs under a given node. The camera tests build a camera with a chosen speed and scale,
 * step the engine frame by frame and read the angles back from the transform. The noise is called
 * directly, without a scene. The backdrop test registers a template under the path that the home
 * controller loads, then follows the object from creation to the destruction of its holder.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "ui/HomeUIController.h"
#include "ui/MainMenuCameraController.h"

namespace gf::test {
namespace {

class MenuCameraTest : public EngineTest {
 protected:
  // Speed and scale are set after the component is added, so a test calls this before it steps a
  // frame. The camera is remembered in the fixture for the field of view checks.
  MainMenuCameraController* Make(float speed, float scale) {
    GameObject* o = GameObject::Create("Main Camera");
    camera = o->AddComponent<Camera>();
    auto* c = o->AddComponent<MainMenuCameraController>();
    c->m_noiseSpeed = speed;
    c->m_noiseScale = scale;
    return c;
  }
  Camera* camera = nullptr;
};

// Measures the short way round the circle: for 359.9 and 0.1 the difference 359.8 has remainder
// -0.2, so the result is 0.2. A plain subtraction would report a jump at the wrap.
float AngleDiff(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

TEST_F(MenuCameraTest, WithoutSwingTheCameraStandsAtItsInitialView) {
  // The speed is not zero, so time does run through the noise; a scale of 0 has to cancel it
  // completely.
  MainMenuCameraController* c = Make(0.5f, 0.0f);
  Frames(120);
  const Transform& t = c->GetTransform();
  EXPECT_NEAR(glm::distance(t.LocalPosition(), glm::vec3(10.5f, 94.6f, -39.4f)), 0.0f, 1e-4f);
  const glm::vec3 e = t.LocalEulerAngles();
  EXPECT_LT(AngleDiff(e.x, 61.0f), 1e-3f);
  EXPECT_LT(AngleDiff(e.y, 0.0f), 1e-3f);
  EXPECT_LT(AngleDiff(e.z, 0.0f), 1e-3f);
  EXPECT_FLOAT_EQ(camera->m_fieldOfView, 27.0f);
}

TEST_F(MenuCameraTest, SwaysSmoothlyAndIndependentlyWithinItsSwing) {
  MainMenuCameraController* c = Make(0.3f, 6.0f);
  Frames(1);  // the first frame may already sit off the initial view (the noise is not 0.5 at t = 0)
  glm::vec3 previous = c->GetTransform().LocalEulerAngles();
  float largestStep = 0.0f, largestSwing = 0.0f;
  bool axesDiffer = false;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const glm::vec3 e = c->GetTransform().LocalEulerAngles();
    // The swing is taken from the initial view, 61 degrees on x and 0 on the others, and brought
    // into -180 to 180, so an angle read as 359 counts as -1.
    const glm::vec3 swing(std::remainder(e.x - 61.0f, 360.0f), std::remainder(e.y, 360.0f), std::remainder(e.z, 360.0f));
    for (int a = 0; a < 3; ++a) {
      largestSwing = std::max(largestSwing, std::abs(swing[a]));
      largestStep = std::max(largestStep, AngleDiff(e[a], previous[a]));
    }
    // If the axes shared one noise value, x and y would swing alike and this would stay false.
    axesDiffer = axesDiffer || std::abs(swing.x - swing.y) > 0.05f;
    previous = e;
  }
  // Noise from 0 to 1 around a middle of 0.5, times the scale of 6, gives at most 3 degrees either
  // way.
  EXPECT_LE(largestSwing, 3.0f + 1e-3f) << "half the swing either way";
  EXPECT_GT(largestSwing, 0.2f) << "it does move";
  EXPECT_LT(largestStep, 0.2f) << "no jumps between frames";
  EXPECT_TRUE(axesDiffer);
  camera->m_fieldOfView = 60.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(camera->m_fieldOfView, 27.0f) << "the field of view is set again every frame";
}

TEST(MenuNoiseTest, StaysInZeroToOne) {
  // With steps of 0.37 no sample after the first falls on a whole number, so the values between
  // them are tested.
  for (float x = 0.0f; x < 20.0f; x += 0.37f)
    for (float y : {0.0f, 0.4f, 0.8f}) {
      const float n = MainMenuCameraController::Noise(x, y);
      EXPECT_GE(n, 0.0f);
      EXPECT_LE(n, 1.0f);
    }
}

TEST_F(EngineTest, HomeUIControllerHoldsTheBackdropUnderItsNode) {
  int built = 0;
  Resources::AddTemplate("GameField/Home_BG/Home_BG_01", [&](GameObject&) { ++built; });
  GameObject* node = GameObject::Create("OffsetBG");
  auto menu = MakeTemplate("Home", [&](GameObject& root) { root.AddComponent<HomeUIController>()->m_offsetBG = &node->GetTransform(); });
  GameObject* home = Instantiate(menu);
  HomeUIController* h = home->GetComponent<HomeUIController>();
  ASSERT_NE(h->Backdrop(), nullptr);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(h->Backdrop()->GetTransform().Parent(), &node->GetTransform());
  EXPECT_EQ(h->Backdrop()->Name(), "Home_BG_01");
  GameObject* bg = h->Backdrop();
  // A frame runs before the children are counted, to let the destruction take effect.
  Destroy(home);
  Frames(1);
  EXPECT_EQ(node->GetTransform().ChildCount(), 0) << "the backdrop goes with its holder";
  (void)bg;
  // The template captures the local `built` by reference, so it must not stay registered after
  // this test returns.
  Resources::Remove("GameField/Home_BG/Home_BG_01");
}

}  // namespace
}  // namespace gf::test
