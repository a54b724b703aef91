#pragma once

namespace gf {

// Registers the match's models under their resource paths: characters per skin, bullets, items,
// road pieces, poles, the turn arrow and the road materials of the four themes. Call once at
// start-up; calling again replaces them.
void RegisterMatchAssets();

}  // namespace gf
