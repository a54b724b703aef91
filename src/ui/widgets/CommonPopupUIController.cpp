/*
 * Grows and shrinks a popup with one scale tween, and uses isAnimating to drop clicks while it
 * runs. Open shows the panel root before growing; Close hides it only after shrinking. Both
 * replace the tween in m_tween, so the later call wins.
 */
#include "ui/widgets/CommonPopupUIController.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "match/MatchSettings.h"
#include "ui/widgets/PanelRootUIController.h"

namespace gf {

void CommonPopupUIController::Awake() { GetTransform().SetLocalScale(s_firstScale); }

void CommonPopupUIController::SetPanelShown(bool shown) {
  if (PanelRootUIController* root = m_panelRoot.Get()) root->SetShown(shown);
}

void CommonPopupUIController::Open(Action callBack) {
  SetPanelShown(true);
  SetCloseActionForPanelRoot();
  isAnimating = true;
  m_tween.Kill();  // a close still running gives way
  m_tween = TweenScale(GetTransform(), glm::vec3(1.0f), k_openDuration).SetEase(Ease::OutBack).OnComplete([this, callBack] {
    isAnimating = false;
    if (callBack) callBack();
  });
}

void CommonPopupUIController::Close(Action callback) {
  isAnimating = true;
  m_tween.Kill();
  m_tween = TweenScale(GetTransform(), s_firstScale, k_closeDuration).SetEase(Ease::InBack).OnComplete([this, callback] {
    // The flag is cleared and the root hidden before the callback, so a callback that opens the
    // popup again is not undone by these lines.
    isAnimating = false;
    SetPanelShown(false);
    if (callback) callback();
  });
}

void CommonPopupUIController::SetCloseActionForPanelRoot() {
  // The guard is checked when the backdrop is pressed, not when the action is stored.
  if (PanelRootUIController* root = m_panelRoot.Get()) root->SetCloseAction([this] { BeforeClick([this] { Close(nullptr); }); });
}

void CommonPopupUIController::PressInAutoplay(Button* back) {
  if (!MatchSettings::Current().autoplay || !back) return;
  Ref<Button> button(back);
  // Waits 0.3 + 0.5 = 0.8 s, so the look starts once the popup is fully grown.
  DelayedCall(k_openDuration + k_AUTOPLAY_LOOK, [button] {
    if (Button* b = button.Get()) b->Click();
  }).SetTarget(&GetGameObject());
}

void CommonPopupUIController::BeforeClick(const Action& onClick) const {
  if (onClick && !isAnimating) onClick();
}

}  // namespace gf
