#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderFrame.h"

namespace gf {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// A camera on a scene object: looks along its object's forward axis from its position. Drawn by
// the renderer in ascending m_depth; image effects are the enabled components on the same object
// that implement ImageEffect, in component order.
class Camera : public Component {
 public:
  float m_fieldOfView = 60.0f;  // vertical, degrees
  float m_nearClipPlane = 0.3f;
  float m_farClipPlane = 1000.0f;
  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;
  ViewportRect m_rect;
  CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
  Color m_backgroundColor = Color::Hex(0x87B7E0);
  float m_depth = 0.0f;
  unsigned m_cullingMask = ~0u;  // bit per object layer
  std::shared_ptr<RenderTexture> m_targetTexture;  // null: the screen

  // The projection and pose as of now (target size from the render texture or the screen).
  CameraView View() const;
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const { return View().WorldToViewportPoint(world); }
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const { return View().ViewportToWorldPoint(viewport); }
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return View().WorldToScreenPoint(world); }
  Ray ViewportPointToRay(glm::vec2 viewport) const { return View().ViewportPointToRay(viewport); }
  Ray ScreenPointToRay(glm::vec2 screen) const { return View().ScreenPointToRay(screen); }

  // The camera of the first active object tagged "MainCamera", or null.
  static Camera* Main();
};

}  // namespace gf
