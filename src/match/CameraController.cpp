/*
 * Turns the reported player position into a camera pose once a match is attached. Until then
 * LateUpdate leaves the camera alone. Each pose is set from zoom, pitch and board point without
 * regard to the board's edges, then measured by casting viewport corners onto the ground and
 * shifted back inside.
 */
#include "match/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "match/GameFieldController.h"

namespace gf {

glm::vec2 CameraController::s_playerXY{0.0f};

namespace {
constexpr float k_DEG_TO_RAD = 0.017453292f;

float SmoothStep01(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

// Where a viewport corner's ray meets the ground plane y = 0 (the ray's origin if it never does).
glm::vec3 GroundPoint(const Camera& camera, glm::vec2 viewport) {
  const Ray ray = camera.ViewportPointToRay(viewport);
  // A nearly level ray would divide by almost zero below.
  if (std::fabs(ray.direction.y) < 1e-6f) return ray.origin;
  const float d = -ray.origin.y / ray.direction.y;
  return ray.GetPoint(std::max(d, 0.0f));
}
}  // namespace

// Attaching restarts the opening move. Detaching counts only for the controller currently held, so
// a late teardown cannot drop a newer match.
void CameraController::SetFieldController(GameFieldController* controller, bool on) {
  CameraController* camera = Current();
  if (!camera) return;
  if (on) {
    camera->m_field = controller;
    camera->m_transitionStart = Time::Now();
  } else if (camera->m_field == controller) {
    camera->m_field = nullptr;
  }
}

void CameraController::SetPlayerXY(float x, float y) { s_playerXY = {x, y}; }

bool CameraController::WorldToViewport(const glm::vec3& world, glm::vec3& viewport) {
  Camera* camera = Camera::Main();
  if (!camera) return false;
  viewport = camera->WorldToViewportPoint(world);
  return true;
}

// Requires a nonzero `times`. At zoom 1.15 and pitch 61 the height is about 78.3, and the camera
// sits about 45.4 behind the point in z. Board y counts three world units.
void CameraController::ComputePose(float times, float xRot, float logicX, float logicY, glm::vec3& position,
                                   float& pitch) {
  pitch = std::clamp(xRot, 25.0f, 90.0f);
  const float p = pitch * k_DEG_TO_RAD;
  // Height from an empirical fit of the framing over the pitch range; zoom shrinks it.
  const float h = (84.48f / times + 4.8f) * (10.3838825f / p + 32.265366f) * std::sin(p) * 0.027210608f;
  position = {logicX, h, (90.0f - pitch) * -0.02f * h + 3.0f * logicY};
}

void CameraController::SetPositionAndZoom(float times, float xRot, float logicX, float logicY) {
  glm::vec3 position;
  float pitch;
  ComputePose(times, xRot, logicX, logicY, position, pitch);
  GetTransform().SetPosition(position);
  GetTransform().SetEulerAngles({pitch, 0.0f, 0.0f});
}

void CameraController::Clamp() {
  Camera* camera = GetGameObject().GetComponent<Camera>();
  if (!camera) return;
  const glm::vec3 L = GroundPoint(*camera, {0, 0});
  const glm::vec3 R = GroundPoint(*camera, {1, 1});
  const glm::vec3 cam = GetTransform().Position();
  // Perspective makes the far edge wider, so R.x is not used: the near edge's right end is L.x
  // mirrored about the camera. With L.x = -10 and cam.x = 20 it is 50, and the shift is +7.
  const float right = L.x + 2.0f * (cam.x - L.x);
  glm::vec3 shift{0.0f};
  // A view wider than the limit cannot satisfy both sides, so it is centred instead.
  if (right - L.x > k_MAX_W) shift.x = k_HALF_X - (L.x + right) * 0.5f;
  else if (L.x < k_MIN_X) shift.x = k_MIN_X - L.x;
  else if (right > k_MAX_X) shift.x = k_MAX_X - right;
  if (R.z - L.z > k_MAX_H) shift.z = k_HALF_Y - (L.z + R.z) * 0.5f;
  else if (L.z < k_MIN_Y) shift.z = k_MIN_Y - L.z;
  else if (R.z > k_MAX_Y) shift.z = k_MAX_Y - R.z;
  // Shifting the ground points shifts the camera by the same amount on its own height.
  if (shift != glm::vec3(0.0f)) GetTransform().SetPosition(cam + shift);
}

void CameraController::Awake() {
  RegisterInstance();
  Clamp();
}

void CameraController::OnDestroy() {
}

void CameraController::LateUpdate() {
  if (!m_field || m_field->PlayerObjs().empty()) return;
  const float elapsed = static_cast<float>(Time::Now() - m_transitionStart);
  float zoom = k_BASE_ZOOM, pitch = k_END_ROT;
  glm::vec2 at = s_playerXY;
  if (elapsed < k_TRANSITION_TIME) {
    const float b = SmoothStep01(elapsed / k_TRANSITION_TIME);
    zoom = k_MIN_ZOOM + (k_BASE_ZOOM - k_MIN_ZOOM) * b;
    pitch = k_START_ROT + (k_END_ROT - k_START_ROT) * b;
    // Starts at board y 8.5, which is world z 25.5. Halfway through, b is 0.5, giving zoom 1.075
    // and pitch 50.5.
    at = glm::vec2(k_HALF_X, 8.5f) + (s_playerXY - glm::vec2(k_HALF_X, 8.5f)) * b;
  }
  SetPositionAndZoom(zoom, pitch, at.x, at.y);
  // Must follow the new pose, since the corner rays are cast from it.
  Clamp();
}

}  // namespace gf
