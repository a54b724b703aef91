#pragma once

namespace gf {

// Registers the board scenery of the four stage themes (meadow, desert, snow, night city) under
// their resource paths: each theme's floor with its panel templates ("GameField/Prefabs/Stage<n>/
// Floor"), its obstacle models ("…/1x1/<i>", "…/2x2/<i>") and its landscape beyond the board
// ("…/Landscape", Landscape.h), plus the dynamite prop, the crown,
// the name board and the local player's ring. Call once at start-up; calling again replaces them.
void RegisterStageAssets();

}  // namespace gf
