#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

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
  // Image effects only: vectors, matrices and float arrays handed to m_customFragment as uniforms
  // of the same name (vec4, mat4, float[n]); colours and floats are handed over too.
  void SetVector(const std::string& name, glm::vec4 v) { m_vectors[name] = v; }
  void SetMatrix(const std::string& name, const glm::mat4& m) { m_matrices[name] = m; }
  void SetFloatArray(const std::string& name, std::vector<float> values) { m_floatArrays[name] = std::move(values); }
  // A render texture read by the effect's shader as sampler2D `name` (it must outlive the draw).
  void SetRenderTexture(const std::string& name, const RenderTexture* t) { m_renderTextures[name] = t; }
  const std::map<std::string, const RenderTexture*>& RenderTextures() const { return m_renderTextures; }
  const std::map<std::string, Color>& Colors() const { return m_colors; }
  const std::map<std::string, float>& Floats() const { return m_floats; }
  const std::map<std::string, glm::vec4>& Vectors() const { return m_vectors; }
  const std::map<std::string, glm::mat4>& Matrices() const { return m_matrices; }
  const std::map<std::string, std::vector<float>>& FloatArrays() const { return m_floatArrays; }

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
  std::map<std::string, glm::vec4> m_vectors;
  std::map<std::string, glm::mat4> m_matrices;
  std::map<std::string, std::vector<float>> m_floatArrays;
  std::map<std::string, const RenderTexture*> m_renderTextures;
};

}  // namespace gf
