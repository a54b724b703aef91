#pragma once
// Focus as depth: a cell out of focus is pushed back on the camera canvas rather than scaled, so
// its models shrink with it in perspective.
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class Transform;

class ScaleUIController : public Component {
 public:
  static constexpr float k_DEPTH_PER_SCALE = 2000.0f;  // canvas units of depth for scale 0

  // Layout: the node pushed back (null: this object's).
  Ref<Component> m_scaleTargetTransform;

  // Scale 1 puts the node at depth 0, scale 0.7 at 600 (local position (0, 0, (1 - scale) x 2000)).
  void SetLocalScale(float scale);
};

}  // namespace gf
