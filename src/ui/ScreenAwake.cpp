/*
 * Reports through a callback when the screen should stay on, which is while a match runs unpaused.
 */
#include "ui/ScreenAwake.h"

#include <memory>

#include "engine/Engine.h"
#include "match/GameFieldController.h"
#include "ui/PausePanel.h"

namespace gf {

bool WantsScreenAwake() {
  const GameFieldController* field = GameFieldController::Current();
  return MatchIsPausable() && field && !field->PlayerPaused();
}

void FollowScreenAwake(Engine& engine, std::function<void(bool)> keep) {
  // The flag lives on the heap so that the hook can update it between frames. It starts as false,
  // so keep is first called when a match begins to run.
  auto awake = std::make_shared<bool>(false);
  engine.AddHook(Engine::Phase::AfterRender, [awake, keep = std::move(keep)] {
    const bool wanted = WantsScreenAwake();
    if (wanted == *awake) return;
    *awake = wanted;
    keep(wanted);
  });
}

}  // namespace gf
