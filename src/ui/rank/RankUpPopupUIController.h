#pragma once
// The rank-up popup: celebrates the ranks left behind (UserTempData's queue). The card of the
// first passed rank slides out to the left, each further one crosses from the right, ever faster,
// and the rank reached pops in at the centre. Closing is refused until the pop-in has ended; the
// action given to Open runs once the popup has closed.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneSingleton.h"
#include "engine/Tween.h"
#include "profile/RankData.h"
#include "ui/widgets/CommonPopupUIController.h"

namespace gf {

class Button;
class Image;
class SpriteAtlas;
class Text;
class RectTransform;
class Transform;

class RankUpPopupUIController : public SceneSingleton<RankUpPopupUIController, CommonPopupUIController> {
 public:
  static constexpr float k_CARD_EXIT_X = -300;   // canvas units: a card this far left has gone
  static constexpr float k_CARD_ENTRY_X = 300;   // where the next card comes in
  static constexpr double k_REACHED_WAIT = 0.5;  // seconds between the last slide and the pop-in
  static constexpr double k_AUTOPLAY_CLOSE_DELAY = 1.5;  // seconds an autoplayed run shows the reached rank

  // Layout.
  Ref<Button> m_closeButton;
  Ref<RectTransform> m_rankPart;  // the card
  Ref<Text> m_rankText;
  Ref<Image> m_rankIcon;
  Ref<Text> m_overRankText;
  SpriteAtlas* m_rankIconAtlas = nullptr;  // null: the emblems' own atlas
  float m_acceleration = 1000;  // canvas units per second squared
  float m_maxSpeed = 5000;      // canvas units per second
  glm::vec3 m_curRankModelStartScale{1.5f, 1.5f, 1.5f};
  double m_curRankModelScaleDuration = 0.5;

  // Nothing queued: `callBack` at once. Otherwise opens on the first queued rank and animates;
  // `callBack` runs after the popup has been closed.
  void Open(Action callBack = nullptr) override;
  void SetOnCloseCompleted(Action action) { onCloseCompleted = std::move(action); }
  // Closes, unless the animation still runs.
  void OnClickBackButton();
  void SetCloseActionForPanelRoot() override;

  // Cards shown since the last Open, in order (the passed ranks, then the one reached).
  const std::vector<int>& ShownCards() const { return m_shownCards; }

 protected:
  void Awake() override;

 private:
  void ShowOnCard(const RankData& rank);
  Routine RankUpAnimation();

  Action onCloseCompleted;
  Tween m_popIn;
  std::vector<int> m_shownCards;
};

// Builds the popup (panel root, window, card, close button) under `canvas`.
RankUpPopupUIController* BuildRankUpPopup(Transform& canvas);

}  // namespace gf
