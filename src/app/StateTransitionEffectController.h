#pragma once
// StateTransitionEffectController: the screen fade around state changes, on the object that carries
// the ScreenFade cover. Lives in the common group, so it exists in every state.
#include <functional>

#include "app/State.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class ScreenFade;

class StateTransitionEffectController : public Component {
 public:
  // Seconds of each half of a fade.
  static constexpr float k_DEFAULT_DURATION = 0.5f;

  // The cover, from its own object (looked up before the first frame, or at first use).
  Ref<ScreenFade> fade;

  // Animates the cover from transparent to opaque over `duration` seconds, then calls `act`.
  void Show(float duration, std::function<void()> act);
  // Animates the cover from opaque to transparent over `duration` seconds, then calls `act`.
  void Hide(float duration, std::function<void()> act);
  // The buttons' sequence: Show; when covered, StateController::TransitionTo(state, force); then
  // Hide. A request while a fade runs replaces the running fade, so only the last one transitions.
  void TransitionWithFade(State state, bool force = false, float duration = k_DEFAULT_DURATION);

 protected:
  void Start() override;

 private:
  // The cover, or null with an error logged.
  ScreenFade* Cover();
};

}  // namespace gf
