#include "game/Scenes.h"

#include "app/MainMenuController.h"
#include "app/SceneCores.h"
#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "assets/Assets.h"
#include "assets/Palette.h"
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
#include "game/MatchScenes.h"
#include "services/RenderSetup.h"
#include "services/SoundController.h"
#include "ui/MenuHooks.h"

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

// The menu's music: plays while the main-menu group exists.
void AddMusic(GameObject& root) {
  GameObject* music = GameObject::Create("Music", &root.GetTransform());
  AudioSource* source = music->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Load("Audio/Music/home_theme"));
  source->SetVolume(0.45f);
  music->AddComponent<MusicController>();
}

// The game's name over the top of the backdrop.
void AddTitle(GameObject& root) {
  GameObject* canvasObject = GameObject::Create("TitleCanvas", &root.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = -10;  // under every screen of the menu
  GameObject* badge = GameObject::Create("TitleBadge", &canvasObject->GetTransform());
  badge->AddComponent<RectTransform>()->m_layout = RectLayout::At({0.5f, 1.0f}, {0.0f, -250.0f}, {820.0f, 230.0f});
  Image* slab = badge->AddComponent<Image>();
  slab->m_sprite = &Sprites::RoundedRect(40);
  slab->m_type = ImageType::Sliced;
  slab->m_color = Palette::k_UI_SHADOW.WithAlpha(0.55f);
  slab->m_raycastTarget = false;
  GameObject* title = GameObject::Create("Title", &badge->GetTransform());
  title->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  Text* text = title->AddComponent<Text>();
  text->m_text = "GRIDFIRE";
  text->m_fontSize = 150.0f;
  text->m_color = Palette::k_UI_TEXT;
  text->m_shadowOffset = glm::vec2(5.0f, -6.0f);
  text->m_shadowColor = Color(0.05f, 0.12f, 0.25f, 0.6f);
}

TemplateRef MainMenuGroup() {
  return MakeTemplate("MainMenu", [](GameObject& root) {
    root.AddComponent<MainMenuCore>();
    MainMenuController* menu = root.AddComponent<MainMenuController>();
    menu->m_mainPanel = GameObject::Create("MainPanel", &root.GetTransform());
    menu->m_skinPanel = GameObject::Create("SkinPanel", &root.GetTransform());
    AddMusic(root);
    AddTitle(*menu->m_mainPanel);
    AddMainPanel(*menu->m_mainPanel);
  });
}

// Main: the shared camera and light, and the state controller with its four groups. The results
// group is empty until the results screen joins it.
void BuildMainScene() {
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
  controller->m_commonUIObj = {FadeCover(), SoundService()};
  controller->m_mainMenuObj = {MainMenuGroup()};
  controller->m_gameplayObj = {GameplayGroupTemplate()};
  controller->m_resultsObj = {ResultsGroupTemplate()};
}

}  // namespace

void AddGameScenes(Engine& engine) {
  // Before anything loads: where packaged files are, the procedural assets, the menus' hooks.
#ifdef GRIDFIRE_BUILD_RESOURCES
  ResourceFiles::AddRoot(GRIDFIRE_BUILD_RESOURCES);
#endif
#ifdef GRIDFIRE_SOURCE_RESOURCES
  ResourceFiles::AddRoot(GRIDFIRE_SOURCE_RESOURCES);
#endif
  engine.AddStartupHook([] {
    RegisterGameAssets();
    RegisterMatchAssets();
    InstallMenuHooks();
    InstallMatchHooks();
  });
  engine.AddScene(0, "Boot", BuildBootScene);
  engine.AddScene(1, "Main", BuildMainScene);
}

}  // namespace gf
