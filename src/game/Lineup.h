#pragma once

namespace gf {

class Engine;

// `gridfire --lineup`: one scene with the fifteen characters side by side in their idle pose,
// seen from the match camera's height (50° above), for checking the models at a glance.
void AddLineupScenes(Engine& engine);

// The warm key light and the sky of the lineup, shared by the scenes that show characters alone
// (the lineup, the app icon).
void AddSunAndSky();

}  // namespace gf
