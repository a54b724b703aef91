/*
 * Swaps two menu panels, skipping one whose reference is empty, and signals each controller's
 * start through a subject shared by all controllers.
 */
#include "app/MainMenuController.h"

#include "engine/Engine.h"

namespace gf {
namespace {

void Show(const Ref<GameObject>& panel, bool shown) {
  if (GameObject* p = panel.Get()) p->SetActive(shown);
}

Subject<Unit>& ArrivedSubject() {
  // Built on first use and kept afterwards, so subscribing needs no live controller and lasts
  // across menu visits.
  static Subject<Unit> s_arrived;
  return s_arrived;
}

}  // namespace

Observable<Unit> MainMenuController::Arrived() { return ArrivedSubject().AsObservable(); }

void MainMenuController::Awake() {
  Show(m_skinPanel, false);
  Show(m_mainPanel, true);
}

void MainMenuController::Start() {
  ArrivedSubject().OnNext(Unit{});
}

void MainMenuController::ShowSkinPanel() {
  Show(m_skinPanel, true);
  Show(m_mainPanel, false);
}

void MainMenuController::CloseSkinPanel() {
  Show(m_mainPanel, true);
  Show(m_skinPanel, false);
}

void ChangeToMainScene::Start() { Scenes::Load(1); }

}  // namespace gf
