#include "ui/MainMenuLayout.h"

#include "app/MainMenuController.h"
#include "app/SceneCores.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "services/SoundController.h"
#include "ui/MainPanelLayout.h"
#include "ui/Palette.h"
#include "ui/MainPanelUIController.h"
#include "ui/Widgets.h"
#include "ui/rank/RankDisplayLayout.h"
#include "ui/rank/RankPopups.h"
#include "ui/skins/SkinScreensLayout.h"
#include "ui/tournament/TournamentLayout.h"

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
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  canvas->m_sortingOrder = -10;  // under every screen of the menu
  // Scaled with the whole reference kept on the screen: on a wide screen (19.5:9 held sideways)
  // the meeting-halfway scale brought the badge down over START.
  canvas->m_expand = true;
  GameObject* badge = GameObject::Create("TitleBadge", &canvasObject->GetTransform());
  badge->AddComponent<RectTransform>()->m_layout = RectLayout::At({0.5f, 1.0f}, {0.0f, -300.0f}, {820.0f, 230.0f});
  Panel(*badge, Palette::k_UI_SHADOW.WithAlpha(0.55f), 40);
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
    menu->m_mainPanel = GameObject::Create("MainPanel", &root.GetTransform());
    menu->m_skinPanel = GameObject::Create("SkinPanel", &root.GetTransform());
    AddMusic(root);
    AddTitle(*menu->m_mainPanel);
    AddMainPanel(*menu->m_mainPanel);
    AddMenuRankDisplay(*menu->m_mainPanel);
    Camera* uiCamera = AddMenuUiCamera(root);
    AddSkinPanel(*menu->m_skinPanel, *menu, *uiCamera);
    AddSkinPopupAndBanner(root, *menu->m_skinPanel, *uiCamera);
    TournamentUIController* tournament = AddTournamentScreen(root);
    if (auto* panel = menu->m_mainPanel->GetComponentInChildren<MainPanelUIController>()) {
      ConnectSkinAndTournamentButtons(*panel, *menu, *tournament);
      // The rank list and the record live for the run (common group); found when pressed.
      panel->OnOpenRankList().Subscribe([](const Unit&) {
        if (RankListPopupUIController* list = RankListPopupUIController::Current()) list->Open();
      }).AddTo(panel->Subscriptions());
      panel->OnOpenGameRecord().Subscribe([](const Unit&) {
        if (GameRecordPopupUIController* record = GameRecordPopupUIController::Current()) record->Open();
      }).AddTo(panel->Subscriptions());
    }
  });
}

}  // namespace gf
