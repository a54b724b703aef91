#pragma once
// The watch over one tournament match, from its start on the tournament screen to the first state
// after GAMEPLAY: it tells the tournament when the match began and how it ended (a win is place 1),
// then destroys its object. The screen is torn down with the menu as the match begins, so the
// watch sits on an object of its own, which ends with the scene if the run ends first.
#include "app/State.h"
#include "engine/Component.h"

namespace gf {

class StateController;

class TournamentMatchWatch : public Component {
 public:
  // A watch over `states` on a new object, replacing a previous watch.
  static TournamentMatchWatch* Start(StateController& states);

 private:
  void OnState(State state);
};

}  // namespace gf
