#pragma once
// An idle button's call for attention: every 3 s a double pulse to s_bigScale and back (four
// 0.2 s steps, ease-in-out-bounce). The timer ends with the object.
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace gf {

class Button;

class IdleScaleAnimationController : public Component {
 public:
  static inline const glm::vec3 s_bigScale{1.1f, 1.1f, 1.0f};
  static constexpr double k_PERIOD = 3.0;  // seconds between pulses
  static constexpr double k_STEP = 0.2;    // seconds of each grow or shrink

  // Layout: the button pulsed (null: the one on this object).
  Ref<Button> m_button;

 protected:
  void Start() override;

 private:
  void Pulse();
  Sequence m_pulse;
};

}  // namespace gf
