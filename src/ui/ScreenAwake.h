#pragma once
// Whether the screen should stay lit: while a match runs and is not paused (the page's wake lock;
// menus, results and a paused or hidden game let the phone dim as usual).
#include <functional>

namespace gf {

class Engine;

bool WantsScreenAwake();
// After every frame of `engine`, calls `keep` with WantsScreenAwake() when it differs from the
// last call (the first frame always calls, with false only if that is news: off is the start).
void FollowScreenAwake(Engine& engine, std::function<void(bool)> keep);

}  // namespace gf
