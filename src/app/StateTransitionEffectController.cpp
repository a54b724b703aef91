/*
 * Hides a state change behind an opaque cover: the transition runs as the completion action of the
 * fade in, and that same action starts the fade out. When there is no cover, both halves call
 * their action at once, so the state still changes.
 */
#include "app/StateTransitionEffectController.h"

#include "app/StateController.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/ScreenFade.h"

namespace gf {

void StateTransitionEffectController::Start() { fade = GetGameObject().GetComponent<ScreenFade>(); }

ScreenFade* StateTransitionEffectController::Cover() {
  if (!fade) fade = GetGameObject().GetComponent<ScreenFade>();
  if (!fade) LogError("[StateTransitionEffectController] no ScreenFade on ", GetGameObject().Name(), "?");
  return fade.Get();
}

void StateTransitionEffectController::Show(float duration, std::function<void()> act) {
  ScreenFade* cover = Cover();
  if (!cover) {  // no cover to wait for: act at once so the game goes on
    if (act) act();
    return;
  }
  cover->SetOpacity(0.0f);
  cover->FadeTo(1.0f, duration, std::move(act));
}

void StateTransitionEffectController::Hide(float duration, std::function<void()> act) {
  ScreenFade* cover = Cover();
  if (!cover) {
    if (act) act();
    return;
  }
  cover->SetOpacity(1.0f);
  cover->FadeTo(0.0f, duration, std::move(act));
}

void StateTransitionEffectController::TransitionWithFade(State state, bool force, float duration) {
  Show(duration, [this, state, force, duration] {
    // The transition comes before Hide, so the old group is destroyed and the new one created
    // while the cover is still opaque.
    StateController::TransitionTo(state, force);
    Hide(duration, nullptr);
  });
}

}  // namespace gf
