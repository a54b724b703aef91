/*
 * Fits the shadow map's box to the camera and thins a pass's draw list to what either view needs.
 * CullPass() tests each item's world box against both frustums, so pass.view and
 * pass.shadowViewProjection must be set before it runs. ScreenHeightPixels() decides there between
 * full and low detail.
 */
#include "engine/render/Culling.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Bounds.h"

namespace gf {

glm::mat4 ShadowViewProjection(const DirectionalLightData& light, const CameraView& view) {
  const float radius = light.shadowDistance * 0.5f;
  glm::vec3 focus = view.m_position + view.Forward() * radius;
  const glm::vec3 fwd = view.Forward();
  // The view ray meets y = 0 after -position.y / fwd.y units: from height 10 with fwd.y -0.5 that
  // is 20. Near-level or rising views keep the focus half a shadowDistance ahead.
  if (fwd.y < -0.05f) focus = view.m_position + fwd * std::min(-view.m_position.y / fwd.y, light.shadowDistance);
  const glm::vec3 dir = glm::normalize(light.direction);
  // lookAt needs an up vector that is not parallel to the view direction.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAt(focus - dir * radius * 3.0f, focus, up);
  const glm::mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
  return lightProj * lightView;
}

float ScreenHeightPixels(const Bounds& box, const CameraView& view) {
  // The box's bounding sphere seen at its centre's depth: an upper bound, so detail drops only
  // for what is surely small.
  const float diameter = 2.0f * glm::length(box.Extent());
  const float viewHeight = view.PixelRectSize().y;
  if (view.m_orthographic) return diameter / (2.0f * view.m_orthographicSize) * viewHeight;
  const float depth = glm::dot(box.Centre() - view.m_position, view.Forward());
  // The near clip keeps a centre beside or behind the camera from giving a zero or negative
  // height.
  const float halfHeightAtDepth = std::max(depth, view.m_nearClip) * std::tan(glm::radians(view.m_fieldOfView) * 0.5f);
  return diameter / (2.0f * halfHeightAtDepth) * viewHeight;
}

void CullPass(CameraPass& pass) {
  const Frustum camera(pass.view.ViewProjection());
  const Frustum shadow(pass.shadowViewProjection);
  pass.culled = CullCounts{};
  pass.culled.objects = static_cast<int>(pass.items.size());
  for (DrawItem& item : pass.items) {
    // Taken from the full mesh, before item.mesh may be swapped below.
    const Bounds box = item.mesh->LocalBounds().Transformed(item.world);
    if (const Mesh* low = item.mesh->lowDetail.get()) {
      if (!item.shadowMesh) item.shadowMesh = low;
      const float below = item.mesh->lowDetailPixels > 0.0f ? item.mesh->lowDetailPixels : k_LOW_DETAIL_PIXELS;
      if (ScreenHeightPixels(box, pass.view) < below) item.mesh = low;
    }
    item.inView = camera.Intersects(box);
    item.inShadowView = pass.shadows && item.castShadows && shadow.Intersects(box);
    // An item seen only by the shadow map counts here yet stays in the list.
    pass.culled.outOfView += !item.inView;
    pass.culled.outOfShadow += item.castShadows && pass.shadows && !item.inShadowView;
  }
  std::erase_if(pass.items, [](const DrawItem& item) { return !item.inView && !item.inShadowView; });
}

}  // namespace gf
