/*
 * Follows the game state through one tournament match and reports it to the user's tournament
 * data. GAMEPLAY calls StartPlay; any other state ends the watch and passes on the player's own
 * result, if there is one.
 */
#include "ui/tournament/TournamentMatchWatch.h"

#include <string>

#include "app/StateController.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "match/GameFieldController.h"
#include "profile/UserData.h"
#include "storage/UserDataManager.h"

namespace gf {
namespace {

std::string StateName(State state) {
  switch (state) {
    case State::NONE: return "NONE";
    case State::MAIN_MENU: return "MAIN_MENU";
    case State::GAMEPLAY: return "GAMEPLAY";
    case State::RESULTS: return "RESULTS";
  }
  return std::to_string(static_cast<int>(state));
}

}  // namespace

TournamentMatchWatch* TournamentMatchWatch::Start(StateController& states) {
  if (TournamentMatchWatch* previous = FindObjectOfType<TournamentMatchWatch>()) Destroy(&previous->GetGameObject());
  auto* watch = GameObject::Create("TournamentMatchWatch")->AddComponent<TournamentMatchWatch>();
  Ref<TournamentMatchWatch> self(watch);
  // Skip(1) drops the state current at subscription, so Start must be called before the change to
  // GAMEPLAY.
  states.GameState().AsObservable().DistinctUntilChanged().Skip(1).Subscribe([self](const State& state) {
    if (TournamentMatchWatch* w = self.Get()) w->OnState(state);
  }).AddTo(watch->Subscriptions());
  return watch;
}

void TournamentMatchWatch::OnState(State state) {
  LogInfo("Tournament UI Subscribe [", StateName(state), "]");
  TournamentData& tournament = UserDataManager::GetUserData().GetTournamentData();
  if (state == State::GAMEPLAY) {
    LogInfo("Tournament Start");
    tournament.StartPlay();
    return;
  }
  // Unsubscribing first keeps further states from being handled while the object is being
  // destroyed.
  Subscriptions().Clear();
  Destroy(&GetGameObject());
  GameFieldController* field = GameFieldController::Current();
  // With no field, or no own result in it, EndPlay is not called.
  if (!field) return;
  for (const ResultData& result : field->ResultDatas) {
    if (!result.IsOwn()) continue;
    LogInfo("Tournament End at ", result.BattleRank);
    tournament.EndPlay(result.BattleRank == 1);
    return;
  }
}

}  // namespace gf
