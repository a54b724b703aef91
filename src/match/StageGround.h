#pragma once
// The far ground around the stage's floor panels, in the theme's colour, reaching the horizon. It
// frames the panels instead of lying under them: a plane under the whole view doubled the pixels
// the software renderer shades per frame.
#include "engine/Component.h"

namespace gf {

class StageGround : public Component {
 public:
  static constexpr float k_REACH = 400.0f;  // world units beyond the panels, past the far plane's reach
  static constexpr float k_DEPTH = -0.52f;  // just under the panels' tops (-0.5)
  // The panels' outer edges (their outer ring stretched five times outward), world units.
  static constexpr float k_MIN_X = -21.0f, k_MAX_X = 84.0f, k_MIN_Z = -42.0f, k_MAX_Z = 93.0f;

 protected:
  // The four strips, in the live match's theme (theme 1 without a match).
  void Start() override;
};

}  // namespace gf
