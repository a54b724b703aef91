#pragma once
// The rank list popup (every rank of the table with its reward, scrolled to the player's) and the
// play-record popup (lifetime and recent figures, and the entry to the kept replays). They live for
// the run; each opening fills them afresh, and a closing runs the close action once.
#include <functional>

#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/SceneSingleton.h"
#include "ui/widgets/CommonPopupUIController.h"

namespace gf {

class Button;
class CommonRankScrollViewController;
class ReplayListPopupUIController;
class Text;
class RectTransform;
class Transform;

// What both popups share: a back button (and the backdrop) that closes the popup unless it is
// animating, then runs the close action once.
class BackButtonPopupUIController : public CommonPopupUIController {
 public:
  // Layout.
  Ref<Button> m_backButton;

  void OnClickBackButton();
  void SetCloseAction(Action action) { m_closeAction = std::move(action); }
  void SetCloseActionForPanelRoot() override;

 protected:
  void Awake() override;

 private:
  Action m_closeAction;
};

class RankListPopupUIController : public SceneSingleton<RankListPopupUIController, BackButtonPopupUIController> {
 public:
  // Layout.
  Ref<CommonRankScrollViewController> m_rankScrollView;

  // Opens on the player's rank (`callBack` is not used).
  void Open(Action callBack = nullptr) override;

 protected:
  void Awake() override;
};

class GameRecordPopupUIController : public SceneSingleton<GameRecordPopupUIController, BackButtonPopupUIController> {
 public:
  // Layout.
  Ref<Text> m_totalRecordValueText;
  Ref<Text> m_recentRecordValueText;
  Ref<Button> m_replaysButton;  // opens m_replayList over the record
  Ref<ReplayListPopupUIController> m_replayList;

  // Opens with the profile's figures (`callBack` is not used).
  void Open(Action callBack = nullptr) override;

 protected:
  void Awake() override;
};

// The long-lived popups of the rank screens (rank-up, rank list, record) on one canvas over every
// screen, for the common group.
TemplateRef RankPopupsTemplate();

}  // namespace gf
