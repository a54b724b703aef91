/*
 * Draws a collected frame with GL ES 3.0. Render deletes the GL objects queued for release, draws
 * the cameras in order (shadow map, opaque items, particles, blended items, resolve, image
 * effects), then the screen images and the interface. Meshes and textures are copied to the GPU
 * when first drawn, kept by address, refreshed when their version changes and dropped after a
 * while unused. The passes share GL state and a pool of scratch targets, so the order of steps
 * matters. The constructor, the drawing and the destructor need the GL context current.
 */
#include "engine/backends/gles/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/Log.h"
#include "engine/backends/gles/GlShaders.h"
#include "engine/render/Culling.h"
#include "engine/render/EffectShaders.h"

namespace gf {
namespace {

// Frames a GPU copy may go unused before it is freed (about two seconds at 60 fps).
constexpr uint64_t k_EVICT_AFTER_FRAMES = 120;

// Gives 0 on failure, after logging the driver's message. GL never uses 0 as the name of a shader,
// so Build can test the result directly.
uint32_t Compile(GLenum type, const char* src, const char* label) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    LogError("[Renderer] shader ", label, " failed to compile: ", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

glm::vec3 ToVec3(Color c) { return glm::vec3(c.r, c.g, c.b); }

}  // namespace

// Asks GL once per name and keeps the answer, including -1 for a name the linked program does not
// have. GL ignores writes to location -1, so callers may set a uniform without knowing whether
// this shader uses it.
int GlRenderer::Program::Uniform(const std::string& name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const int loc = glGetUniformLocation(id, name.c_str());
  uniforms.emplace(name, loc);
  return loc;
}

GlRenderer::GlRenderer() {
  // The chain stops at the first program that fails. m_valid then stays false and Render returns
  // before it draws anything.
  m_valid = Build(m_lit, glsl::k_LIT_VS, glsl::k_LIT_FS, "lit") &&
            Build(m_unlit, glsl::k_LIT_VS, glsl::k_UNLIT_FS, "unlit") &&
            Build(m_depth, glsl::k_DEPTH_VS, glsl::k_DEPTH_FS, "depth") &&
            Build(m_sprite, glsl::k_SPRITE_VS, glsl::k_SPRITE_FS, "sprite") &&
            Build(m_blitCopy, glsl::k_BLIT_VS, (std::string(glsl::k_BLIT_HEADER) + glsl::k_BLIT_COPY_BODY).c_str(), "blit");
  // Stands in wherever a texture is missing: UploadTexture turns null into this one.
  m_white = std::make_unique<Texture2D>(1, 1, Color::White());
  // A round soft dot, the particles' default sprite.
  const int n = 32;
  m_softDot = std::make_unique<Texture2D>(n, n, Color::Clear());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to -1..1 across the image: x = 0 gives -0.96875, x = 16 gives
      // 0.03125 and x = 31 gives 0.96875, so the dot is symmetric.
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // A smoothstep of the distance from the rim: halfway out a is 0.5 and alpha 0.5, three
      // quarters out a is 0.25 and alpha about 0.16. It reaches zero with no slope, so the round
      // edge does not show as a line.
      m_softDot->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
    }
  m_softDot->Apply();

  // The shadow map: a depth texture read with hardware comparison.
  glGenTextures(1, &m_shadowTex);
  glBindTexture(GL_TEXTURE_2D, m_shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_shadowMapSize, m_shadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // With comparison on, linear filtering blends the results of neighbouring comparisons, which
  // softens the edge. DrawItems switches the filter to suit the light's shadow mode.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m_shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTex, 0);
  // The framebuffer has depth alone, so both its draw and read buffers are set to none.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogWarning("[Renderer] shadow map framebuffer incomplete; shadows are off");
    glDeleteFramebuffers(1, &m_shadowFbo);
    // Zero is what RenderCamera tests before it draws a shadow map.
    m_shadowFbo = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // One streaming buffer pair for particles and canvases, same layout as meshes.
  glGenVertexArrays(1, &m_dynVao);
  glGenBuffers(1, &m_dynVbo);
  glGenBuffers(1, &m_dynIbo);
  glBindVertexArray(m_dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_dynVbo);
  // The vertex array remembers this index buffer binding but not the GL_ARRAY_BUFFER one, which
  // the attribute pointers below capture instead. Code that streams new data therefore binds the
  // vertex array and m_dynVbo, and gets m_dynIbo with the former. Location 1, the normal, stays
  // off.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_dynIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  // GL needs a vertex array bound even for draws without attributes, such as the full-screen
  // triangle of DrawEffect.
  glGenVertexArrays(1, &m_emptyVao);
  glGenBuffers(1, &m_instanceVbo);
}

// The context must still be current here. The CPU-side meshes and textures are not touched: the
// maps' keys serve as addresses and are not followed.
GlRenderer::~GlRenderer() {
  for (auto& [mesh, g] : m_meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  for (auto& [tex, g] : m_textures) glDeleteTextures(1, &g.id);
  for (Program* p : {&m_lit, &m_unlit, &m_depth, &m_sprite, &m_blitCopy}) glDeleteProgram(p->id);
  for (auto& [src, p] : m_customBlits) glDeleteProgram(p.id);
  m_temporaries.clear();  // their GL objects go to the release queue, emptied below
  GpuReleaseQueue& released = GpuReleaseQueue::Get();
  glDeleteFramebuffers(static_cast<GLsizei>(released.framebuffers.size()), released.framebuffers.data());
  glDeleteTextures(static_cast<GLsizei>(released.textures.size()), released.textures.data());
  glDeleteRenderbuffers(static_cast<GLsizei>(released.renderbuffers.size()), released.renderbuffers.data());
  // Emptied so that these names are not deleted a second time by whoever drains the queue next.
  released = GpuReleaseQueue();
  // GL ignores the name 0, so a shadow framebuffer given up in the constructor needs no test.
  glDeleteFramebuffers(1, &m_shadowFbo);
  glDeleteTextures(1, &m_shadowTex);
  glDeleteVertexArrays(1, &m_dynVao);
  glDeleteVertexArrays(1, &m_emptyVao);
  glDeleteBuffers(1, &m_instanceVbo);
  glDeleteBuffers(1, &m_dynVbo);
  glDeleteBuffers(1, &m_dynIbo);
}

// Compiles and links one program into p. When a shader fails to compile, p.id is left as it was;
// the label appears in the log messages alone.
bool GlRenderer::Build(Program& p, const char* vs, const char* fs, const char* label) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, label);
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, label);
  if (!v || !f) return false;
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // Deleting an attached shader just marks it: GL keeps it until the program it belongs to goes,
  // so the program stays usable and there is nothing more to track.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
    LogError("[Renderer] shader ", label, " failed to link: ", log);
    return false;
  }
  return true;
}

