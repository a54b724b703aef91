#pragma once
#include "services/VibrationController.h"

namespace gf {

// navigator.vibrate as the phone's vibrator, or null where the browser has none (the settings
// then compact as on a desktop). It answers as a vibrator at the default amplitude, so a shot,
// a bump, a death and a victory last as long as on any phone. Browsers honour it only after the
// player has touched the page.
VibratorPlatform* WebVibrator();

}  // namespace gf
