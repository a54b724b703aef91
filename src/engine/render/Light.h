#pragma once

#include "engine/Component.h"
#include "engine/render/RenderFrame.h"

namespace gf {

// The scene's directional light: shines along its object's forward axis. The renderer uses the
// first active one it finds.
class Light : public Component {
 public:
  Color m_color = Color::Hex(0xFFF1DC);
  float m_intensity = 0.72f;
  LightShadows m_shadows = LightShadows::None;
  float m_shadowStrength = 0.75f;
  float m_shadowDistance = 60.0f;

  DirectionalLightData Data() const;
};

// Light the whole scene shares: ambient sky and ground colours, fog. Set by the scene cores.
struct RenderSettings {
  static EnvironmentData& Environment();
};

}  // namespace gf
