/*
 * Sets up the menu in two stages. SetUp points the storage at an empty folder, drops the loaded
 * profile and registers the match assets; BuildMenu, called by the test itself, creates the object
 * tree, connects the screens and runs two frames. The screen pointers are null until BuildMenu has
 * run, and they refer to components of the tree without owning them.
 */
#pragma once
// The main menu's screens as the menu builds them (main panel entries, skin panel, new-skin popup
// and banner, tournament screen) on the headless engine, with a fresh profile in a folder of its
// own and the real character models.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/MainMenuController.h"
#include "assets/MatchModels.h"
#include "engine/EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/testing/UiDriver.h"
#include "profile/UserTempData.h"
#include "storage/DataFolder.h"
#include "storage/UserDataManager.h"
#include "ui/MainPanelLayout.h"
#include "ui/MainPanelUIController.h"
#include "ui/skins/BulletScrollViewController.h"
#include "ui/skins/SkinGetPanelUIController.h"
#include "ui/skins/SkinPanelUIController.h"
#include "ui/skins/SkinPopupUIController.h"
#include "ui/skins/SkinScreensLayout.h"
#include "ui/skins/SkinScrollViewController.h"
#include "ui/tournament/TournamentLayout.h"
#include "ui/tournament/TournamentUIController.h"

namespace gf::test {

class MenuScreensTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id and the test name keep test processes that run side by side out of each
    // other's folder.
    folder = std::filesystem::temp_directory_path() /
             ("gridfire_menu_screens_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    DataFolder::SetPersistentDataPath(folder.string());
    // With the new path in place, unloading makes the next access read from the empty folder and
    // not reuse the profile of an earlier test.
    UserDataManager::UnloadForTests();
    UserTempDataManager::GetUserTempData() = {};
    RegisterMatchAssets();
    ui = std::make_unique<UiDriver>(*engine);
  }
  // The driver refers to the engine and goes first. The profile is unloaded and the path reset
  // before the folder is deleted, so nothing loaded still belongs to it.
  void TearDown() override {
    ui.reset();
    EngineTest::TearDown();
    UserDataManager::UnloadForTests();
    UserTempDataManager::GetUserTempData() = {};
    DataFolder::SetPersistentDataPath("");
    std::filesystem::remove_all(folder);
  }

  // The menu's screens; `beforeWake` runs on them before any of them wakes (ownership stand-ins).
  void BuildMenu(const std::function<void()>& beforeWake = {}) {
    {
      // Holds back the waking of the new components until the block closes, so they wake with
      // their fields and connections in place.
      BuildScope build;
      GameObject* root = GameObject::Create("MainMenu");
      menu = root->AddComponent<MainMenuController>();
      menu->m_mainPanel = GameObject::Create("MainPanel", &root->GetTransform());
      menu->m_skinPanel = GameObject::Create("SkinPanel", &root->GetTransform());
      AddMainPanel(*menu->m_mainPanel);
      Camera* camera = AddMenuUiCamera(*root);
      AddSkinPanel(*menu->m_skinPanel, *menu, *camera);
      AddSkinPopupAndBanner(*root, *menu->m_skinPanel, *camera);
      tournament = AddTournamentScreen(*root);
      ConnectSkinAndTournamentButtons(*menu->m_mainPanel->GetComponentInChildren<MainPanelUIController>(), *menu, *tournament);
      skins = root->GetComponentInChildren<SkinScrollViewController>(true);
      bullets = root->GetComponentInChildren<BulletScrollViewController>(true);
      panel = root->GetComponentInChildren<SkinPanelUIController>(true);
      popup = root->GetComponentInChildren<SkinPopupUIController>(true);
      banner = root->GetComponentInChildren<SkinGetPanelUIController>(true);
      // Runs last in the scope, when the pointers above are set, so the callback may use them. The
      // check matters because calling an empty std::function throws.
      if (beforeWake) beforeWake();
    }
    ui->Frames(2);
  }

  std::filesystem::path folder;
  std::unique_ptr<UiDriver> ui;
  MainMenuController* menu = nullptr;
  SkinScrollViewController* skins = nullptr;
  BulletScrollViewController* bullets = nullptr;
  SkinPanelUIController* panel = nullptr;
  SkinPopupUIController* popup = nullptr;
  SkinGetPanelUIController* banner = nullptr;
  TournamentUIController* tournament = nullptr;
};

}  // namespace gf::test
