#include "game/Scenes.h"

#include "app/MainMenuController.h"
#include "app/SceneCores.h"
#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "engine/Engine.h"
#include "engine/ScreenFade.h"

namespace gf {
namespace {

// Boot: its one component asks for the main scene before its first frame.
void BuildBootScene() { GameObject::Create("Boot")->AddComponent<ChangeToMainScene>(); }

// Objects of the common group: live for the whole run.
TemplateRef FadeCover() {
  return MakeTemplate("StateTransitionEffect", [](GameObject& root) {
    root.AddComponent<ScreenFade>()->m_color = {0.0f, 0.0f, 0.0f, 1.0f};
    root.AddComponent<StateTransitionEffectController>();
  });
}

TemplateRef MainMenuGroup() {
  return MakeTemplate("MainMenu", [](GameObject& root) {
    root.AddComponent<MainMenuCore>();
    MainMenuController* menu = root.AddComponent<MainMenuController>();
    menu->m_mainPanel = GameObject::Create("MainPanel", &root.GetTransform());
    menu->m_skinPanel = GameObject::Create("SkinPanel", &root.GetTransform());
  });
}

TemplateRef GameplayGroup() {
  return MakeTemplate("GamePlay", [](GameObject& root) { root.AddComponent<GamePlayCore>(); });
}

// Main: the shared camera and light, and the state controller with its four groups. The results
// group is empty until the results screen joins it.
void BuildMainScene() {
  GameObject::Create("Main Camera")->SetTag("MainCamera");
  GameObject::Create("Directional Light")->SetTag("Light");
  StateController* controller = GameObject::Create("StateController")->AddComponent<StateController>();
  controller->m_commonUIObj = {FadeCover()};
  controller->m_mainMenuObj = {MainMenuGroup()};
  controller->m_gameplayObj = {GameplayGroup()};
}

}  // namespace

void AddGameScenes(Engine& engine) {
  engine.AddScene(0, "Boot", BuildBootScene);
  engine.AddScene(1, "Main", BuildMainScene);
}

}  // namespace gf
