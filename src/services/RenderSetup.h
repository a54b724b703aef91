#pragma once
// How a phone draws the scene: the 3D scene at 70.8 % of the screen into a texture (multisampled
// if asked) stretched over the screen (the interface stays sharp at full size), the tilt-shift blur the
// gameplay camera drives, and the switchboard of the post-processing effects.
#include <array>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderFrame.h"
#include "engine/SceneSingleton.h"

namespace gf {

class Camera;
class ScreenImage;

// Draws the main camera into a texture of TextureSize(screen) and shows it over the screen.
// Rebuilds the texture when the screen size or m_samples changes (a rotated phone, a resized window).
class RenderTextureResolutionController : public Component {
 public:
  glm::vec2 m_screenScale{0.708f, 0.708f};
  // Samples per pixel of the scene (1: none; a change rebuilds the texture). One by default: the
  // anti-aliasing effect already smooths the edges of the finished picture, and on a phone's GPU a
  // multisampled scene costs its samples' memory and a resolve of colour and depth through memory
  // every frame (plus a render-target switch), for edges at 70.8 % size that are then stretched.
  int m_samples = 1;

  // ⌊scale × size⌋ per axis, the width at least 320 pixels.
  static glm::ivec2 TextureSize(glm::ivec2 screen, glm::vec2 scale);
  // The texture the main camera draws into (null before the first frame).
  const std::shared_ptr<RenderTexture>& Texture() const { return m_texture; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Rebuild(glm::ivec2 screen);
  std::shared_ptr<RenderTexture> m_texture;
  Ref<Camera> m_camera;
  ScreenImage* m_image = nullptr;
  glm::ivec2 m_builtFor{0};
};

// Depth-of-field look: the picture blurred above and below a sharp band across the middle,
// in two 11-tap passes (across, then down) with Gaussian weights.
class TiltShift : public Component, public ImageEffect {
 public:
  TiltShift();
  float m_offset = 2.0f;  // sample spacing in pixels
  float m_blur = 180.0f;  // width of the kernel; larger blurs more

  // The six weights of the kernel for `blur`, normalised so w0 + 2 (w1 + ... + w5) = 1.
  static std::array<float, 6> Weights(float blur);
  // Blurs `source` into `destination` (null: the camera's final target).
  void Blur(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination);

  bool Enabled() const override { return true; }
  void OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) override {
    Blur(context, source, destination);
  }

 private:
  Material m_material;
  // The image between the passes, at the source's size; rebuilt when that changes.
  std::unique_ptr<RenderTexture> m_renderTarget;
  std::array<float, 6> m_weights{};
};

// The switches of the post-processing effects on the main camera, for the debug console and the
// settings. Finds the effects on its own object, then in the scene, before its first frame.
class PostProcessController : public SceneSingleton<PostProcessController> {
 public:
  PostProcessLayer* m_postProcessLayer = nullptr;
  AmbientOcclusion* m_ambientOcclusion = nullptr;
  Bloom* m_bloom = nullptr;
  MotionBlur* m_motionBlur = nullptr;

  // True when the layer runs the anti-aliasing; writing true selects it, false none.
  bool EnableAntiAliasing() const;
  void SetEnableAntiAliasing(bool on);
  // The effects' active flags (false, and writes ignored, for an effect that is missing).
  bool EnableAmbientOcclusion() const { return m_ambientOcclusion && m_ambientOcclusion->m_active; }
  void SetEnableAmbientOcclusion(bool on);
  bool EnableBloom() const { return m_bloom && m_bloom->m_active; }
  void SetEnableBloom(bool on);
  bool EnableMotionBlur() const { return m_motionBlur && m_motionBlur->m_active; }
  void SetEnableMotionBlur(bool on);

  void Start() override;

 private:
  void FindMissing();
};

// Binds the canvas on this object to a camera at set-up: the one tagged "UICamera" or the main one.
class AttachCanvasCamera : public Component {
 public:
  enum class Layer { Back = 0, Center = 1, Front = 2 };
  enum class CameraType { Main = 0, UI = 1 };
  Layer m_layer = Layer::Center;  // kept for the layout; it changes nothing on the canvas
  CameraType m_cameraType = CameraType::UI;
  float m_planeDistance = 100.0f;

  void Awake() override;
};

}  // namespace gf
