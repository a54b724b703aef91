#include "match/ReplayWatch.h"

#include <utility>

#include "app/StateController.h"
#include "match/MatchSettings.h"

namespace gf {

void WatchReplay(MatchRecord record) {
  MatchSettings::Current().playback = std::move(record);
  StateController::TransitionTo(State::GAMEPLAY, true);
}

}  // namespace gf
