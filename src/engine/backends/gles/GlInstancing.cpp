// The renderer's side of repeated meshes: objects that share a mesh and a material (floor panels,
// fence posts, the parts of like characters) go out as one instanced draw. The object's matrices
// are vertex attributes, so a single object sets them as constant values and costs no buffer.
#include <GLES3/gl3.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/backends/gles/GlRenderer.h"

namespace gf {
namespace {

constexpr GLuint k_MODEL = 4;   // a_model: locations 4 … 7
constexpr GLuint k_NORMAL = 8;  // a_normalMatrix: locations 8 … 10
constexpr int k_FLOATS = 16 + 9;

glm::mat3 NormalMatrix(const glm::mat4& world) { return glm::transpose(glm::inverse(glm::mat3(world))); }

bool Mirrors(const glm::mat4& world) { return glm::determinant(glm::mat3(world)) < 0.0f; }

}  // namespace

void GlRenderer::DrawByMesh(std::vector<const DrawItem*>::iterator first, std::vector<const DrawItem*>::iterator last,
                            bool normals) {
  // Each mesh's objects move up to its first one; the meshes keep the order they came in. (Every
  // frame, for every material: the map is kept, so it allocates only while it grows.)
  // Mirrored objects (a negative scale) show their meshes' other winding: they run apart.
  // The shadow pass (no normals) draws each item's shadow mesh.
  const auto meshOf = [normals](const DrawItem* item) { return normals || !item->shadowMesh ? item->mesh : item->shadowMesh; };
  if (last - first > 1) {
    m_firstSeen.clear();
    for (auto it = first; it != last; ++it) m_firstSeen.emplace(meshOf(*it), m_firstSeen.size());
    std::stable_sort(first, last, [&](const DrawItem* a, const DrawItem* b) {
      const size_t ka = m_firstSeen.at(meshOf(a)), kb = m_firstSeen.at(meshOf(b));
      return ka != kb ? ka < kb : !Mirrors(a->world) && Mirrors(b->world);
    });
  }
  for (auto run = first; run != last;) {
    const Mesh* mesh = meshOf(*run);
    const bool mirrored = Mirrors((*run)->world);
    m_worlds.clear();
    for (; run != last && meshOf(*run) == mesh && Mirrors((*run)->world) == mirrored; ++run) m_worlds.push_back(&(*run)->world);
    if (GpuMesh* g = UploadMesh(*mesh)) {
      SetCulling(!mesh->twoSided);
      SetMirrored(mirrored);
      glBindVertexArray(g->vao);
      DrawObjects(*g, m_worlds, normals);
    }
  }
  SetMirrored(false);
  SetCulling(false);
}

void GlRenderer::SetMirrored(bool mirrored) { glFrontFace(mirrored != m_viewMirrors ? GL_CW : GL_CCW); }

void GlRenderer::DrawObjects(const GpuMesh& mesh, const std::vector<const glm::mat4*>& worlds, bool normals) {
  if (worlds.empty()) return;
  if (worlds.size() == 1) {
    const glm::mat4& world = *worlds.front();
    for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(k_MODEL + c, glm::value_ptr(world[static_cast<int>(c)]));
    if (normals) {
      const glm::mat3 n = NormalMatrix(world);
      for (GLuint c = 0; c < 3; ++c) glVertexAttrib3fv(k_NORMAL + c, glm::value_ptr(n[static_cast<int>(c)]));
    }
    DrawTriangles(mesh.indexCount);
    return;
  }

  m_instanceData.clear();
  for (const glm::mat4* world : worlds) {
    const float* m = glm::value_ptr(*world);
    m_instanceData.insert(m_instanceData.end(), m, m + 16);
    const glm::mat3 n = normals ? NormalMatrix(*world) : glm::mat3(1.0f);
    const float* nm = glm::value_ptr(n);
    m_instanceData.insert(m_instanceData.end(), nm, nm + 9);
  }
  glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceData.size() * sizeof(float)), m_instanceData.data(),
               GL_STREAM_DRAW);
  const GLsizei stride = k_FLOATS * sizeof(float);
  const auto at = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(k_MODEL + c);
    glVertexAttribPointer(k_MODEL + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
    glVertexAttribDivisor(k_MODEL + c, 1);
  }
  for (GLuint c = 0; c < 3; ++c) {
    glEnableVertexAttribArray(k_NORMAL + c);
    glVertexAttribPointer(k_NORMAL + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
    glVertexAttribDivisor(k_NORMAL + c, 1);
  }
  const GLsizei count = static_cast<GLsizei>(worlds.size());
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++m_stats.drawCalls;
  m_stats.triangles += static_cast<int64_t>(mesh.indexCount / 3) * count;
  // Off again in the mesh's vertex array: its single objects read the constant values.
  for (GLuint c = 0; c < 7; ++c) glDisableVertexAttribArray(k_MODEL + c);
}

}  // namespace gf
