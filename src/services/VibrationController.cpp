/*
 * Turns a kind of game event into a vibration call on the phone, or into nothing where no vibrator
 * is found. The first Vibrate or HasVibrationAbility has ChooseProvider probe the platform, and
 * the static provider it stores decides which branch later requests take. Vibrate then needs both
 * the enable flag and a capable provider before it maps the kind to a duration or pattern. All
 * state is static, so tests have to reset it between cases.
 */
#include "services/VibrationController.h"

#include "core/Log.h"

namespace gf {
namespace {

using Providers = VibrationController::VibrationProviders;
using Types = VibrationController::VibrationTypes;

bool IsAndroidProvider(Providers p) {
  return p == Providers::ANDROID_DEFAULT_AMPLITUDE || p == Providers::ANDROID_AMPLITUDE_CONTROL;
}

// The haptic engine of other phones is not present on the platforms we build for; its calls are
// kept as the table says and do nothing.
enum class Haptic { ImpactLight, ImpactMedium, ImpactHeavy, NotificationError };
void PlayHaptic(Haptic) {}

}  // namespace

std::string ToString(Providers provider) {
  // There is no default case, so compilers that check enum switches can report a missing member; a
  // number outside the enum reaches the return below, so 9 gives "9".
  switch (provider) {
    case Providers::ANDROID_DEFAULT_AMPLITUDE: return "ANDROID_DEFAULT_AMPLITUDE";
    case Providers::ANDROID_AMPLITUDE_CONTROL: return "ANDROID_AMPLITUDE_CONTROL";
    case Providers::IOS_TAPTIC: return "IOS_TAPTIC";
    case Providers::IOS_HAPTIC: return "IOS_HAPTIC";
    case Providers::NO_VIBRATION: return "NO_VIBRATION";
    case Providers::NOT_SPECIFIED: return "NOT_SPECIFIED";
  }
  return std::to_string(static_cast<int>(provider));
}

void VibrationController::ChooseProvider() {
  // Starting from NO_VIBRATION makes each failed probe a final answer. Were NOT_SPECIFIED left in
  // place, every request would probe the platform again.
  s_vibrationProvider = Providers::NO_VIBRATION;
  if (Platform() && Platform()->IsAndroid()) {
    LogInfo("Android api: ", Platform()->ApiLevel());
    if (Platform()->HasVibrator()) {
      s_vibrationProvider = Platform()->HasAmplitudeControl() ? Providers::ANDROID_AMPLITUDE_CONTROL
                                                              : Providers::ANDROID_DEFAULT_AMPLITUDE;
    }
  }
}

bool VibrationController::IsCapable() {
  // NOT_SPECIFIED counts as incapable, so a caller must run ChooseProvider first to get a
  // meaningful answer.
  return s_vibrationProvider != Providers::NO_VIBRATION && s_vibrationProvider != Providers::NOT_SPECIFIED;
}

bool VibrationController::HasVibrationAbility() {
  if (s_vibrationProvider == Providers::NOT_SPECIFIED) ChooseProvider();
  return IsCapable();
}

void VibrationController::SetVibrationEnabled(bool enable) {
  s_isVibrationEnabled = enable;
  // No provider is chosen here: while it is still NOT_SPECIFIED, Vibrate has not started anything
  // that would need cancelling.
  if (!enable && IsAndroidProvider(s_vibrationProvider) && Platform()) Platform()->Cancel();
  LogInfo("IsVibrationEnabled: ", enable ? "True" : "False");
}

void VibrationController::Vibrate(VibrationTypes type) {
  // The choice comes before the enable test, so even a request made while vibration is off settles
  // the provider and logs it.
  if (s_vibrationProvider == Providers::NOT_SPECIFIED) {
    ChooseProvider();
    LogInfo("VibrationProvider: ", ToString(s_vibrationProvider));
  }
  if (!s_isVibrationEnabled || !IsCapable()) return;

  if (IsAndroidProvider(s_vibrationProvider)) {
    // The platform is looked up again because SetPlatform can change it after the provider was
    // chosen.
    if (!Platform()) return;
    // Both Android providers use the default amplitude; only the durations differ by kind.
    switch (type) {
      case Types::SHOOT: Platform()->Vibrate(50); break;
      case Types::COLLISION: Platform()->Vibrate(100); break;
      case Types::DEATH: Platform()->Vibrate(250); break;
      // Read as Android waveform timings, the list alternates off and on: no wait, then three 100
      // ms pulses with 50 ms gaps, 400 ms in all. The -1 means it does not repeat.
      case Types::VICTORY: Platform()->VibrateWaveform({0, 100, 50, 100, 50, 100}, -1); break;
    }
  } else if (s_vibrationProvider == Providers::IOS_HAPTIC) {
    switch (type) {
      case Types::SHOOT: PlayHaptic(Haptic::ImpactLight); break;
      case Types::COLLISION: PlayHaptic(Haptic::ImpactMedium); break;
      case Types::DEATH: PlayHaptic(Haptic::ImpactHeavy); break;
      case Types::VICTORY: PlayHaptic(Haptic::NotificationError); break;
    }
  }
  // IOS_TAPTIC: nothing for any kind.
}

void VibrationController::ResetForTests() {
  // Returning to NOT_SPECIFIED makes the next request probe again, so a vibrator installed
  // afterwards is taken into account. The flag is off too, so a test must enable vibration before
  // it expects any.
  s_vibrationProvider = Providers::NOT_SPECIFIED;
  s_isVibrationEnabled = false;
  s_platform = nullptr;
}

}  // namespace gf
