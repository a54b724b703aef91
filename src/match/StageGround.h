#pragma once
// A plain ground in the theme's colour under the whole board, so the roads do not float in the sky;
// the stage's floor panels take its place once they exist.
#include "engine/Component.h"

namespace gf {

class StageGround : public Component {
 public:
  static constexpr float k_SIZE = 400.0f;    // world units, beyond the far plane's reach at the camera's angle
  static constexpr float k_DEPTH = -0.6f;    // just under the road slabs

 protected:
  // The plane, in the live match's theme (theme 1 without a match).
  void Start() override;
};

}  // namespace gf
