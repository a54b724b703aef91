/*
 * Snapshots a camera's settings, its transform's pose and its target size into a CameraView, which
 * does the projection maths.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace gf {

CameraView Camera::View() const {
  CameraView v;
  v.m_fieldOfView = m_fieldOfView;
  v.m_nearClip = m_nearClipPlane;
  v.m_farClip = m_farClipPlane;
  v.m_orthographic = m_orthographic;
  v.m_orthographicSize = m_orthographicSize;
  v.m_rect = m_rect;
  v.m_position = GetTransform().Position();
  v.m_rotation = GetTransform().Rotation();
  // A render texture takes precedence over the screen; with neither a texture nor a current
  // engine, CameraView's default size stays.
  if (m_targetTexture) {
    v.m_targetSize = glm::ivec2(m_targetTexture->Width(), m_targetTexture->Height());
  } else if (Engine* e = Engine::Current()) {
    const ScreenSize s = e->GetBackend().Screen();
    v.m_targetSize = glm::ivec2(s.width, s.height);
  }
  return v;
}

Camera* Camera::Main() {
  GameObject* object = FindWithTag("MainCamera");
  // Also null when the tagged object carries no Camera.
  return object ? object->GetComponent<Camera>() : nullptr;
}

}  // namespace gf
