#include "app/StateController.h"

#include "core/Log.h"
#include "engine/Engine.h"

namespace gf {


std::ostream& operator<<(std::ostream& out, State state) {
  switch (state) {
    case State::NONE: return out << "NONE";
    case State::MAIN_MENU: return out << "MAIN_MENU";
    case State::GAMEPLAY: return out << "GAMEPLAY";
    case State::RESULTS: return out << "RESULTS";
  }
  return out << static_cast<int32_t>(state);
}

void StateController::TransitionTo(State state, bool force) {
  StateController* controller = Current();
  if (!controller) {
    LogError("StateController == null? Need an instance to be able to transition");
    return;
  }
  controller->TransitionToInternal(state, force);
}

void StateController::Awake() {
  if (!RegisterInstance()) return;
  m_gameState.SetValue(m_state);
  for (const TemplateRef& t : m_commonUIObj)
    if (t) Instantiate(t);
  TransitionToInternal(State::MAIN_MENU, true);
}

void StateController::TransitionToInternal(State state, bool force) {
  // 1. Nothing to do
  if (state == m_state && !force) return;

  // 2. Leave the current group; the gameplay group stays alive behind the results screen
  if (state != State::RESULTS) {
    for (const Ref<GameObject>& object : m_liveList) Destroy(object.Get());
    m_liveList.Clear();
  }

  // 3. The group of the new state
  const std::vector<TemplateRef>* group = nullptr;
  switch (state) {
    case State::RESULTS: group = &m_resultsObj; break;
    case State::GAMEPLAY: group = &m_gameplayObj; break;
    case State::MAIN_MENU: group = &m_mainMenuObj; break;
    default:
      LogError("Tried to transition to undefined state ", state);
      return;
  }

  // 4. Notify: after the old group was marked for destruction, before the new one exists
  m_state = state;
  LogInfo("[StateController] state ", state, force ? " (forced)" : "");
  m_gameState.SetValue(state);
  m_subjectStateChanged.OnNext(state);

  // 5. Build the new group
  for (const TemplateRef& t : *group)
    if (t) m_liveList.Add(Instantiate(t));
}

}  // namespace gf