// Gives the mesh's GPU copy, made or refreshed if its version moved on, or null when there are no
// indices to draw. Use the pointer within the frame: EvictUnused may later remove the entry.
GlRenderer::GpuMesh* GlRenderer::UploadMesh(const Mesh& mesh) {
  if (mesh.indices.empty()) return nullptr;
  GpuMesh& g = m_meshes[&mesh];
  // Stamped before the version test, so a mesh that is drawn but does not change is not evicted.
  g.lastUsed = m_frame;
  if (g.version == mesh.Version()) return &g;
  // The attribute layout is recorded in the vertex array once. Later versions replace the buffers'
  // contents and reuse it.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  } else {
    // Binding the vertex array brings its index buffer back, but not GL_ARRAY_BUFFER, which has to
    // be bound separately before the upload.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  }
  // The whole storage is replaced, so a new version may have a different number of vertices or
  // indices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(mesh.indices.size());
  g.version = mesh.Version();
  return &g;
}

// Gives the GL name for a texture, sending pixels if its version moved on. An upload binds it on
// the active unit but an unchanged texture is not bound, so callers select their unit first and
// bind the result themselves.
uint32_t GlRenderer::UploadTexture(const Texture2D* texture) {
  if (!texture || texture->Width() <= 0) texture = m_white.get();
  GpuTexture& g = m_textures[texture];
  g.lastUsed = m_frame;
  if (g.version == texture->Version()) return g.id;
  // No GL name yet means a first upload or one after eviction. Storage has to be allocated, and
  // all rows sent even though the texture's dirty range was cleared by the earlier upload.
  const bool fresh = g.id == 0;
  if (fresh) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5 pixels wide
  // would be read as if each row took 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A texture already on the GPU only sends the rows that changed (the font atlas grows a band
  // at a time); a new one sends everything.
  const int w = texture->Width();
  const int rowMin = fresh ? 0 : texture->DirtyRowMin();
  const int rowMax = fresh ? texture->Height() : texture->DirtyRowMax();
  if (rowMin < rowMax) {
    const size_t rows = static_cast<size_t>(rowMax - rowMin);
    // Four bytes per pixel: for a texture 512 wide with rows 64 to 95 changed, the band starts at
    // byte 64 * 512 * 4 = 131072 and has 32 rows. The end row is exclusive.
    const uint8_t* band = texture->Pixels().data() + static_cast<size_t>(rowMin) * w * 4;
    if (texture->m_alphaOnly) {
      // Coverage lives in the red channel of the RGBA data; upload just that channel.
      std::vector<uint8_t> red(rows * w);
      // Takes the first byte of every four, so a band of 512 by 32 pixels sends 16384 bytes and
      // not 65536.
      for (size_t i = 0; i < red.size(); ++i) red[i] = band[i * 4];
      if (fresh) glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, texture->Height(), 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
      else glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowMin, w, static_cast<int>(rows), GL_RED, GL_UNSIGNED_BYTE, red.data());
    } else if (fresh) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, band);
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowMin, w, static_cast<int>(rows), GL_RGBA, GL_UNSIGNED_BYTE, band);
    }
  }
  // Cleared after the upload, so the next version sends just what changes from here on.
  texture->ClearDirtyRows();
  // Filter, mipmap and wrap settings are read here alone, past the version test above, so changing
  // one takes effect with the texture's next version.
  const GLint mag = texture->m_linearFilter ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  if (texture->m_mipmaps) {
    // Rebuilt after each upload, since the calls above write level 0 and the smaller levels would
    // keep the old image.
    glGenerateMipmap(GL_TEXTURE_2D);
    min = texture->m_linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = texture->m_repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = texture->Version();
  return g.id;
}

// Makes the texture and framebuffer on first use; a nonzero m_fbo marks them as made. It leaves
// the new framebuffer bound, and the new texture on the active unit, so callers bind what they
// need afterwards.
void GlRenderer::EnsureTarget(const RenderTexture& rt) {
  if (rt.m_fbo) return;
  glGenTextures(1, &rt.m_color);
  glBindTexture(GL_TEXTURE_2D, rt.m_color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.Width(), rt.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  const GLint filter = rt.m_linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &rt.m_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.m_fbo);
  // The framebuffer was bound without BindFramebuffer, so what that function remembers no longer
  // holds.
  m_boundDrawFbo = k_UNKNOWN_FBO;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.m_color, 0);
  if (rt.DepthBits() > 0) {
    // A depth texture, so image effects can read the scene's depth; a multisampled target's depth
    // is resolved into it.
    const bool f32 = rt.DepthBits() >= 32;
    glGenTextures(1, &rt.m_depthTexture);
    glBindTexture(GL_TEXTURE_2D, rt.m_depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, f32 ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, rt.Width(), rt.Height(), 0,
                 GL_DEPTH_COMPONENT, f32 ? GL_FLOAT : GL_UNSIGNED_INT, nullptr);
    // This texture is read as plain depth values. GL ES treats a depth texture with linear
    // filtering and no comparison as incomplete, hence nearest.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, rt.m_depthTexture, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("[Renderer] render texture ", rt.Width(), "x", rt.Height(), " is incomplete?");
  }
}

