#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace gf {

// Our shaders. Lit: one directional light, sky/ground ambient, optional shadows and fog.
// Unlit: colour (times texture). Particle: additive or alpha-blended billboards. Ui: canvas quads.
enum class ShaderKind { Lit, Unlit, Particle, Ui };

enum class BlendMode { Opaque, Alpha, Additive };

// Named colour, float and texture properties over one of our shaders. Property names follow
// the usual convention: "_MainColor" (tint, default white), "_EmissionColor" (added light,
// default black), "_MainTex" (texture), "_Glossiness" (0..1 highlight, default 0.2),
// "_StencilRef" (kept for the screens that set it; the renderer draws without a stencil).
class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, Color mainColor = Color::White());

  ShaderKind Shader() const { return m_shader; }

  void SetColor(const std::string& name, Color c) { m_colors[name] = c; }
  // The named colour, or white when the material has none of that name.
  Color GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { m_floats[name] = v; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture2D> t) { m_textures[name] = std::move(t); }
  const Texture2D* GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const;

  // Shorthands for "_MainColor".
  Color color() const { return GetColor("_MainColor"); }
  void set_color(Color c) { SetColor("_MainColor", c); }

  BlendMode m_blend = BlendMode::Opaque;
  bool m_depthWrite = true;
  int m_renderQueue = 2000;  // drawn in ascending order; 3000 and up after all opaque ones
  // Image effects only: the body of a GLSL ES 3.00 fragment shader (see ImageEffectContext).
  std::string m_customFragment;

 private:
  ShaderKind m_shader;
  std::map<std::string, Color> m_colors;
  std::map<std::string, float> m_floats;
  std::map<std::string, std::shared_ptr<Texture2D>> m_textures;
};

}  // namespace gf
