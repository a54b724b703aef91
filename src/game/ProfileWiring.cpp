/*
 * Copies two profile settings into the sound and vibration services through subscriptions held in
 * one shared set, which is emptied before new links are made.
 */
#include "game/ProfileWiring.h"

#include "core/Reactive.h"
#include "profile/UserData.h"
#include "services/SoundController.h"
#include "services/VibrationController.h"

namespace gf {
namespace {
CompositeSubscription s_links;
}  // namespace

void FollowProfileSettings(UserData& profile) {
  s_links.Clear();
  profile.MuteSound.AsObservable().DistinctUntilChanged().Subscribe([](bool muted) {
    SoundController::Muted().SetValue(muted);
  }).AddTo(s_links);
  profile.MuteVibration.AsObservable().DistinctUntilChanged().Subscribe([](bool muted) {
    // The profile stores mute, the service takes enabled, hence the inversion.
    VibrationController::SetVibrationEnabled(!muted);
  }).AddTo(s_links);
}

void StopFollowingProfileSettings() { s_links.Clear(); }

}  // namespace gf
