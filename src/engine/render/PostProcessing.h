#pragma once
// The post-processing stack: camera image effects written for phones. Each is a component on a
// camera's object and runs in component order when active (see Camera). All of them read the
// camera's image at the camera's target size (the reduced-resolution scene texture on a phone),
// so their cost scales with that, not with the screen.
//
// Costs at 764 × 1359 (the target of a 1080 × 1920 phone), in full-screen texture reads per
// pixel: bloom about 3 (its blur runs at a quarter of the size), anti-aliasing 5, ambient
// occlusion 9, motion blur 6. Bloom and anti-aliasing are on by default; ambient occlusion and
// motion blur, which cost the most and show least on a small screen, are off.
#include <glm/mat4x4.hpp>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

namespace gf {

// Bright parts (bullets, auras, explosions) bleed light around them: a soft threshold, a blur
// at a quarter of the size, added back over the image (in the next effect's pass when one follows).
class Bloom : public Component, public ImageEffect {
 public:
  Bloom();
  bool m_active = true;
  float m_threshold = 0.75f;  // luminance where the glow starts, 0..1
  float m_intensity = 0.9f;   // how much of the glow is added
  bool Enabled() const override { return m_active; }
  void OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) override;

 private:
  Material m_extract, m_blur;
};

// Contact shadows in creases and under characters, from the depth of eight neighbours; needs a
// camera target with depth (skipped, copying the image, without).
class AmbientOcclusion : public Component, public ImageEffect {
 public:
  AmbientOcclusion();
  bool m_active = false;
  float m_intensity = 0.8f;  // 0 none .. 1 full darkening of an enclosed pixel
  float m_radius = 1.5f;     // world units sampled around each pixel (a character's height)
  bool Enabled() const override { return m_active; }
  void OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) override;

 private:
  Material m_material;
};

// Smear along the motion of the camera between two frames, found by reprojecting each pixel's
// depth with the last frame's view; objects moving on their own are not smeared.
class MotionBlur : public Component, public ImageEffect {
 public:
  MotionBlur();
  bool m_active = false;
  float m_shutter = 0.5f;  // share of the frame's motion smeared, 0..1
  bool Enabled() const override { return m_active; }
  void OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) override;

 private:
  Material m_material;
  glm::mat4 m_previousViewProjection{1.0f};
  bool m_hasPrevious = false;
};

enum class Antialiasing { None, FastApproximate };

// The camera's post-processing layer: its anti-aliasing mode, run as the last image effect.
// Fast approximate anti-aliasing finds edges by luminance and blends across them; five reads a
// pixel, against the history, jitter and motion vectors a temporal one would need.
class PostProcessLayer : public Component, public ImageEffect {
 public:
  PostProcessLayer();
  Antialiasing m_antialiasing = Antialiasing::FastApproximate;
  bool Enabled() const override { return m_antialiasing != Antialiasing::None; }
  void OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) override;

 private:
  Material m_fxaa;
};

}  // namespace gf
