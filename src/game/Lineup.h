#pragma once

namespace gf {

class Engine;

// `gridfire --lineup`: one scene with the fifteen characters side by side in their idle pose,
// seen from the match camera's height (50° above), for checking the models at a glance.
void AddLineupScenes(Engine& engine);

}  // namespace gf
