// The renderer's side of image effects: an effect material's own uniforms, the scene's depth
// for the effects that need it, and the scene images stretched over the window.
#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gles/GlRenderer.h"

namespace gf {

void GlRenderer::SetEffectUniforms(Program& p, const Material& m) {
  for (const auto& [name, c] : m.Colors()) glUniform4fv(p.Uniform(name), 1, glm::value_ptr(c.ToVec4()));
  for (const auto& [name, v] : m.Floats()) glUniform1f(p.Uniform(name), v);
  for (const auto& [name, v] : m.Vectors()) glUniform4fv(p.Uniform(name), 1, glm::value_ptr(v));
  for (const auto& [name, v] : m.Matrices()) glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, glm::value_ptr(v));
  for (const auto& [name, v] : m.FloatArrays())
    glUniform1fv(p.Uniform(name), static_cast<GLsizei>(v.size()), v.data());
  // Unit 1 holds the camera's depth while its effects run (an unused sampler costs nothing).
  const int depth = p.Uniform("_CameraDepthTexture");
  if (depth >= 0 && m_effectDepth) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_effectDepth);
    glUniform1i(depth, 1);
    glActiveTexture(GL_TEXTURE0);
  }
  // Render textures of the material (a bloom's blurred image, ...) go on units 2 and up.
  int unit = 2;
  for (const auto& [name, texture] : m.RenderTextures()) {
    const int loc = p.Uniform(name);
    if (loc < 0 || !texture || !texture->m_color) continue;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture->m_color);
    glUniform1i(loc, unit++);
  }
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawScreenImages(const RenderFrame& frame) {
  m_finalTarget = nullptr;
  for (const RenderTexture* image : frame.screenImages) {
    if (!image || !image->m_color) continue;  // not drawn into yet
    Blit(*image, nullptr, nullptr);
  }
}

}  // namespace gf
