#include "ui/MatchOverPanelController.h"

#include <string>

#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "match/GameFieldController.h"

namespace gf {

void MatchOverPanelController::Awake() {
  if (Button* menu = m_menuButton.Get()) {
    menu->OnClick().Subscribe([this](const Unit&) {
      if (m_leaving) return;
      m_leaving = true;
      if (auto* fade = FindObjectOfType<StateTransitionEffectController>()) fade->TransitionWithFade(State::MAIN_MENU);
      else StateController::TransitionTo(State::MAIN_MENU);
    }).AddTo(m_subscriptions);
  }
}

void MatchOverPanelController::Update() {
  const GameFieldController* field = GameFieldController::s_instance;
  if (!field) return;
  for (const ResultData& r : field->ResultDatas) {
    if (!r.IsOwn()) continue;
    if (Text* title = m_title.Get()) title->m_text = r.BattleRank == 1 ? "ＷＩＮ" : "ＬＯＳＥ．．．";
    if (Text* place = m_place.Get())
      place->m_text = "#" + std::to_string(r.BattleRank).append(" / ").append(std::to_string(field->PlayerNumber()));
    return;
  }
}

}  // namespace gf
