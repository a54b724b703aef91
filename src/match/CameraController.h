#pragma once
// CameraController: a simple follow behaviour for a scene camera — a 1.75 s move from an overview of
// the board centre down to the local player, then a fixed pitch and zoom over the player, kept
// inside the board's extent. The field view reports the player's place through SetPlayerXY.
// The gameplay scene uses GamePlayCameraController instead; one camera carries only one of them.
#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"
#include "engine/Component.h"

namespace gf {

class GameFieldController;

class CameraController : public SceneSingleton<CameraController> {
 public:
  static constexpr float k_MIN_ZOOM = 1.0f, k_BASE_ZOOM = 1.15f;
  static constexpr float k_START_ROT = 40.0f, k_END_ROT = 61.0f;  // pitch, degrees
  static constexpr float k_MIN_X = -3, k_MAX_X = 66, k_MIN_Y = -9, k_MAX_Y = 58;  // world x, z kept in view
  static constexpr float k_MAX_W = 69, k_MAX_H = 67;
  static constexpr float k_HALF_X = 31.5f, k_HALF_Y = 24.5f;
  static constexpr float k_TRANSITION_TIME = 1.75f;  // seconds

  // The driver of the match to follow (on) or to forget (off); no effect without an instance.
  static void SetFieldController(GameFieldController* controller, bool on);
  // The local player's world x and board y, each drawn frame.
  static void SetPlayerXY(float x, float y);
  // A world point as a viewport point (x, y in 0 … 1 from the bottom left, z = depth) of the main
  // camera; false when the scene has none.
  static bool WorldToViewport(const glm::vec3& world, glm::vec3& viewport);

  // The pose for zoom `times`, pitch `xRot` (degrees, clamped to 25 … 90) over board point
  // (logicX, logicY): position and pitch rotation.
  static void ComputePose(float times, float xRot, float logicX, float logicY, glm::vec3& position, float& pitch);
  void SetPositionAndZoom(float times, float xRot, float logicX, float logicY);
  // Shifts the camera so that the board's extent stays in view.
  void Clamp();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static glm::vec2 s_playerXY;

  GameFieldController* m_field = nullptr;
  double m_transitionStart = -1;
};

}  // namespace gf
