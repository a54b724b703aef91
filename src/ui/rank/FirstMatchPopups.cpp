#include "ui/rank/FirstMatchPopups.h"

#include "app/MainMenuController.h"
#include "match/GamePlayCameraController.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/RankUpPopupUIController.h"

namespace gf {

void FirstMatchPopups::Awake() {
  // A profile's first match: the camera asks for the rank list and waits until it is closed.
  GamePlayCameraController::RankListWanted().Subscribe([](const GamePlayCameraController::FirstTimePopup& r) {
    RankListPopupUIController* list = RankListPopupUIController::s_instance;
    if (!list) {
      if (r.onClosed) r.onClosed();
      return;
    }
    list->SetCloseAction(r.onClosed);
    list->Open();
  }).AddTo(Subscriptions());
  MainMenuController::Arrived().Subscribe([](const Unit&) {
    if (RankUpPopupUIController* popup = RankUpPopupUIController::s_instance) popup->Open();
  }).AddTo(Subscriptions());
}

}  // namespace gf
