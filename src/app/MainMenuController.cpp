#include "app/MainMenuController.h"

#include "app/ShellHooks.h"
#include "engine/Engine.h"

namespace gf {
namespace {

void Show(const Ref<GameObject>& panel, bool shown) {
  if (GameObject* p = panel.Get()) p->SetActive(shown);
}

}  // namespace

void MainMenuController::Awake() {
  Show(m_skinPanel, false);
  Show(m_mainPanel, true);
}

void MainMenuController::Start() {
  if (!ShellHooks::openRankUpPopup) return;
  ShellHooks::openRankUpPopup([] {
    if (ShellHooks::openSkinPopup) ShellHooks::openSkinPopup();
  });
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
