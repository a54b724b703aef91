/*
 * Connects the match driver's events to the sound and vibration controllers. All the work happens
 * once, in Awake, which subscribes to two event streams; after that the handlers only react and
 * keep no state of their own.
 */
#include "game/MatchFeedback.h"

#include "core/Log.h"
#include "engine/GameObject.h"
#include "match/GameFieldController.h"
#include "services/SoundController.h"
#include "services/VibrationController.h"

namespace gf {

void MatchFeedback::Awake() {
  // Looked up once, so the driver must already be on the object. Without it the match runs silent,
  // with just the error logged.
  const GameFieldController* driver = GetGameObject().GetComponent<GameFieldController>();
  if (!driver) {
    LogError("[MatchFeedback] no GameFieldController on ", GetGameObject().Name(), "?");
    return;
  }
  using Vibration = VibrationController::VibrationTypes;
  const MatchEvents& events = driver->Events();
  // Sound and vibration have separate flags, so a step can ask for one without the other, or for
  // several sounds at once.
  events.stepped.Subscribe([](const StepFeedback& f) {
    if (f.collisionSound) SoundController::PlaySound(SoundTypes::COLLISION);
    if (f.collisionVibration) VibrationController::Vibrate(Vibration::COLLISION);
    if (f.deathSound) SoundController::PlaySound(SoundTypes::DEATH);
    if (f.deathVibration) VibrationController::Vibrate(Vibration::DEATH);
    if (f.boostSound) SoundController::PlaySound(SoundTypes::BOOST);
    if (f.superAttackSound) SoundController::PlaySound(SoundTypes::SUPER_ATTACK);
  }).AddTo(Subscriptions());
  events.fired.Subscribe([](const CharacterEvent& shot) {
    SoundController::PlaySound(SoundTypes::SHOOT);
    // Every participant's shot is heard, but only participant 0's shakes the device.
    if (shot.participant == 0) VibrationController::Vibrate(Vibration::SHOOT);
  }).AddTo(Subscriptions());
}

}  // namespace gf
