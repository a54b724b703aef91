#pragma once
// BlockWarningManager: while it exists, the road pieces of the next fall region blink toward red.
// The driver adds it when the warning starts and hands it the copy of the road material those
// pieces now share; removing it at the drop gives the material its own tint back (white for a
// plain road, the theme's colour for a tinted one).
#include <memory>

#include "engine/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace gf {

class BlockWarningManager : public Component {
 public:
  static constexpr Color k_WARNING_COLOR{1.0f, 0.5f, 0.5f, 1.0f};
  static constexpr float k_BLINK_SPEED = 8.0f;  // radians per second of engine time

  std::shared_ptr<Material> sharedMaterial;  // the blinking material (set before it starts)

  // The blink colour at engine time t over a material tinted `base`: base × (white blended toward
  // k_WARNING_COLOR by 0.5 + 0.5 sin(8t)).
  static Color BlinkColor(double t, Color base = Color::White());

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Routine Blink();
  Color m_baseColor = Color::White();
  bool m_started = false;
};

}  // namespace gf
