#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace gf {

// Procedural interface sprites, white so images tint them; made once and shared.
namespace Sprites {
// A rounded rectangle with anti-aliased corners of `radius` pixels, set up for nine-slicing.
const Sprite& RoundedRect(int radius = 24);
// A filled circle (radial fills, dots, badges).
const Sprite& Circle();
// A soft round spot, bright in the middle and fading out (glows, shadows under objects).
const Sprite& SoftSpot();
// An arrowhead pointing up (+y), anti-aliased (pointers that images turn).
const Sprite& Arrow();
}  // namespace Sprites

}  // namespace gf
