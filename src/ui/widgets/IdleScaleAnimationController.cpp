/*
 * Pulses a button on a repeating timer: Start picks the button and subscribes, and Pulse builds a
 * new sequence each time.
 */
#include "ui/widgets/IdleScaleAnimationController.h"

#include "core/Scheduler.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace gf {

void IdleScaleAnimationController::Start() {
  // A button set in the layout wins over the one on this object.
  if (!m_button) m_button = GetGameObject().GetComponent<Button>();
  Scheduler::Main().Interval(k_PERIOD).Subscribe([this](const int64_t&) { Pulse(); }).AddTo(Subscriptions());
}

void IdleScaleAnimationController::Pulse() {
  Button* button = m_button.Get();
  if (!button) return;
  Transform& node = button->GetTransform();
  m_pulse.Kill();
  m_pulse = MakeSequence();
  m_pulse.Append(TweenScale(node, s_bigScale, k_STEP).SetEase(Ease::InOutBounce))
      .Append(TweenScale(node, glm::vec3(1.0f), k_STEP).SetEase(Ease::InOutBounce))
      .Append(TweenScale(node, s_bigScale, k_STEP).SetEase(Ease::InOutBounce))
      .Append(TweenScale(node, glm::vec3(1.0f), k_STEP).SetEase(Ease::InOutBounce));
  m_pulse.SetTarget(&button->GetGameObject());
}

}  // namespace gf
