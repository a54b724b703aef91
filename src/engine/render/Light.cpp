/*
 * Packs a light's settings and its transform's forward axis into renderer data, and holds the
 * environment settings as one process-wide object, returned by reference for editing in place.
 */
#include "engine/render/Light.h"

#include "engine/Transform.h"

namespace gf {

DirectionalLightData Light::Data() const {
  DirectionalLightData d;
  d.direction = GetTransform().Forward();
  d.color = m_color;
  d.intensity = m_intensity;
  d.shadows = m_shadows;
  d.shadowStrength = m_shadowStrength;
  d.shadowDistance = m_shadowDistance;
  return d;
}

EnvironmentData& RenderSettings::Environment() {
  static EnvironmentData s_environment;
  return s_environment;
}

}  // namespace gf
