#pragma once
// An endless horizontal drift: the node slides at m_speedX and jumps back by the span when it
// leaves m_minX … m_maxX (backdrop stripes, clouds).
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class ScrollingLoopController : public Component {
 public:
  // Layout.
  float m_minX = 0.0f;
  float m_maxX = 0.0f;
  float m_speedX = 0.0f;  // units per second
  Ref<Component> m_target;  // the node moved (null: this object's)

 protected:
  void Update() override;
};

}  // namespace gf
