#pragma once
// The vibration service: a global enable flag that follows the profile's MuteVibration setting.
namespace gf {

class VibrationController {
 public:
  // Sets the flag and writes "IsVibrationEnabled: True" (or False) to the developer log.
  static void SetVibrationEnabled(bool enable);
  static bool IsVibrationEnabled() { return s_isVibrationEnabled; }

 private:
  static inline bool s_isVibrationEnabled = false;
};

}  // namespace gf
