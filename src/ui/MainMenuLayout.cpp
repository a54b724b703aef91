/*
 * Defines the main menu as a template whose lambda fills the root object it is given. The core and
 * the controller go on the root itself, and the two panel objects hang below it. The title, the
 * panel's controls and the rank display are built under m_mainPanel and so belong to that object,
 * while the music hangs directly from the root, apart from both panels.
 */
#include "ui/MainMenuLayout.h"

#include "app/MainMenuController.h"
#include "app/SceneCores.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "services/SoundController.h"
#include "ui/MainPanelLayout.h"
#include "ui/Palette.h"
#include "ui/rank/RankDisplayLayout.h"

namespace gf {
namespace {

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
  // Anchored to the middle of the top edge and set 300 units down, so the badge keeps its distance
  // from the top at any window height.
  badge->AddComponent<RectTransform>()->m_layout = RectLayout::At({0.5f, 1.0f}, {0.0f, -300.0f}, {820.0f, 230.0f});
  Image* slab = badge->AddComponent<Image>();
  slab->m_sprite = &Sprites::RoundedRect(40);
  slab->m_type = ImageType::Sliced;
  slab->m_color = Palette::k_UI_SHADOW.WithAlpha(0.55f);
  // The slab is decoration and must not catch pointer input.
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

}  // namespace

TemplateRef MainMenuGroupTemplate() {
  return MakeTemplate("MainMenu", [](GameObject& root) {
    root.AddComponent<MainMenuCore>();
    MainMenuController* menu = root.AddComponent<MainMenuController>();
    // Both panel objects are stored in the controller before the Add calls below, which
    // dereference m_mainPanel to get their parent. Moving those calls up would leave them without
    // one.
    menu->m_mainPanel = GameObject::Create("MainPanel", &root.GetTransform());
    menu->m_skinPanel = GameObject::Create("SkinPanel", &root.GetTransform());
    AddMusic(root);
    AddTitle(*menu->m_mainPanel);
    AddMainPanel(*menu->m_mainPanel);
    AddMenuRankDisplay(*menu->m_mainPanel);
  });
}

}  // namespace gf
