#include "ui/rank/FirstMatchPopups.h"

#include <memory>

#include "app/MainMenuController.h"
#include "engine/Tween.h"
#include "match/GamePlayCameraController.h"
#include "match/MatchSettings.h"
#include "ui/TutorialLink.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/RankUpPopupUIController.h"

namespace gf {

void FirstMatchPopups::Awake() {
  GamePlayCameraController::FirstTimePopupsRequested().Subscribe([](const GamePlayCameraController::FirstTimePopups& r) {
    // The tutorial closes into the fly-in; the rank list, when due, closes into the tutorial.
    auto proceed = r.proceed;
    std::function<void()> afterList = proceed;
    if (r.tutorial) afterList = [proceed] { TutorialLink::OpenFromIndex(0, proceed); };
    RankListPopupUIController* list = RankListPopupUIController::s_instance;
    if (r.rankList && list) {
      list->SetCloseAction(afterList);
      list->Open();
      // An autoplayed run has no one to close it: it closes itself after a look.
      if (MatchSettings::Current().autoplay) {
        Ref<RankListPopupUIController> ref(list);
        DelayedCall(k_AUTOPLAY_CLOSE_DELAY, [ref] {
          if (RankListPopupUIController* l = ref.Get()) l->OnClickBackButton();
        });
      }
    } else if (afterList) {
      afterList();
    }
  }).AddTo(Subscriptions());
  MainMenuController::Arrived().Subscribe([](const Unit&) {
    if (RankUpPopupUIController* popup = RankUpPopupUIController::s_instance) popup->Open();
  }).AddTo(Subscriptions());
}

}  // namespace gf
