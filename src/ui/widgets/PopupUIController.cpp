/*
 * Scales a popup in whenever it is enabled and out on Close, both through one tween.
 */
#include "ui/widgets/PopupUIController.h"

#include "engine/GameObject.h"

namespace gf {

void PopupUIController::Awake() { GetTransform().SetLocalScale(s_firstScale); }

void PopupUIController::OnEnable() {
  m_tween.Kill();
  // Starts from the small size again, whatever scale the last close or an interrupted animation
  // left.
  GetTransform().SetLocalScale(s_firstScale);
  m_tween = TweenScale(GetTransform(), glm::vec3(1.0f), k_openDuration).SetEase(Ease::OutBack);
}

void PopupUIController::Close(Action callback) {
  m_tween.Kill();
  m_tween = TweenScale(GetTransform(), s_firstScale, k_closeDuration).SetEase(Ease::InBack).OnComplete([callback] {
    if (callback) callback();
  });
}

}  // namespace gf
