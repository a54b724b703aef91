/*
 * Sets the camera's position, rotation and field of view once in Start, then in Update rebuilds
 * the rotation from the fixed initial angles plus a noise offset. As the sway is never added to
 * the previous frame's rotation, it can't drift away from the initial view.
 */
#include "ui/MainMenuCameraController.h"

#include <algorithm>

#include <stb_perlin.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

namespace gf {

float MainMenuCameraController::Noise(float x, float y) {
  // stb's gradient noise lies in about -1..1 and is 0 on the lattice; shift it to 0..1.
  return std::clamp(0.5f + 0.5f * stb_perlin_noise3(x, y, 0.0f, 0, 0, 0), 0.0f, 1.0f);
}

void MainMenuCameraController::Start() {
  GetTransform().SetLocalPosition(m_initPosition);
  GetTransform().SetLocalEulerAngles(m_initRotation);
  if (Camera* camera = GetGameObject().GetComponent<Camera>()) camera->m_fieldOfView = m_fieldOfView;
}

void MainMenuCameraController::Update() {
  const float t = static_cast<float>(Time::Now()) * m_noiseSpeed;
  // The axes read rows 0, 0.4 and 0.8 of the noise at the same t, so they don't swing in step.
  // With a scale of 3, a sample of 0.75 gives (0.75 - 0.5) * 3 = 0.75 degrees, and the limits are
  // -1.5 and 1.5.
  const glm::vec3 sway((Noise(t, 0.0f) - 0.5f) * m_noiseScale, (Noise(t, 0.4f) - 0.5f) * m_noiseScale,
                       (Noise(t, 0.8f) - 0.5f) * m_noiseScale);
  GetTransform().SetLocalEulerAngles(m_initRotation + sway);
  if (Camera* camera = GetGameObject().GetComponent<Camera>()) camera->m_fieldOfView = m_fieldOfView;
}

}  // namespace gf
