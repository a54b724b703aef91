#pragma once

#include <glm/vec2.hpp>

#include "engine/render/RenderFrame.h"

namespace gf {

// Turns the live scene into a RenderFrame: enabled cameras by depth with the mesh renderers and
// particle systems their culling masks see, the first active light, the render settings, and
// every canvas. The frame points into the scene: draw it before the scene changes.
void CollectRenderFrame(RenderFrame& frame, glm::ivec2 screen);

}  // namespace gf
