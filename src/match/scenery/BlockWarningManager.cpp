/*
 * Saves the shared material's tint on start, overwrites it once a frame from the engine clock, and
 * writes the saved tint back on destruction.
 */
#include "match/scenery/BlockWarningManager.h"

#include <cmath>

#include "engine/Time.h"

namespace gf {

Color BlockWarningManager::BlinkColor(double t, Color base) {
  // Maps the sine from [-1, 1] to [0, 1]: at 0 the base colour shows unchanged, at 1 a white base
  // becomes (1, 0.5, 0.5).
  const float f = 0.5f + 0.5f * static_cast<float>(std::sin(k_BLINK_SPEED * t));
  const Color w = Color::White();
  return Color{base.r * (w.r + (k_WARNING_COLOR.r - w.r) * f), base.g * (w.g + (k_WARNING_COLOR.g - w.g) * f),
               base.b * (w.b + (k_WARNING_COLOR.b - w.b) * f), base.a};
}

void BlockWarningManager::Start() {
  // Must be read before Blink first writes, or a blink colour would be restored as the base.
  if (sharedMaterial) m_baseColor = sharedMaterial->GetColor("_MainColor");
  m_started = true;
  StartRoutine(Blink());
}

void BlockWarningManager::OnDestroy() {
  // Removed before it started: the material was never changed.
  if (sharedMaterial && m_started) sharedMaterial->SetColor("_MainColor", m_baseColor);
}

Routine BlockWarningManager::Blink() {
  for (;;) {
    if (sharedMaterial) sharedMaterial->SetColor("_MainColor", BlinkColor(Time::Now(), m_baseColor));
    co_await EndOfFrame();
  }
}

}  // namespace gf
