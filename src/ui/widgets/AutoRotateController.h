#pragma once
// Turns its object about its own up axis at a steady speed: display models in the menus.
#include "engine/Component.h"

namespace gf {

class AutoRotateController : public Component {
 public:
  static constexpr float k_DEFAULT_DEGREES_PER_SECOND = 20.0f;

  float m_degreesPerSecond = k_DEFAULT_DEGREES_PER_SECOND;  // layout; negative turns the other way

 protected:
  void Update() override;
};

}  // namespace gf
