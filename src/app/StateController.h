#pragma once
// StateController: owns the top-level State and swaps whole groups of scene objects when it
// changes. One per run, on the main scene; everything else asks it for a state through TransitionTo.
#include <vector>

#include "engine/SceneSingleton.h"
#include "app/State.h"
#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "core/ClearableList.h"

namespace gf {

class GameObject;

class StateController : public SceneSingleton<StateController> {
 public:
  // Layout: templates of the four object groups. Null entries are skipped. The common group is
  // created once, at set-up, and lives for the run.
  std::vector<TemplateRef> m_commonUIObj;
  std::vector<TemplateRef> m_mainMenuObj;
  std::vector<TemplateRef> m_gameplayObj;
  std::vector<TemplateRef> m_resultsObj;

  // The only way to change the state. Without a controller: logs
  // "StateController == null? Need an instance to be able to transition" and does nothing.
  static void TransitionTo(State state, bool force = false);

  // The current state: subscribers hear it at once, then each change (a forced transition into
  // the same state is not a change).
  const ReactiveProperty<State>& GameState() const { return m_gameState; }
  // Once per performed transition, forced ones included; nothing is replayed to late subscribers.
  Observable<State> OnStateChanged() const { return m_subjectStateChanged.AsObservable(); }

 protected:
  // Destroys the current group (kept when entering RESULTS), notifies, then creates the group of
  // `state`. Returns at once, changing nothing, when `state` is current and `force` is false.
  void TransitionToInternal(State state, bool force = false);

  void Awake() override;

 private:
  State m_state = State::NONE;
  ReactiveProperty<State> m_gameState{State::NONE};
  ClearableList<Ref<GameObject>> m_liveList;
  Subject<State> m_subjectStateChanged;
};

}  // namespace gf
