#include "match/scenery/BlockWarningManager.h"

#include <cmath>

#include "engine/Time.h"

namespace gf {

Color BlockWarningManager::BlinkColor(double t) {
  const float f = 0.5f + 0.5f * static_cast<float>(std::sin(k_BLINK_SPEED * t));
  const Color w = Color::White();
  return Color{w.r + (k_WARNING_COLOR.r - w.r) * f, w.g + (k_WARNING_COLOR.g - w.g) * f,
               w.b + (k_WARNING_COLOR.b - w.b) * f, 1.0f};
}

void BlockWarningManager::Start() { StartRoutine(Blink()); }

void BlockWarningManager::OnDestroy() {
  if (sharedMaterial) sharedMaterial->SetColor("_MainColor", Color::White());
}

Routine BlockWarningManager::Blink() {
  for (;;) {
    if (sharedMaterial) sharedMaterial->SetColor("_MainColor", BlinkColor(Time::Now()));
    co_await EndOfFrame();
  }
}

}  // namespace gf
