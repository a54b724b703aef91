#pragma once
// DynamiteController: one dynamite prop on the floor, marking a region that will fall. The match
// scenery places it and hands it the gameplay effects that will show its explosion. During the
// warning it pulses; once exploded it finishes the pulse it is in, rests, shrinks away a second
// later and is switched off (k_SHINK_TO_NOTHING_DELAY + k_SHRINKING_DURATION after the blast).
#include <vector>

#include "engine/Component.h"
#include "engine/Easing.h"

namespace gf {

class GamePlayEffectController;
class ParticleSystem;

class DynamiteController : public Component {
 public:
  static constexpr double k_ACTUAL_EXPLOSION_DELAY = 1.6;  // seconds before the fall
  static constexpr double k_SHINK_TO_NOTHING_DELAY = 1.0;  // seconds from the blast to shrinking
  static constexpr double k_SHRINKING_DURATION = 0.25;
  static constexpr float k_MAX_SCALE_FACTOR = 1.3f;
  static constexpr Ease k_SHRINK_TWEEN_TYPE = Ease::InSine;
  static constexpr float k_PULSE_SPEED = 8.0f;  // radians per second of engine time

  // Stores the effect controller; null logs "[Dynamite Controller] effectsController == null?"
  // and keeps none (the explosion then shows no effect).
  void Initialize(GamePlayEffectController* effects);
  GamePlayEffectController* Effects() const { return m_effectController; }
  bool IsInitialized() const { return m_initialized; }

  // Starts the warning pulse (a second call does nothing).
  void StartWarning();
  // The blast: shows the explosion effect in place and lets the pulse run out.
  void ExplodeDynamite();
  bool IsExploding() const { return m_isExploding; }
  // Engine seconds of the blast, −1 before it.
  double ExplosionStartTime() const { return m_explosionStartTime; }
  // The pulse's phase at engine time t, in [0, 1].
  static float PulsePhase(double t);

 protected:
  void Awake() override;

 private:
  Routine Pulse();

  std::vector<ParticleSystem*> m_dynamiteEffects;
  GamePlayEffectController* m_effectController = nullptr;
  bool m_initialized = false;
  bool m_warning = false;
  bool m_isExploding = false;
  double m_explosionStartTime = -1.0;
};

}  // namespace gf
