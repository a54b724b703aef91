#include "services/VibrationController.h"

#include "core/Log.h"

namespace gf {

void VibrationController::SetVibrationEnabled(bool enable) {
  s_isVibrationEnabled = enable;
  LogInfo("IsVibrationEnabled: ", enable ? "True" : "False");
}

}  // namespace gf
