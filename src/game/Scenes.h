#pragma once
// The game's two scenes: boot (build index 0) and main (build index 1).
namespace gf {

class Engine;

// Registers both scenes with the engine.
void AddGameScenes(Engine& engine);

}  // namespace gf
