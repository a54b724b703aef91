#pragma once
// The game's start-up, one path for every front end (the desktop's window, its headless run and the
// browser's page): what the flags ask of the run, the wiring of the layers to each other, and the
// scenes. A front end opens its platform and backend, makes the engine, calls AddGameStartup, adds
// what only it needs (pictures, pacing, the page's glue) and boots the engine.
#include <memory>

struct GLFWwindow;

namespace gf {

class DebugConsoleOverlay;
class Engine;
struct GameOptions;

// Registers on `engine`, before its Boot: the simulation's pools; the shared random stream's seed
// (--seed S, else the platform's GUID hash) and, with --seed, the engine's random source; the match
// settings of --autoplay, --matches and --theme; the image effects of --effects and --multisampling;
// then the lineup, the icon, or the game itself (its services following the profile, analytics,
// kept replays, --menu-screen, the pause of a match out of sight, the scenes with the developer
// console). The console's overlay is
// drawn into `window` (null: none, as headless) and is returned to be kept while the engine runs;
// it is made first so that the front end's after-render hooks (screenshots) see the console.
[[nodiscard]] std::unique_ptr<DebugConsoleOverlay> AddGameStartup(Engine& engine, const GameOptions& options,
                                                                  GLFWwindow* window);

}  // namespace gf
