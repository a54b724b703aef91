#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace gf {

// Behind the main panel the main camera looks at the backdrop and sways slowly: each axis of its
// rotation wanders around the initial view on its own smooth noise track.
class MainMenuCameraController : public Component {
 public:
  // Layout values of the menu's sway: a slow walk of the noise, a few degrees of swing.
  static constexpr float k_NOISE_SPEED = 0.12f;
  static constexpr float k_NOISE_SCALE = 3.0f;

  float m_noiseSpeed = 0.0f;  // layout: how fast the noise is walked (per second)
  float m_noiseScale = 0.0f;  // layout: full swing of each axis, degrees
  glm::vec3 m_initPosition{10.5f, 94.6f, -39.4f};
  glm::vec3 m_initRotation{61.0f, 0.0f, 0.0f};  // degrees
  float m_fieldOfView = 27.0f;

  // Two-dimensional noise with values in 0..1 (0.5 on average).
  static float Noise(float x, float y);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace gf