// Leaves m_msaaFbo at 0 when the driver or the target allows just one sample; BindTarget and
// ResolveTarget then work on the texture directly.
void GlRenderer::EnsureMultisampled(const RenderTexture& rt) {
  if (rt.m_msaaFbo) return;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The wish is capped by the driver: 8 samples asked for with a maximum of 4 gives 4.
  const int samples = std::min(rt.AntiAliasing(), maxSamples);
  if (samples <= 1) return;
  // Drawn into renderbuffers, resolved into the texture after the camera. Made only for a target
  // geometry is drawn into: image effects write the texture itself (a full-screen pass gains
  // nothing from samples, and a second resolve would only copy it).
  glGenFramebuffers(1, &rt.m_msaaFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.m_msaaFbo);
  m_boundDrawFbo = k_UNKNOWN_FBO;
  glGenRenderbuffers(1, &rt.m_msaaColor);
  glBindRenderbuffer(GL_RENDERBUFFER, rt.m_msaaColor);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, rt.Width(), rt.Height());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rt.m_msaaColor);
  if (rt.DepthBits() > 0) {
    glGenRenderbuffers(1, &rt.m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, rt.m_depth);
    // The same choice of depth format as in EnsureTarget: GL ES refuses to resolve depth between
    // different formats.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, rt.DepthBits() >= 32 ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24,
                                     rt.Width(), rt.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.m_depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("[Renderer] multisampled render texture ", rt.Width(), "x", rt.Height(), " is incomplete?");
  }
}

// Makes a target ready for geometry, null meaning the window, and sets the viewport to its full
// size. RenderCamera narrows the viewport afterwards to the camera's rectangle.
void GlRenderer::BindTarget(const RenderTexture* rt, glm::ivec2 windowSize) {
  if (!rt) {
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    return;
  }
  EnsureTarget(*rt);
  if (rt->AntiAliasing() > 1) EnsureMultisampled(*rt);
  // Geometry goes to the multisampled buffers when there are any, so the texture has no new image
  // until ResolveTarget runs.
  BindFramebuffer(GL_FRAMEBUFFER, rt->m_msaaFbo ? rt->m_msaaFbo : rt->m_fbo);
  glViewport(0, 0, rt->Width(), rt->Height());
}

// Must run before anything samples the target. A target without multisampled buffers was drawn
// into directly and needs nothing.
void GlRenderer::ResolveTarget(const RenderTexture& rt) {
  if (!rt.m_msaaFbo) return;
  BindFramebuffer(GL_READ_FRAMEBUFFER, rt.m_msaaFbo);
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.m_fbo);
  const GLbitfield mask = GL_COLOR_BUFFER_BIT | (rt.m_depthTexture ? GL_DEPTH_BUFFER_BIT : 0);
  // GL requires nearest filtering when depth is copied, and equal rectangles when the source is
  // multisampled.
  glBlitFramebuffer(0, 0, rt.Width(), rt.Height(), 0, 0, rt.Width(), rt.Height(), mask, GL_NEAREST);
}

// Needs p in use, since glUniform writes to the current program. A material without emission gets
// black, so the colour of an earlier material does not linger in the program.
void GlRenderer::SetMaterialUniforms(Program& p, const Material& m, int textureUnit) {
  glUniform4fv(p.Uniform("_MainColor"), 1, glm::value_ptr(m.GetColor("_MainColor").ToVec4()));
  const Color emission = m.HasProperty("_EmissionColor") ? m.GetColor("_EmissionColor") : Color::Black();
  glUniform4fv(p.Uniform("_EmissionColor"), 1, glm::value_ptr(emission.ToVec4()));
  glUniform1f(p.Uniform("_Glossiness"), m.GetFloat("_Glossiness", 0.2f));
  glActiveTexture(GL_TEXTURE0 + textureUnit);
  glBindTexture(GL_TEXTURE_2D, UploadTexture(m.GetTexture("_MainTex")));
  glUniform1i(p.Uniform("_MainTex"), textureUnit);
}

