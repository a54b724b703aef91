/*
 * Waits for the first arrival in the main menu, then drives the menu's own controllers to the
 * requested screen. The popup is the exception: its skin is queued at once, ahead of the arrival.
 */
#include "game/MenuScreenAtStart.h"

#include <string>

#include "app/MainMenuController.h"
#include "engine/Engine.h"
#include "profile/UserTempData.h"
#include "ui/skins/BulletScrollViewController.h"
#include "ui/skins/SkinScrollViewController.h"
#include "ui/tournament/TournamentUIController.h"

namespace gf {
namespace {

constexpr int k_LOCKED_FROM_ID = 5;
constexpr int k_POPUP_SKIN_ID = 6;

}  // namespace

bool IsMenuScreenName(std::string_view name) {
  return name == "skins" || name == "skins-locked" || name == "skin-popup" || name == "tournament";
}

void OpenMenuScreenAtStart(std::string_view name) {
  // The callback runs later, when the characters behind the view may be gone, so it captures an
  // owned copy.
  const std::string screen(name);
  // The popup takes its skins from the queue when the menu arrives.
  if (screen == "skin-popup") UserTempDataManager::AddSkinIdGot(k_POPUP_SKIN_ID);
  // Static, so the subscription outlives this call; First() lets later returns to the menu pass
  // without opening anything.
  static Subscription s_once;
  s_once = MainMenuController::Arrived().First().Subscribe([screen](const Unit&) {
    MainMenuController* menu = FindObjectOfType<MainMenuController>();
    if (!menu) return;
    if (screen == "skins" || screen == "skins-locked") {
      auto* skins = FindObjectOfType<SkinScrollViewController>(true);
      auto* bullets = FindObjectOfType<BulletScrollViewController>(true);
      if (screen == "skins-locked" && skins && bullets) {
        // Set before the panel first shows, when the carousels colour their models.
        skins->m_isOwned = [](int id) { return id < k_LOCKED_FROM_ID; };
        bullets->m_isOwned = [](int) { return false; };
      }
      menu->ShowSkinPanel();
      // Steps to the first locked skin: with 5 as the first locked id, it stops at index 4, or
      // earlier if MoveToNext returns false.
      if (screen == "skins-locked" && skins)
        while (skins->SelectedIndex.Value() < k_LOCKED_FROM_ID - 1 && skins->MoveToNext()) {
        }
    } else if (screen == "tournament") {
      if (auto* tournament = FindObjectOfType<TournamentUIController>()) tournament->Show();
    }
  });
}

}  // namespace gf
