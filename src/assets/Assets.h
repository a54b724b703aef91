#pragma once

namespace gf {

// Registers the game's procedural models under their resource paths (the home backdrop ...).
// Call once at start-up, before the first scene loads; calling again replaces them.
void RegisterGameAssets();

}  // namespace gf
