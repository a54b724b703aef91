#pragma once
// The game's two scenes: boot (build index 0) and main (build index 1).
namespace gf {

class Engine;

struct GameSceneOptions {
  bool console = true;       // the developer console in the common group (--no-console: none)
  bool consoleOpen = false;  // its panel open from the start (screenshots of it)
};

// Registers both scenes with the engine.
void AddGameScenes(Engine& engine, const GameSceneOptions& options = {});

}  // namespace gf
