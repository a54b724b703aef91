// The rendering set-up on the headless engine: the reduced texture's size and its rebuild when
// the screen changes, the tilt-shift kernel and the effect switches.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenImage.h"
#include "engine/EngineTestUtil.h"
#include "services/RenderSetup.h"

namespace gf {
namespace {

// ---- Texture size -----------------------------------------------------------------------------

struct SizeCase {
  glm::ivec2 screen, texture;
};

class TextureSizeTest : public testing::TestWithParam<SizeCase> {};

// Products are cut, not rounded: 1080 * 0.708 = 764.64 gives 764. The minimum applies to the width
// alone, so 400 x 800 gives 320 x 566 and the height is not scaled up to match.
TEST_P(TextureSizeTest, ScalesEachAxisDownAndKeepsTheWidthAtLeast320) {
  const SizeCase c = GetParam();
  EXPECT_EQ(RenderTextureResolutionController::TextureSize(c.screen, {0.708f, 0.708f}), c.texture);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextureSizeTest,
                         testing::Values(SizeCase{{1080, 1920}, {764, 1359}},  // a common phone
                                         SizeCase{{400, 800}, {320, 566}},     // 283 wide is raised to 320
                                         SizeCase{{1920, 1080}, {1359, 764}},  // the same phone turned
                                         SizeCase{{320, 200}, {320, 141}}));  // no minimum height

class ResolutionTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the objects created below need its engine.
    EngineTest::SetUp();
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    camera = object->AddComponent<Camera>();
    // The controller sits on the same object as the camera it is to redirect.
    controller = object->AddComponent<RenderTextureResolutionController>();
  }
  // The tests need the headless type to change the screen size; the cast holds only while the
  // fixture's engine runs on that backend.
  HeadlessBackend& Backend() { return static_cast<HeadlessBackend&>(engine->GetBackend()); }
  Camera* camera = nullptr;
  RenderTextureResolutionController* controller = nullptr;
};

TEST_F(ResolutionTest, TheCameraDrawsIntoATextureShownOverTheScreen) {
  // The texture is looked at only after a frame has run, not straight after the components are
  // added.
  Frames(1);
  ASSERT_TRUE(camera->m_targetTexture);
  EXPECT_EQ(camera->m_targetTexture->Width(), 764);
  EXPECT_EQ(camera->m_targetTexture->Height(), 1359);
  EXPECT_EQ(camera->m_targetTexture->DepthBits(), 32);
  EXPECT_EQ(camera->m_targetTexture->AntiAliasing(), 1) << "no multisampling unless asked";
  EXPECT_TRUE(camera->m_targetTexture->m_linearFilter);
  ScreenImage* image = camera->GetGameObject().GetComponent<ScreenImage>();
  ASSERT_NE(image, nullptr);
  // Both must hold the very same texture: the camera draws into it and the image shows it, so a
  // second one would never display what was drawn.
  EXPECT_EQ(image->m_texture, camera->m_targetTexture);
}

TEST_F(ResolutionTest, AskingForSamplesBuildsAMultisampledTexture) {
  Frames(1);
  // The screen size stays the same here, so a rebuild that watched only the size would miss this
  // change.
  controller->m_samples = 2;
  Frames(1);
  ASSERT_TRUE(camera->m_targetTexture);
  EXPECT_EQ(camera->m_targetTexture->AntiAliasing(), 2);
  EXPECT_EQ(camera->m_targetTexture->Width(), 764);
  // The image has to move to the new texture along with the camera, or it would go on showing the
  // replaced one.
  EXPECT_EQ(camera->GetGameObject().GetComponent<ScreenImage>()->m_texture, camera->m_targetTexture);
}

TEST_F(ResolutionTest, ANewScreenSizeBuildsANewTexture) {
  Frames(1);
  Backend().SetScreen({400, 800});
  // Two frames pass before the new size is expected to have reached both the camera and the image.
  Frames(2);
  ASSERT_TRUE(camera->m_targetTexture);
  EXPECT_EQ(camera->m_targetTexture->Width(), 320);
  EXPECT_EQ(camera->m_targetTexture->Height(), 566);
  EXPECT_EQ(camera->GetGameObject().GetComponent<ScreenImage>()->m_texture, camera->m_targetTexture);
}

TEST_F(ResolutionTest, TheCameraGoesBackToTheScreenWhenTheControllerIsDestroyed) {
  Frames(1);
  // Only the controller goes; the camera stays alive, so its target can still be read after the
  // frame. The controller pointer must not be used from here on.
  Destroy(controller);
  Frames(1);
  EXPECT_FALSE(camera->m_targetTexture);
}

// ---- Tilt-shift kernel ------------------------------------------------------------------------

class TiltShiftWeightsTest : public testing::TestWithParam<float> {};

// The centre weight counts once and the other five twice, because each serves both sides of the
// centre, 11 samples in all. A sum other than 1 would brighten or darken the blurred picture.
TEST_P(TiltShiftWeightsTest, TheSymmetricKernelSumsToOne) {
  const auto w = TiltShift::Weights(GetParam());
  float sum = w[0];
  for (int i = 1; i < 6; ++i) sum += 2.0f * w[i];
  EXPECT_NEAR(sum, 1.0f, 1e-5f);
  for (int i = 1; i < 6; ++i) EXPECT_LE(w[i], w[i - 1]) << "weights fall off from the centre";
}

