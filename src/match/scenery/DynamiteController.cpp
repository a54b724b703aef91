/*
 * Drives a prop's scale through one routine that covers the warning pulse, the wind-down after the
 * blast, the rest and the final shrink. The public calls only set flags and the blast time, which
 * the routine picks up on its next frame. The pulse phase comes from the engine clock, not from a
 * per-prop timer, so props pulsing together stay in step.
 */
#include "match/scenery/DynamiteController.h"

#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "match/effects/GamePlayEffectController.h"

namespace gf {

namespace {
// Phase 0 gives scale 1, phase 0.5 gives 1.15 and phase 1 gives 1.3.
float Scale(float f) { return 1.0f + (DynamiteController::k_MAX_SCALE_FACTOR - 1.0f) * f; }
}  // namespace

float DynamiteController::PulsePhase(double t) {
  return 0.5f + 0.5f * static_cast<float>(std::sin(k_PULSE_SPEED * t));
}

void DynamiteController::Awake() { GetGameObject().GetComponentsInChildren(m_dynamiteEffects, true); }

void DynamiteController::Initialize(GamePlayEffectController* effects) {
  m_initialized = true;
  m_effectController = effects;
  if (!effects) LogError("[Dynamite Controller] effectsController == null?");
}

void DynamiteController::StartWarning() {
  if (m_warning) return;
  m_warning = true;
  StartRoutine(Pulse());
}

void DynamiteController::ExplodeDynamite() {
  if (m_isExploding) return;
  m_explosionStartTime = Time::Now();
  if (m_effectController) m_effectController->ExplodeDynamite(&GetGameObject());
  // Set before StartWarning below, so a routine started by the blast skips the warning loop and
  // goes straight to the wind-down.
  m_isExploding = true;
  // A prop whose warning never ran still has to go away after the blast.
  if (!m_warning) StartWarning();
}

Routine DynamiteController::Pulse() {
  Transform& node = GetTransform();
  float f = PulsePhase(Time::Now());
  while (!m_isExploding) {
    f = PulsePhase(Time::Now());
    node.SetLocalScale(glm::vec3(Scale(f)));
    co_await NextFrame();
  }
  // Finish the rise it is in, then the fall, and rest at the first frame it would rise again.
  for (;;) {
    const float next = PulsePhase(Time::Now());
    // A blast during the fall leaves here at once, since the phase is already below the last
    // frame's. Equal phases keep the loop going.
    if (next < f) break;
    f = next;
    node.SetLocalScale(glm::vec3(Scale(f)));
    co_await NextFrame();
  }
  for (;;) {
    const float next = PulsePhase(Time::Now());
    if (next > f) break;
    f = next;
    node.SetLocalScale(glm::vec3(Scale(f)));
    co_await NextFrame();
  }
  if (m_explosionStartTime < 0) LogError("[Dynamite] m_explosionStartTime == ", std::to_string(m_explosionStartTime), "?");
  // Counted from the blast, not from the end of the pulse. A full pulse takes 2π/8, about 0.79
  // seconds, so the wind-down normally fits inside this one second.
  const double shrinkAt = m_explosionStartTime + k_SHINK_TO_NOTHING_DELAY;
  co_await WaitUntil([shrinkAt] { return Time::Now() >= shrinkAt - Engine::k_TIME_TOLERANCE; });
  // The shrink multiplies the scale the pulse came to rest at, so there is no jump in size. After
  // 0.05 of the 0.25 seconds, u is 0.2.
  const glm::vec3 from = node.LocalScale();
  const double start = Time::Now();
  for (;;) {
    const float u = static_cast<float>((Time::Now() - start) / k_SHRINKING_DURATION);
    node.SetLocalScale(from * (1.0f - Evaluate(k_SHRINK_TWEEN_TYPE, u)));
    // The small tolerance accepts a frame that lands just short of the end through rounding, which
    // saves an extra frame.
    if (u >= 1.0f - 1e-4f) break;
    co_await NextFrame();
  }
  // Stopped first: switching the object off ends this routine.
  for (ParticleSystem* p : m_dynamiteEffects) p->Stop();
  GetGameObject().SetActive(false);
}

}  // namespace gf
