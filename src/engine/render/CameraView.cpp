/*
 * Converts points and rays between world, viewport and screen space. World points go through the
 * view and projection matrices, viewport points come back as rays through their inverse, and
 * screen points differ from viewport points by the pixel rectangle's offset and size. Matrices are
 * rebuilt from the fields at each call, so a changed field takes effect at once.
 */
#include "engine/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gf {
namespace {
const glm::mat4 k_FLIP_Z = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}

glm::quat EulerDegrees(glm::vec3 euler) {
  const glm::vec3 r = glm::radians(euler);
  // The rightmost factor acts first. Angles (90, 0, 0) turn the forward axis (0, 0, 1) to (0, -1,
  // 0), straight down.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float CameraView::Aspect() const {
  const glm::vec2 size = PixelRectSize();
  // A target or rect without height gets a square aspect instead of a division by zero.
  return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::vec2 CameraView::PixelRectMin() const {
  return glm::vec2(m_rect.x * m_targetSize.x, m_rect.y * m_targetSize.y);
}

glm::vec2 CameraView::PixelRectSize() const {
  return glm::vec2(m_rect.width * m_targetSize.x, m_rect.height * m_targetSize.y);
}

glm::vec3 CameraView::Forward() const { return m_rotation * glm::vec3(0, 0, 1); }

glm::mat4 CameraView::ViewMatrix() const {
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), m_position) * glm::mat4_cast(m_rotation);
  // The inverse pose brings world points into camera space with +z ahead; the flip then puts them
  // on -z, where the GL projections look.
  return k_FLIP_Z * glm::inverse(pose);
}

glm::mat4 CameraView::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (m_orthographic) {
    // The size is half the height: 5 on a 1280x720 target spans -5..5 vertically and about
    // -8.89..8.89 horizontally.
    const float h = m_orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, m_nearClip, m_farClip);
  }
  return glm::perspective(glm::radians(m_fieldOfView), aspect, m_nearClip, m_farClip);
}

glm::vec3 CameraView::WorldToViewportPoint(glm::vec3 world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  // In perspective, w is the distance ahead, so it is zero for points in the camera's own plane.
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  // The sign undoes the view flip: a point 10 units ahead has view.z -10 and returns z 10. A
  // negative z means it lies behind the camera.
  return glm::vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z);
}

glm::vec3 CameraView::ViewportToWorldPoint(glm::vec3 viewport) const {
  // Point on the ray through the viewport point, at `z` along the camera's forward axis.
  const Ray ray = ViewportPointToRay(glm::vec2(viewport));
  // Orthographic rays start on the near plane, so that distance is already covered: z 5 with a
  // near clip of 0.3 moves 4.7.
  if (m_orthographic) return ray.origin + Forward() * (viewport.z - m_nearClip);
  const float along = glm::dot(ray.direction, Forward());
  // z is measured along the forward axis, not the ray. For a ray 60 degrees off axis, along is
  // 0.5, so z 10 travels 20 units.
  return ray.origin + ray.direction * (viewport.z / (along != 0.0f ? along : 1e-6f));
}

Ray CameraView::ViewportPointToRay(glm::vec2 viewport) const {
  const glm::mat4 inv = glm::inverse(ViewProjection());
  const glm::vec2 ndc = viewport * 2.0f - 1.0f;
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // Unprojected points are homogeneous and need their own divide by w before they can be
  // subtracted.
  nearP /= nearP.w;
  farP /= farP.w;
  Ray ray;
  ray.direction = glm::normalize(glm::vec3(farP - nearP));
  // Perspective rays share the camera's position as origin; orthographic ones are parallel, each
  // with its own start.
  ray.origin = m_orthographic ? glm::vec3(nearP) : m_position;
  return ray;
}

glm::vec3 CameraView::WorldToScreenPoint(glm::vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 CameraView::ScreenToViewportPoint(glm::vec3 screen) const {
  const glm::vec2 size = PixelRectSize();
  const glm::vec2 min = PixelRectMin();
  return glm::vec3((screen.x - min.x) / size.x, (screen.y - min.y) / size.y, screen.z);
}

glm::vec3 CameraView::ViewportToScreenPoint(glm::vec3 viewport) const {
  const glm::vec2 size = PixelRectSize();
  const glm::vec2 min = PixelRectMin();
  // With rect x 0.5 and width 0.5 on a 1280-pixel target, viewport x 0.5 becomes 640 + 0.5 * 640 =
  // 960.
  return glm::vec3(min.x + viewport.x * size.x, min.y + viewport.y * size.y, viewport.z);
}

Ray CameraView::ScreenPointToRay(glm::vec2 screen) const {
  return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

}  // namespace gf
