#include "game/Scenes.h"

#include "app/MainMenuController.h"
#include "app/SceneCores.h"
#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "core/DataFiles.h"
#include "assets/Assets.h"
#include "ui/Palette.h"
#include "engine/Engine.h"
#include "engine/ScreenFade.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/ResourceFiles.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "assets/MatchModels.h"
#include "debug/DebugUIController.h"
#include "game/MatchScenes.h"
#include "game/SceneWiring.h"
#include "services/RenderSetup.h"
#include "services/SoundController.h"
#include "ui/MainMenuLayout.h"
#include "ui/TutorialPopupLayout.h"
#include "ui/rank/RankPopups.h"
#include "ui/results/ResultsLayout.h"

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

TemplateRef SoundService() {
  return MakeTemplate("SoundController", [](GameObject& root) { root.AddComponent<SoundController>(); });
}

TemplateRef DebugConsole(bool open) {
  return MakeTemplate("DebugUIController", [open](GameObject& root) {
    DebugUIController* console = root.AddComponent<DebugUIController>();
    if (open) console->OpenPanel();
  });
}

// Main: the shared camera and light, and the state controller with its four groups.
void BuildMainScene(const GameSceneOptions& options) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->m_backgroundColor = Palette::k_SKY;
  camera->m_farClipPlane = 400.0f;
  // Image effects in drawing order; anti-aliasing (the layer) last, on the finished picture.
  cameraObject->AddComponent<AmbientOcclusion>();
  cameraObject->AddComponent<Bloom>();
  cameraObject->AddComponent<MotionBlur>();
  cameraObject->AddComponent<TiltShift>();
  cameraObject->AddComponent<PostProcessLayer>();
  cameraObject->AddComponent<PostProcessController>();
  cameraObject->AddComponent<RenderTextureResolutionController>();

  // A warm key light from the upper left behind the camera; the sky gives the cooler fill.
  GameObject* lightObject = GameObject::Create("Directional Light");
  lightObject->SetTag("Light");
  lightObject->GetTransform().SetLocalEulerAngles(glm::vec3(52.0f, 28.0f, 0.0f));
  Light* light = lightObject->AddComponent<Light>();
  light->m_color = Palette::k_SUN;
  EnvironmentData& env = RenderSettings::Environment();
  env.skyColor = Palette::k_SKY;
  env.groundColor = Palette::k_GROUND_BOUNCE;
  env.fog = true;
  env.fogColor = Palette::k_SKY;
  env.fogStart = 120.0f;
  env.fogEnd = 200.0f;

  StateController* controller = GameObject::Create("StateController")->AddComponent<StateController>();
  controller->m_commonUIObj = {FadeCover(), SoundService(), TutorialPopupTemplate(), RankPopupsTemplate()};
  if (options.console) controller->m_commonUIObj.push_back(DebugConsole(options.consoleOpen));
  controller->m_mainMenuObj = {MainMenuGroupTemplate()};
  controller->m_gameplayObj = {GameplayGroupTemplate()};
  controller->m_resultsObj = {ResultsGroupTemplate()};
}

}  // namespace

void AddGameScenes(Engine& engine, const GameSceneOptions& options) {
  // Before anything loads: where packaged files are, the procedural assets, the cores' cameras.
  // Found from the executable's own place, never from a fixed path another user could create first.
  ResourceFiles::AddRoot(ExecutableFolder() + "/../resources");
#ifdef GRIDFIRE_SOURCE_RESOURCES
  ResourceFiles::AddRoot(GRIDFIRE_SOURCE_RESOURCES);
#endif
  engine.AddStartupHook([] {
    RegisterGameAssets();
    RegisterMatchAssets();
    WireStateCores();
  });
  engine.AddScene(0, "Boot", BuildBootScene);
  engine.AddScene(1, "Main", [options] { BuildMainScene(options); });
}

}  // namespace gf
