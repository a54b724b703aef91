#pragma once
// Culling: which objects of a camera pass each of its two views needs. The camera draws what its
// frustum holds; the shadow map what the light's box around the camera's focus holds, whether the
// camera sees it or not (a character behind the camera still throws its shadow into view).

#include <glm/mat4x4.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/RenderFrame.h"

namespace gf {

// The light's view-projection for a camera's shadow map: an orthographic box `shadowDistance`
// wide around the ground point the camera looks at, seen along the light's direction.
glm::mat4 ShadowViewProjection(const DirectionalLightData& light, const CameraView& view);

// Objects with a low-detail mesh (Mesh::lowDetail) draw it when they span fewer pixels of the
// view's height than this: a character in a match (30 to 50 pixels on a phone) but not the
// large models of the menus.
inline constexpr float k_LOW_DETAIL_PIXELS = 90.0f;

// An upper bound of the pixels of the view's height that `box` (world space) covers.
float ScreenHeightPixels(const Bounds& box, const CameraView& view);

// Picks each item's detail (mesh; shadowMesh unless the renderer gave one), sets its inView and inShadowView (the latter against pass.shadowViewProjection, false
// for items that cast no shadow or when the pass has none), drops the items neither needs and
// fills pass.culled.
void CullPass(CameraPass& pass);

}  // namespace gf
