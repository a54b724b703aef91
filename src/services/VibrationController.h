#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace gf {

// Game events make the phone vibrate through this static service; callers name a kind of
// feedback. The provider is chosen once, on the first Vibrate or HasVibrationAbility; a global
// enable flag follows the profile's MuteVibration (off until the profile exists).
class VibrationController {
 public:
  enum class VibrationTypes : int32_t { SHOOT = 0, COLLISION = 1, DEATH = 2, VICTORY = 3 };
  enum class VibrationProviders : int32_t {
    ANDROID_DEFAULT_AMPLITUDE = 0,
    ANDROID_AMPLITUDE_CONTROL = 1,
    IOS_TAPTIC = 2,
    IOS_HAPTIC = 3,
    NO_VIBRATION = 4,
    NOT_SPECIFIED = 5,
  };

  static void Vibrate(VibrationTypes type);
  // Sets the flag (cancelling a running vibration when disabling on Android) and writes
  // "IsVibrationEnabled: True" (or False) to the developer log.
  static void SetVibrationEnabled(bool enable);
  static bool IsVibrationEnabled() { return s_isVibrationEnabled; }
  // Chooses the provider if needed; true when it can vibrate.
  static bool HasVibrationAbility();
  static VibrationProviders Provider() { return s_vibrationProvider; }

  // A vibrator in place of the installed platform's (tests; null: the platform's own, which is none
  // on the desktop). Install before the first request.
  static void SetPlatform(VibratorPlatform* platform) { s_platform = platform; }
  static VibratorPlatform* Platform() { return s_platform ? s_platform : gf::Platform::Current().Vibrator(); }
  // Back to the start-of-run state (tests).
  static void ResetForTests();

 private:
  static void ChooseProvider();
  static bool IsCapable();

  static inline VibrationProviders s_vibrationProvider = VibrationProviders::NOT_SPECIFIED;
  static inline bool s_isVibrationEnabled = false;
  static inline VibratorPlatform* s_platform = nullptr;
};

std::string ToString(VibrationController::VibrationProviders provider);

}  // namespace gf
