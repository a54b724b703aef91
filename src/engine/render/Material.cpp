#include "engine/render/Material.h"

namespace gf {

Material::Material(ShaderKind shader, Color mainColor) : m_shader(shader) {
  m_colors["_MainColor"] = mainColor;
  // Blended surfaces draw after the opaque queue of 2000 and leave depth unwritten, so they do not
  // hide what is drawn behind them later.
  if (shader == ShaderKind::Particle || shader == ShaderKind::Ui) {
    m_blend = BlendMode::Alpha;
    m_depthWrite = false;
    m_renderQueue = 3000;
  }
}

Color Material::GetColor(const std::string& name) const {
  auto it = m_colors.find(name);
  return it == m_colors.end() ? Color::White() : it->second;
}

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = m_floats.find(name);
  return it == m_floats.end() ? fallback : it->second;
}

const Texture2D* Material::GetTexture(const std::string& name) const {
  auto it = m_textures.find(name);
  return it == m_textures.end() ? nullptr : it->second.get();
}

bool Material::HasProperty(const std::string& name) const {
  // Vectors, matrices, float arrays and render textures are not consulted. A null texture stored
  // under a name still counts.
  return m_colors.count(name) || m_floats.count(name) || m_textures.count(name);
}

}  // namespace gf
