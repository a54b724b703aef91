#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gf {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Part of the target a camera draws into, in 0..1 of its width and height from the bottom left.
struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

// A camera's projection and pose as plain math. World space is y up and the camera looks along
// its local +z (left-handed, like the layouts' numbers assume); the view matrix flips z for GL.
// Viewport points are (x, y) in 0..1 of the camera's rect from the bottom left and z = distance
// in world units in front of the camera; screen points are pixels from the bottom left.
class CameraView {
 public:
  float m_fieldOfView = 60.0f;  // vertical, degrees
  float m_nearClip = 0.3f;
  float m_farClip = 1000.0f;
  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;  // half the view height in world units
  ViewportRect m_rect;
  glm::vec3 m_position{0.0f};
  glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::ivec2 m_targetSize{1280, 720};  // pixels of the screen or render texture drawn into

  float Aspect() const;
  glm::vec2 PixelRectMin() const;
  glm::vec2 PixelRectSize() const;
  glm::vec3 Forward() const;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
  Ray ViewportPointToRay(glm::vec2 viewport) const;
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  Ray ScreenPointToRay(glm::vec2 screen) const;
};

// Rotation from Euler angles in degrees, applied z first, then x, then y (so x pitches the
// forward axis down and y turns it around the vertical), the order the layout values assume.
glm::quat EulerDegrees(glm::vec3 euler);

}  // namespace gf