void GlRenderer::SetBlend(const Material& m) {
  switch (m.m_blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
      // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds colour weighted by the source alpha and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
  // Depth writing follows the material's own setting, not its blend mode. The passes switch the
  // mask back on when they end, because glClear obeys it too.
  glDepthMask(m.m_depthWrite ? GL_TRUE : GL_FALSE);
}

void GlRenderer::Render(const RenderFrame& frame) {
  // The clock for the lastUsed stamps that EvictUnused compares.
  ++m_frame;
  GpuReleaseQueue& released = GpuReleaseQueue::Get();
  if (!released.framebuffers.empty()) glDeleteFramebuffers(static_cast<GLsizei>(released.framebuffers.size()), released.framebuffers.data());
  if (!released.textures.empty()) glDeleteTextures(static_cast<GLsizei>(released.textures.size()), released.textures.data());
  if (!released.renderbuffers.empty()) glDeleteRenderbuffers(static_cast<GLsizei>(released.renderbuffers.size()), released.renderbuffers.data());
  // The queue is drained before the validity test below, so it does not grow when the shaders
  // failed to build.
  released = GpuReleaseQueue();
  m_windowSize = frame.size;
  m_stats = RenderStats{};
  m_boundDrawFbo = k_UNKNOWN_FBO;  // others (the console's overlay, a screenshot) bind between frames
  if (!m_valid) return;
  CompileNewEffectShaders();
  // Every code-built mesh is wound one way: its back faces go, except for meshes marked
  // two-sided. Culling is on only while meshes draw (DrawByMesh); blits, particles, screen images
  // and canvases draw both sides.
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Has to match the real GL state, since SetCulling skips calls that seem to change nothing.
  m_cullFace = false;
  // Cameras draw in list order, so a later one may read or draw over what an earlier one made. The
  // interface comes last and lies on top.
  for (const CameraPass& pass : frame.cameras) RenderCamera(frame, pass);
  DrawScreenImages(frame);
  DrawUi(frame);
  // Runs after drawing, when what this frame used has age 0. With a check every 60 frames, a copy
  // goes 121 to 180 frames after its last use.
  if (m_frame % 60 == 0) EvictUnused();
}

// Draws the casters' depth as the light sees it. The matrix is handed back because DrawItems must
// look shadows up with the very one the map was drawn with.
void GlRenderer::RenderShadowMap(const RenderFrame& frame, const CameraPass& pass, glm::mat4& lightViewProjection) {
  // The light's box around the part of the scene the camera looks at, as culling saw it (a pass
  // not made by the scene's collection has none yet).
  lightViewProjection = pass.shadows ? pass.shadowViewProjection : ShadowViewProjection(frame.light, pass.view);
  // DrawTriangles and DrawObjects add to the overall count, so the shadow pass's share is the
  // difference at the end. The overall count keeps it too.
  const int64_t trianglesBefore = m_stats.triangles;

  BindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
  glViewport(0, 0, m_shadowMapSize, m_shadowMapSize);
  // glClear leaves depth alone while the mask is off, so the mask comes first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface does
  // not shadow itself through rounding.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(m_depth.id);
  glUniformMatrix4fv(m_depth.Uniform("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  std::vector<const DrawItem*> casters;
  // The test is inShadowView and not inView: an object outside the camera's view can still throw
  // its shadow into it. Blended materials cast none.
  for (const DrawItem& item : pass.items)
    if (item.castShadows && item.inShadowView && item.mesh && item.material && item.material->m_blend == BlendMode::Opaque)
      casters.push_back(&item);
  // Depth needs no material: every caster of one mesh goes in one draw.
  SetFrontFace(glm::mat4(1.0f));  // the light's view is a plain look-at: it mirrors nothing
  DrawByMesh(casters.begin(), casters.end(), false);
  // Left on, the offset would shift the scene's own depth as well.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  m_stats.shadowTriangles += m_stats.triangles - trianglesBefore;
}

// Draws one camera from its shadow map to its last image effect. The shadow map comes first
// because it binds its own framebuffer and viewport.
void GlRenderer::RenderCamera(const RenderFrame& frame, const CameraPass& pass) {
  glm::mat4 lightViewProjection(1.0f);
  const bool shadows = frame.hasLight && frame.light.shadows != LightShadows::None && m_shadowFbo;
  if (shadows) RenderShadowMap(frame, pass, lightViewProjection);

  // Cameras with image effects draw into a scratch target first; the chain ends in their target.
  std::vector<ImageEffect*> effects;
  for (ImageEffect* e : pass.effects)
    if (e && e->Enabled()) effects.push_back(e);
  // Hands the whole pool back: scratch targets taken for the previous camera may now be given out
  // again, so their pointers must not be kept across cameras.
  m_temporariesUsed = 0;
  const glm::ivec2 targetSize = pass.target ? glm::ivec2(pass.target->Width(), pass.target->Height()) : frame.size;
  // The scratch scene keeps the target's multisampling, so effects do not cost the edges.
  RenderTexture* scene =
      effects.empty() ? nullptr : GetTemporary(targetSize.x, targetSize.y, 32, pass.target ? pass.target->AntiAliasing() : 1);
  // Null here means the window, as BindTarget reads it.
  const RenderTexture* drawInto = scene ? scene : pass.target;
  BindTarget(drawInto, frame.size);

  // The view is copied to give it the real target size, from which its pixel rectangle follows.
  CameraView view = pass.view;
  view.m_targetSize = targetSize;
  const glm::vec2 min = view.PixelRectMin(), size = view.PixelRectSize();
  glViewport(static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(size.x), static_cast<int>(size.y));
  // glClear ignores the viewport but obeys the scissor, so a camera that covers part of the target
  // clears just its own rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(size.x), static_cast<int>(size.y));
  GLbitfield clear = 0;
  if (pass.clearColor) {
    glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
  glDepthMask(GL_TRUE);
  // A camera that clears neither colour nor depth draws over what its target already holds.
  if (clear) glClear(clear);
  glDisable(GL_SCISSOR_TEST);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  CameraPass local = pass;
  local.view = view;
  // Opaque items first, to fill the depth buffer that hides particles and blended items behind
  // them. The particles come between, so blended items draw over them.
  DrawItems(frame, local, lightViewProjection, false);
  DrawParticles(local);
  DrawItems(frame, local, lightViewProjection, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  // The effects read the target's textures, so the resolve has to come first.
  if (drawInto) ResolveTarget(*drawInto);
  if (scene) RunEffects(effects, *scene, pass.target, view);
}

// Runs the chain of effects from the scratch scene to the camera's target, with at least one
// effect in the list. It shares its state with Blit and BlitAdd, which the effects call back.
void GlRenderer::RunEffects(const std::vector<ImageEffect*>& effects, const RenderTexture& scene, const RenderTexture* target,
                            const CameraView& view) {
  // Each effect reads the previous image; the last one writes the camera's real target. An
  // effect that only adds an overlay leaves its image unmade: the next one reads the sum.
  m_finalTarget = target;
  m_effectView = view;
  m_effectDepth = scene.m_depthTexture;
  m_fold = {};
  const RenderTexture* source = &scene;
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    // The last effect gets null, which DrawEffect turns into m_finalTarget; the window if that is
    // null too.
    RenderTexture* dest = last ? nullptr : GetTemporary(scene.Width(), scene.Height());
    // Tells BlitAdd which image it may leave unmade. It is null for the last effect, whose overlay
    // must really be drawn.
    m_foldInto = dest;
    m_deferred = {};
    effects[i]->OnRenderImage(*this, *source, dest);
    m_fold = m_deferred;
    // Say the first effect calls BlitAdd(scene, glow, 0.8, dest). Nothing is drawn; m_fold becomes
    // {scene, glow, 0.8} and the next effect gets scene as its source. Its Blit finds that image
    // in m_fold and adds the glow while reading.
    source = m_fold.image ? m_fold.image : dest;
  }
  // Cleared so that blits after the chain, such as those of DrawScreenImages, add no overlay.
  m_fold = {};
  m_foldInto = nullptr;
}

// Draws either the opaque or the transparent items of a pass into the bound target; RenderCamera
// and DrawUiModels call it once for each. Items are sorted, then drawn in runs that share a
// material.
void GlRenderer::DrawItems(const RenderFrame& frame, const CameraPass& pass, const glm::mat4& lightViewProjection,
                           bool transparent) {
  std::vector<const DrawItem*> order;
  for (const DrawItem& item : pass.items) {
    if (!item.mesh || !item.material || !item.inView) continue;
    // A material that does not blend still counts as transparent from queue 3000 on, and is then
    // drawn after the particles.
    const bool isTransparent = item.material->m_blend != BlendMode::Opaque || item.material->m_renderQueue >= 3000;
    if (isTransparent == transparent) order.push_back(&item);
  }
  const glm::vec3 eye = pass.view.m_position;
  // The queue decides first. Opaque items then go by material order, which brings equal materials
  // together for the runs below. The sort is stable, so ties keep the scene's order.
  std::stable_sort(order.begin(), order.end(), [&](const DrawItem* a, const DrawItem* b) {
    if (a->material->m_renderQueue != b->material->m_renderQueue) return a->material->m_renderQueue < b->material->m_renderQueue;
    if (!transparent) return a->material->Order() < b->material->Order();
    // Back to front for blending.
    const float da = glm::length(glm::vec3(a->world[3]) - eye), db = glm::length(glm::vec3(b->world[3]) - eye);
    // Measured from the eye to each object's origin, the translation column of its matrix, not to
    // its nearest surface.
    return da > db;
  });

  const glm::mat4 viewProjection = pass.view.ViewProjection();
  const int shadowMode = frame.hasLight ? static_cast<int>(frame.light.shadows) : 0;
  // Unit 1 is also used for the camera's depth while effects run, so the shadow map is bound again
  // for each pass.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, m_shadowTex);
  // Shadow mode 1 compares with a single texel for a hard edge; other modes blend neighbouring
  // comparisons.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, shadowMode == 1 ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, shadowMode == 1 ? GL_NEAREST : GL_LINEAR);
  // Uniforms belong to a program, so both programs need the matrices whichever one the items turn
  // out to use.
  for (Program* p : {&m_lit, &m_unlit}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(p->Uniform("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  }
  glUseProgram(m_lit.id);
  const EnvironmentData& env = frame.environment;
  const glm::vec3 lightDir = glm::normalize(frame.light.direction);
  // Without a light its colour is black, and the sky, ground and ambient values are still set.
  const glm::vec3 lightColor = frame.hasLight ? ToVec3(frame.light.color) * frame.light.intensity : glm::vec3(0.0f);
  glUniform3fv(m_lit.Uniform("u_lightDir"), 1, glm::value_ptr(lightDir));
  glUniform3fv(m_lit.Uniform("u_lightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(m_lit.Uniform("u_skyColor"), 1, glm::value_ptr(ToVec3(env.skyColor)));
  glUniform3fv(m_lit.Uniform("u_groundColor"), 1, glm::value_ptr(ToVec3(env.groundColor)));
  glUniform1f(m_lit.Uniform("u_ambient"), env.ambientIntensity);
  glUniform3fv(m_lit.Uniform("u_cameraPos"), 1, glm::value_ptr(eye));
  glUniform1f(m_lit.Uniform("u_shadowStrength"), frame.light.shadowStrength);
  glUniform1i(m_lit.Uniform("u_shadowMap"), 1);
  // The third component switches the fog on or off.
  glUniform4f(m_lit.Uniform("u_fog"), env.fogStart, env.fogEnd, env.fog && !m_interfaceModels ? 1.0f : 0.0f, 0.0f);
  glUniform3fv(m_lit.Uniform("u_fogColor"), 1, glm::value_ptr(ToVec3(env.fogColor)));

  // Has to come before DrawByMesh, whose SetMirrored combines each object's mirroring with the
  // view's.
  SetFrontFace(pass.view.ViewMatrix());
  Program* current = nullptr;
  for (size_t i = 0; i < order.size();) {
    const DrawItem* item = order[i];
    // Opaque objects of one material and shadow setting share its uniforms, and those of one mesh
    // among them one draw. Blended ones go one by one, back to front.
    size_t end = i + 1;
    if (!transparent) {
      // Items with materials A, A, B that receive shadows yes, no, no make three runs. DrawByMesh
      // may reorder within a run, which is harmless for opaque items; blended items have runs of
      // one and keep their order.
      while (end < order.size() && order[end]->material == item->material && order[end]->receiveShadows == item->receiveShadows)
        ++end;
    }
    Program* p = item->material->Shader() == ShaderKind::Lit ? &m_lit : &m_unlit;
    if (p != current) {
      glUseProgram(p->id);
      current = p;
    }
    // Set for each run, because objects of one material may differ in whether they receive
    // shadows.
    if (p == &m_lit) glUniform1i(p->Uniform("u_shadowMode"), item->receiveShadows ? shadowMode : 0);
    SetMaterialUniforms(*p, *item->material, 0);
    SetBlend(*item->material);
    DrawByMesh(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(end), true);
    i = end;
  }
  glBindVertexArray(0);
}

// Builds a camera-facing quad for each particle on the CPU and streams them, one draw for each
// material. It reuses m_dynVao's buffers, so DrawUi has to restore its own geometry afterwards.
void GlRenderer::DrawParticles(const CameraPass& pass) {
  if (pass.particles.empty()) return;
  const glm::mat4 viewProjection = pass.view.ViewProjection();
  const glm::vec3 right = pass.view.m_rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = pass.view.m_rotation * glm::vec3(0, 1, 0);
  glUseProgram(m_sprite.id);
  glUniformMatrix4fv(m_sprite.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The interface uses the same program and may have left other values in these uniforms.
  glUniform1i(m_sprite.Uniform("u_alphaOnly"), 0);
  glUniform1f(m_sprite.Uniform("u_alphaClip"), 0.0f);
  // Kept across frames: after the first frames, drawing particles allocates nothing. Systems of
  // one material (every figure's dust) go out as one draw, in the order their materials first come.
  std::vector<Vertex>& verts = m_particleVerts;
  std::vector<uint32_t>& idx = m_particleIndices;
  std::vector<const ParticleDraw*>& order = m_particleOrder;
  order.clear();
  for (const ParticleDraw& draw : pass.particles)
    if (draw.simulation && draw.material && !draw.simulation->Particles().empty()) order.push_back(&draw);
  // Groups by material without a sort: A B A C B becomes A A B C B after the first round and A A B
  // B C after the second. Systems of one material keep their order among themselves.
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = i + 1; j < order.size(); ++j)
      if (order[j]->material == order[i]->material) {
        // Move the later system of this material up behind the earlier ones.
        const ParticleDraw* moved = order[j];
        for (size_t k = j; k > i + 1; --k) order[k] = order[k - 1];
        order[++i] = moved;
      }
  for (size_t first = 0; first < order.size();) {
    const Material* material = order[first]->material;
    verts.clear();
    idx.clear();
    size_t end = first;
    for (; end < order.size() && order[end]->material == material; ++end) {
      const ParticleDraw& draw = *order[end];
      // The length of the matrix's x axis, taken as the scale of the whole system. A particle of
      // size 2 under scale 3 gets a half extent of 2 * 3 * 0.5 = 3.
      const float worldScale = glm::length(glm::vec3(draw.world[0]));
      for (const Particle& p : draw.simulation->Particles()) {
        ParticleLook look = draw.simulation->Look(p);
        look.position = glm::vec3(draw.world * glm::vec4(look.position, 1.0f));
        const float size = look.size * worldScale * 0.5f;
        const Color c = look.color;
        const float cs = std::cos(p.rotation) * size, sn = std::sin(p.rotation) * size;
        // The camera's axes turned by the particle's own angle in the plane of the screen: at 90
        // degrees r points up and u points left.
        const glm::vec3 r = right * cs + up * sn, u = up * cs - right * sn;
        const uint32_t base = static_cast<uint32_t>(verts.size());
        verts.push_back({look.position - r - u, {}, {0, 0}, c});
        verts.push_back({look.position + r - u, {}, {1, 0}, c});
        verts.push_back({look.position + r + u, {}, {1, 1}, c});
        verts.push_back({look.position - r + u, {}, {0, 1}, c});
        // Two triangles over four corners; the second quad has base 4 and gets the indices 4 5 6 4
        // 6 7.
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
      }
    }
    first = end;
    glUniform4fv(m_sprite.Uniform("_MainColor"), 1, glm::value_ptr(material->GetColor("_MainColor").ToVec4()));
    glActiveTexture(GL_TEXTURE0);
    const Texture2D* tex = material->GetTexture("_MainTex");
    // Missing textures get the soft dot here, before UploadTexture would put plain white in their
    // place.
    glBindTexture(GL_TEXTURE_2D, UploadTexture(tex ? tex : m_softDot.get()));
    glUniform1i(m_sprite.Uniform("_MainTex"), 0);
    SetBlend(*material);
    // After SetBlend, which sets the mask from the material: particles test depth but do not write
    // it, so they do not cut each other's soft edges.
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STREAM_DRAW);
    DrawTriangles(static_cast<int>(idx.size()));
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Draws the interface's batches in list order over the window, whatever target the cameras used.
// Model groups interrupt it, and RestoreUiState puts the shared state back after each.
void GlRenderer::DrawUi(const RenderFrame& frame) {
  const UiDrawList& ui = frame.ui;
  if (ui.batches.empty()) return;
  BindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame.size.x, frame.size.y);
  // The canvas vertices are copied into the meshes' vertex format, with z at 0, because both go
  // through the same buffer layout.
  std::vector<Vertex> verts(ui.vertices.size());
  for (size_t i = 0; i < ui.vertices.size(); ++i) {
    verts[i].position = glm::vec3(ui.vertices[i].position, 0.0f);
    verts[i].uv = ui.vertices[i].uv;
    verts[i].color = ui.vertices[i].color;
  }
  RestoreUiState(frame, verts);
  // Masks count levels in the stencil, cleared for each frame's interface.
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_STENCIL_TEST);
  for (const UiBatch& b : ui.batches) {
    // A group index within range marks a batch of models; any other value is an ordinary batch of
    // triangles.
    if (b.modelGroup >= 0 && b.modelGroup < static_cast<int>(ui.models.size())) {
      DrawUiModels(frame, ui.models[b.modelGroup], b.stencilRef);
      RestoreUiState(frame, verts);
      continue;
    }
    if (b.indexCount == 0) continue;
    SetUiStencil(b);
    glActiveTexture(GL_TEXTURE2);
    // A batch without a font or a texture gets white on that unit.
    glBindTexture(GL_TEXTURE_2D, UploadTexture(b.font));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, UploadTexture(b.texture));
    glUniform1i(m_sprite.Uniform("u_alphaOnly"), b.texture && b.texture->m_alphaOnly ? 1 : 0);
    if (b.hasClip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<int>(b.clip.x), static_cast<int>(b.clip.y), static_cast<int>(b.clip.z), static_cast<int>(b.clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // The offset counts bytes, not indices: a batch that starts at index 6 begins at byte 24.
    DrawTriangles(static_cast<int>(b.indexCount), reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  // A mask batch may have left colour writing off, and the next glClear would then leave the
  // colour as it was.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::SetUiStencil(const UiBatch& b) {
  // A mask's shape is what its sprite covers by at least half, so rounded corners cut too.
  glUniform1f(m_sprite.Uniform("u_alphaClip"), b.stencilOp == UiStencilOp::None ? 0.0f : 0.5f);
  // Push with reference 1 raises pixels at 0 to 1; a nested push with reference 2 raises just
  // those at 1, so inner masks cut within outer ones. Content with reference 2 draws where the
  // count is 2, and Pop with reference 2 lowers those pixels to 1 again. Each pop has to cover the
  // shape its push drew.
  switch (b.stencilOp) {
    case UiStencilOp::Push:  // the mask's shape one level up, no colour
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glStencilFunc(GL_EQUAL, b.stencilRef - 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
      break;
    case UiStencilOp::Pop:
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glStencilFunc(GL_EQUAL, b.stencilRef, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
      break;
    case UiStencilOp::None:
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilFunc(GL_EQUAL, b.stencilRef, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
  }
}

// Draws a group of models in the middle of the interface. The stencil test stays on throughout, as
// neither DrawItems nor DrawParticles touches it, so masks cut models too.
void GlRenderer::DrawUiModels(const RenderFrame& frame, const UiModelGroup& group, int stencilRef) {
  // Over what the interface drew so far, with a depth buffer of their own, cut by the masks.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, stencilRef, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDepthMask(GL_TRUE);
  // Depth left by the cameras or an earlier group would hide these models. The scissor was
  // switched off above, since it would limit this clear.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  CameraPass pass;
  pass.view = group.view;
  pass.view.m_targetSize = frame.size;
  pass.items = group.items;
  pass.particles = group.particles;
  const glm::mat4 noShadow(1.0f);
  // The interface's view stands far off in screen units: the scene's fog would swallow its models.
  m_interfaceModels = true;
  DrawItems(frame, pass, noShadow, false);
  DrawParticles(pass);
  DrawItems(frame, pass, noShadow, true);
  // Off again, or the cameras of the next frame would lose their fog.
  m_interfaceModels = false;
}

// Sets everything the batches take for granted. DrawUi calls it before the first batch and after
// each model group, which changes the program, blending, depth state and buffers.
void GlRenderer::RestoreUiState(const RenderFrame& frame, const std::vector<Vertex>& verts) {
  const UiDrawList& ui = frame.ui;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(m_sprite.id);
  // One unit is one pixel, counted from the bottom left: in a 540 by 960 window (0, 0) lands at
  // (-1, -1) and (270, 480) in the centre.
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(frame.size.x), 0.0f, static_cast<float>(frame.size.y), -1.0f, 1.0f);
  glUniformMatrix4fv(m_sprite.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(ortho));
  // Particles leave their material's colour in this program, so it is set back to white.
  glUniform4f(m_sprite.Uniform("_MainColor"), 1, 1, 1, 1);
  glUniform1i(m_sprite.Uniform("_MainTex"), 0);
  glUniform1i(m_sprite.Uniform("u_font"), 2);
  // Particles stream through the same buffers: the canvas geometry goes back in.
  glBindVertexArray(m_dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_dynVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)), ui.indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
}

// Finds or builds the program for an effect's fragment code, with the code text itself as the key.
// A body that fails to build is stored as the plain copy, so it is compiled and logged once and
// its effect passes the image through.
GlRenderer::Program* GlRenderer::EffectProgram(const std::string& body) {
  auto it = m_customBlits.find(body);
  if (it == m_customBlits.end()) {
    Program prog;
    const std::string fs = std::string(glsl::k_BLIT_HEADER) + body;
    if (!Build(prog, glsl::k_BLIT_VS, fs.c_str(), "image effect")) prog = m_blitCopy;
    it = m_customBlits.emplace(body, prog).first;
  }
  return &it->second;
}

void GlRenderer::CompileNewEffectShaders() {
  const std::vector<std::string>& bodies = EffectShaders();
  // The count of bodies built so far is compared with the list's length, so new bodies are noticed
  // when they are appended.
  if (m_effectShadersBuilt == bodies.size()) return;
  // One draw of each into a tiny target, in the state effects draw with: drivers that finish a
  // shader at its first draw do it now, not in the first frame of a match.
  RenderTexture* warm = GetTemporary(4, 4);
  RenderTexture* read = GetTemporary(4, 4);  // what they read: a target like their sources
  // Both targets go straight back to the pool. They stay usable here because nothing else asks for
  // one before the loop ends.
  m_temporariesUsed = 0;
  EnsureTarget(*warm);
  EnsureTarget(*read);
  // The units that effects read: the source on 0, the first texture of the material on 2, the
  // overlay on 7.
  for (int unit : {0, 2, 7}) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, read->m_color);
  }
  glActiveTexture(GL_TEXTURE0);
  for (; m_effectShadersBuilt < bodies.size(); ++m_effectShadersBuilt) {
    const Program* p = EffectProgram(bodies[m_effectShadersBuilt]);
    BindFramebuffer(GL_FRAMEBUFFER, warm->m_fbo);
    glViewport(0, 0, 4, 4);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(p->id);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindVertexArray(0);
  m_stats = RenderStats{};  // the frame's own counts start after this
}

// Draws source into destination through the material's effect, or as a plain copy without one. An
// overlay left waiting on exactly this source is added on the way.
void GlRenderer::Blit(const RenderTexture& source, RenderTexture* destination, const Material* material) {
  const Fold* fold = m_fold.image == &source ? &m_fold : nullptr;
  if (fold && material && !material->m_customFragment.empty() && material->m_customFragment.find("MainTex(") == std::string::npos) {
    // A shader that samples _MainTex itself cannot add the overlay: the sum is drawn first.
    RenderTexture* sum = GetTemporary(source.Width(), source.Height());
    // The overlay is spent on the sum, so the second draw passes no fold; otherwise it would be
    // added twice.
    DrawEffect(source, sum, nullptr, fold);
    DrawEffect(*sum, destination, material, nullptr);
    return;
  }
  DrawEffect(source, destination, material, fold);
}

// Adds overlay times intensity to source, now or later. Putting it off saves a full-screen pass
// when another effect reads the result.
void GlRenderer::BlitAdd(const RenderTexture& source, const RenderTexture& overlay, float intensity, RenderTexture* destination) {
  // Left to the next effect's reads when one follows and `source` carries no overlay of its own.
  if (destination && destination == m_foldInto && !m_deferred.image && m_fold.image != &source) {
    // Pointers are stored, not pixels, so both images must stay unchanged until the next effect
    // has read them. Scratch targets qualify: the pool does not give them out again before the
    // next camera.
    m_deferred = {&source, &overlay, intensity};
    return;
  }
  const RenderTexture* base = &source;
  if (m_fold.image == &source) {
    // Two overlays on one image: the first one's sum is drawn after all.
    RenderTexture* sum = GetTemporary(source.Width(), source.Height());
    // This Blit finds the waiting overlay in m_fold and draws it into sum; the new overlay then
    // goes on top of that.
    Blit(source, sum, nullptr);
    base = sum;
  }
  const Fold fold{base, &overlay, intensity};
  DrawEffect(*base, destination, nullptr, &fold);
}

// One full-screen pass, the point where blits and overlays reach GL. A null destination means the
// camera's final target, and the window when there is none.
void GlRenderer::DrawEffect(const RenderTexture& source, RenderTexture* destination, const Material* material, const Fold* fold) {
  Program* p = material && !material->m_customFragment.empty() ? EffectProgram(material->m_customFragment) : &m_blitCopy;
  // Effects write the single-sampled texture: samples would gain a full-screen pass nothing.
  const RenderTexture* dest = destination ? destination : m_finalTarget;
  if (dest) {
    EnsureTarget(*dest);
    BindFramebuffer(GL_FRAMEBUFFER, dest->m_fbo);
    glViewport(0, 0, dest->Width(), dest->Height());
  } else {
    BindTarget(nullptr, m_windowSize);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(p->id);
  glActiveTexture(GL_TEXTURE0);
  // Bound after the target is made ready, because EnsureTarget binds the textures it creates on
  // the active unit.
  glBindTexture(GL_TEXTURE_2D, source.m_color);
  glUniform1i(p->Uniform("_MainTex"), 0);
  // The size of a texel, then the size in texels: a 512 by 256 source gives 1/512, 1/256, 512,
  // 256.
  glUniform4f(p->Uniform("_MainTex_TexelSize"), 1.0f / source.Width(), 1.0f / source.Height(),
              static_cast<float>(source.Width()), static_cast<float>(source.Height()));
  if (material && p != &m_blitCopy) {
    glUniform4fv(p->Uniform("_MainColor"), 1, glm::value_ptr(material->GetColor("_MainColor").ToVec4()));
    SetEffectUniforms(*p, *material);
  }
  // The overlay on the unit after the material's own textures (units 2 and up).
  const bool overlay = fold && fold->overlay && fold->overlay->m_color;
  // Set to 0 without an overlay, since the program still holds the value of its previous draw.
  glUniform1f(p->Uniform("_OverlayIntensity"), overlay ? fold->intensity : 0.0f);
  if (overlay) {
    // SetEffectUniforms fills units from 2 up, so five textures of the material fit below this
    // one.
    constexpr int k_OVERLAY_UNIT = 7;
    glActiveTexture(GL_TEXTURE0 + k_OVERLAY_UNIT);
    glBindTexture(GL_TEXTURE_2D, fold->overlay->m_color);
    glUniform1i(p->Uniform("_OverlayTex"), k_OVERLAY_UNIT);
    glActiveTexture(GL_TEXTURE0);
  }
  glBindVertexArray(m_emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Counted here by hand, because this draw does not go through DrawTriangles.
  ++m_stats.drawCalls;
  ++m_stats.triangles;
  glBindVertexArray(0);
}

RenderTexture* GlRenderer::GetTemporary(int width, int height) { return GetTemporary(width, height, 0, 1); }

// Gives a scratch target of exactly this size, depth and sampling, made if no free one matches.
// The pool's first m_temporariesUsed entries are taken, the rest free. The image is not cleared
// and may hold an earlier picture.
RenderTexture* GlRenderer::GetTemporary(int width, int height, int depthBits, int antiAliasing) {
  size_t found = m_temporaries.size();
  for (size_t i = m_temporariesUsed; i < m_temporaries.size(); ++i) {
    const RenderTexture& t = *m_temporaries[i];
    if (t.Width() == width && t.Height() == height && t.DepthBits() == depthBits && t.AntiAliasing() == antiAliasing) {
      found = i;
      break;
    }
  }
  if (found == m_temporaries.size())
    m_temporaries.push_back(std::make_unique<RenderTexture>(width, height, depthBits, antiAliasing));
  // Moves the match to the end of the taken part: with A taken and C wanted, A B C becomes A C B.
  // The targets are held by pointer, so those already given out stay put when the vector moves or
  // grows.
  std::swap(m_temporaries[found], m_temporaries[m_temporariesUsed]);
  RenderTexture* rt = m_temporaries[m_temporariesUsed++].get();
  m_temporaryLastUse[rt] = m_frame;
  return rt;
}

// Copies the window's image at the size of the last Render, and fails before any frame with a size
// has been drawn.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = m_windowSize.x;
  height = m_windowSize.y;
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // GL delivers the bottom row first, so rows are copied in reverse: of three rows, output row 0
  // comes from row 2.
  for (int y = 0; y < height; ++y) std::copy_n(&bottomUp[(height - 1 - y) * row], row, &rgba[y * row]);
  return glGetError() == GL_NO_ERROR;
}

// Needs a vertex array with an index buffer bound; offset is in bytes from that buffer's start.
void GlRenderer::DrawTriangles(int indexCount, const void* offset) {
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, offset);
  ++m_stats.drawCalls;
  m_stats.triangles += indexCount / 3;
}

// Skips the GL call when nothing changes, which holds as long as culling is switched here and by
// Render's reset alone.
void GlRenderer::SetCulling(bool on) {
  if (on == m_cullFace) return;
  if (on) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  m_cullFace = on;
}

// A negative determinant means the view mirrors. The answer is kept for SetMirrored: a mirrored
// object under a mirroring view turns counter-clockwise again.
void GlRenderer::SetFrontFace(const glm::mat4& view) {
  // Meshes are counter-clockwise seen from outside in a right-handed frame; a view that mirrors
  // (the cameras' flip into GL's z) shows them clockwise.
  m_viewMirrors = glm::determinant(glm::mat3(view)) < 0.0f;
  glFrontFace(m_viewMirrors ? GL_CW : GL_CCW);
}

void GlRenderer::BindFramebuffer(uint32_t target, uint32_t fbo) {
  // Bound even if it is the current draw target, because m_boundDrawFbo says nothing about the
  // read binding, which GL_FRAMEBUFFER sets as well.
  glBindFramebuffer(target, fbo);
  // A switch is a change of where drawing goes: binding the bound target again costs nothing.
  if (target == GL_READ_FRAMEBUFFER) return;
  if (fbo != m_boundDrawFbo) ++m_stats.targetSwitches;
  m_boundDrawFbo = fbo;
}

void GlRenderer::EvictUnused() {
  // Scratch targets of sizes no longer asked for (the window was resized) are dropped; their GL
  // objects go through the release queue.
  for (auto it = m_temporaries.begin(); it != m_temporaries.end();) {
    if (m_frame - m_temporaryLastUse[it->get()] > k_EVICT_AFTER_FRAMES) {
      // The stamp goes first, while the pointer that is its key can still be read from the pool.
      m_temporaryLastUse.erase(it->get());
      it = m_temporaries.erase(it);
    } else {
      ++it;
    }
  }
  // Ages come from the entries, and the mesh addresses are not followed. A mesh drawn again later
  // has no entry, so UploadMesh builds its buffers anew.
  for (auto it = m_meshes.begin(); it != m_meshes.end();) {
    if (m_frame - it->second.lastUsed > k_EVICT_AFTER_FRAMES) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = m_meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (m_frame - it->second.lastUsed > k_EVICT_AFTER_FRAMES && it->first != m_white.get()) {
      glDeleteTextures(1, &it->second.id);
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gf