// The zero blur is included because it must still give weights that sum to 1.
INSTANTIATE_TEST_SUITE_P(Blurs, TiltShiftWeightsTest, testing::Values(180.0f, 60.0f, 400.0f, 0.0f));

TEST(TiltShiftWeights, At180TheyFollowTheGaussianOfTheSpacing) {
  const auto w = TiltShift::Weights(180.0f);
  // exp(-(2i)^2 / 2 / 32.4) = exp(-2 i^2 / 32.4), up to the common normalisation.
  for (int i = 1; i < 6; ++i) EXPECT_NEAR(w[i] / w[0], std::exp(-2.0f * i * i / 32.4f), 1e-5f) << i;
}

TEST(TiltShiftWeights, ZeroBlurKeepsOnlyTheCentre) {
  const auto w = TiltShift::Weights(0.0f);
  // A width of zero invites a division by zero; a NaN would fail these comparisons as well.
  EXPECT_NEAR(w[0], 1.0f, 1e-6f);
  EXPECT_NEAR(w[1], 0.0f, 1e-6f);
}

// ---- Switchboard ------------------------------------------------------------------------------

class SwitchboardTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The layer on the camera; the effects elsewhere in the scene, found by searching.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    layer = cameraObject->AddComponent<PostProcessLayer>();
    board = cameraObject->AddComponent<PostProcessController>();
    GameObject* volume = GameObject::Create("Volume");
    ao = volume->AddComponent<AmbientOcclusion>();
    bloom = volume->AddComponent<Bloom>();
    blur = volume->AddComponent<MotionBlur>();
    // The effects are created after the board, so a search made while the board was being added
    // would have found nothing. This frame gives it the chance to look once the scene is complete.
    Frames(1);
  }
  PostProcessLayer* layer = nullptr;
  PostProcessController* board = nullptr;
  AmbientOcclusion* ao = nullptr;
  Bloom* bloom = nullptr;
  MotionBlur* blur = nullptr;
};

TEST_F(SwitchboardTest, FindsItsEffectsAndIsReachable) {
  // The board must be reachable without a pointer to it, and each reference is compared by
  // address, so finding another object of the right type would not do.
  EXPECT_EQ(PostProcessController::Current(), board);
  EXPECT_EQ(board->m_postProcessLayer, layer);
  EXPECT_EQ(board->m_ambientOcclusion, ao);
  EXPECT_EQ(board->m_bloom, bloom);
  EXPECT_EQ(board->m_motionBlur, blur);
}

TEST_F(SwitchboardTest, EachSwitchReadsWhatWasWrittenAndMovesItsEffect) {
  enum Switch { kAntiAliasing, kAmbientOcclusion, kBloom, kMotionBlur };
  // Writes go through the board alone; no effect is touched directly.
  auto set = [&](Switch s, bool on) {
    if (s == kAntiAliasing) board->SetEnableAntiAliasing(on);
    if (s == kAmbientOcclusion) board->SetEnableAmbientOcclusion(on);
    if (s == kBloom) board->SetEnableBloom(on);
    if (s == kMotionBlur) board->SetEnableMotionBlur(on);
  };
  // Reads back through the board, the value a settings screen would see.
  auto read = [&](Switch s) {
    return s == kAntiAliasing ? board->EnableAntiAliasing()
           : s == kAmbientOcclusion ? board->EnableAmbientOcclusion()
           : s == kBloom ? board->EnableBloom()
                         : board->EnableMotionBlur();
  };
  // Asks the effect itself, past the board. A switch that merely remembered its value would
  // satisfy the read above but fail here.
  auto runs = [&](Switch s) {
    return s == kAntiAliasing ? layer->Enabled()
           : s == kAmbientOcclusion ? ao->Enabled()
           : s == kBloom ? bloom->Enabled()
                         : blur->Enabled();
  };
  for (Switch s : {kAntiAliasing, kAmbientOcclusion, kBloom, kMotionBlur}) {
    // On, off and on again covers both changes, whatever state the effect started in.
    for (bool on : {true, false, true}) {
      set(s, on);
      EXPECT_EQ(read(s), on) << s;
      EXPECT_EQ(runs(s), on) << s;
    }
  }
}

TEST_F(SwitchboardTest, AntiAliasingReadsFalseForAnyOtherMode) {
  // Set on the layer behind the board's back, which shows that the switch reads the layer's mode
  // rather than a copy of its own.
  layer->m_antialiasing = Antialiasing::None;
  EXPECT_FALSE(board->EnableAntiAliasing());
  board->SetEnableAntiAliasing(true);
  EXPECT_EQ(layer->m_antialiasing, Antialiasing::FastApproximate);
}

using BareSwitchboardTest = test::EngineTest;

TEST_F(BareSwitchboardTest, MissingEffectsReadOffAndIgnoreWrites) {
  // With no layer and no effects in the scene, the board has nothing to refer to, and each call
  // must cope with that.
  PostProcessController* board = GameObject::Create("Bare")->AddComponent<PostProcessController>();
  Frames(1);
  // The writes come before the reads, so a setter that stored the value for a missing effect would
  // be caught.
  board->SetEnableAntiAliasing(true);
  board->SetEnableBloom(true);
  board->SetEnableAmbientOcclusion(true);
  board->SetEnableMotionBlur(true);
  EXPECT_FALSE(board->EnableAntiAliasing());
  EXPECT_FALSE(board->EnableBloom());
  EXPECT_FALSE(board->EnableAmbientOcclusion());
  EXPECT_FALSE(board->EnableMotionBlur());
}

}  // namespace
}  // namespace gf
