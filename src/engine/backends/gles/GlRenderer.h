#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace gf {

// Draws RenderFrames with OpenGL ES 3.0 into the current context (the GLFW window's). Must be
// created, used and destroyed with that context current. Meshes and textures are uploaded on
// first use and re-uploaded when their version changes; GPU copies unused for a few seconds of
// frames are freed, so scene objects need not tell the renderer when they die.
class GlRenderer final : public Renderer, private ImageEffectContext {
 public:
  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when a shader failed to compile (logged); Render then draws nothing.
  bool IsValid() const { return m_valid; }
  void Render(const RenderFrame& frame) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  RenderStats LastStats() const override { return m_stats; }

  // Texels along each side of the shadow map, read at construction: 1024 covers the 60 units
  // around the camera's focus with a texel of 6 cm, finer than a toy's shadow needs on a phone, in
  // a quarter of the memory and fill of 2048.
  int m_shadowMapSize = 1024;

 private:
  struct Program {
    uint32_t id = 0;
    std::unordered_map<std::string, int> uniforms;
    int Uniform(const std::string& name);
  };
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
  };
  struct GpuTexture {
    uint32_t id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
  };

  bool Build(Program& p, const char* vs, const char* fs, const char* label);
  GpuMesh* UploadMesh(const Mesh& mesh);
  uint32_t UploadTexture(const Texture2D* texture);
  void EnsureTarget(const RenderTexture& rt);
  void EnsureMultisampled(const RenderTexture& rt);
  void BindTarget(const RenderTexture* rt, glm::ivec2 windowSize);
  void ResolveTarget(const RenderTexture& rt);
  void SetMaterialUniforms(Program& p, const Material& m, int textureUnit);
  void SetBlend(const Material& m);
  void RenderShadowMap(const RenderFrame& frame, const CameraPass& pass, glm::mat4& lightViewProjection);
  void RenderCamera(const RenderFrame& frame, const CameraPass& pass);
  void RunEffects(const std::vector<ImageEffect*>& effects, const RenderTexture& scene, const RenderTexture* target,
                  const CameraView& view);
  void DrawItems(const RenderFrame& frame, const CameraPass& pass, const glm::mat4& lightViewProjection, bool transparent);
  bool m_interfaceModels = false;  // drawing models inside the interface: no fog
  void DrawParticles(const CameraPass& pass);
  std::vector<Vertex> m_particleVerts;
  std::vector<uint32_t> m_particleIndices;
  std::vector<const ParticleDraw*> m_particleOrder;
  void DrawUi(const RenderFrame& frame);
  void SetUiStencil(const UiBatch& batch);
  void DrawUiModels(const RenderFrame& frame, const UiModelGroup& group, int stencilRef);
  void RestoreUiState(const RenderFrame& frame, const std::vector<Vertex>& verts);
  void EvictUnused();
  // Every draw and framebuffer bind goes through these, so the frame's counts stay honest.
  void DrawTriangles(int indexCount, const void* offset = nullptr);
  // Items drawn with the program and material set now (without normals: the shadow pass, which
  // draws their shadow meshes): those of one mesh together, once each or,
  // two and more, as one instanced draw; meshes in the order they first come (in GlInstancing.cpp).
  // Reorders the range.
  void DrawByMesh(std::vector<const DrawItem*>::iterator first, std::vector<const DrawItem*>::iterator last, bool normals);
  // Objects of one mesh, its vertex array bound.
  void DrawObjects(const GpuMesh& mesh, const std::vector<const glm::mat4*>& worlds, bool normals);
  uint32_t m_instanceVbo = 0;
  std::vector<float> m_instanceData;
  std::vector<const glm::mat4*> m_worlds;
  std::unordered_map<const Mesh*, size_t> m_firstSeen;
  void BindFramebuffer(uint32_t target, uint32_t fbo);
  static constexpr uint32_t k_UNKNOWN_FBO = ~0u;
  uint32_t m_boundDrawFbo = k_UNKNOWN_FBO;  // where drawing goes now, for counting switches
  // Back-face culling on or off (on only while DrawByMesh draws closed meshes), and the winding that
  // faces the viewer through `view` (a camera's view matrix).
  void SetCulling(bool on);
  void SetFrontFace(const glm::mat4& view);
  void SetMirrored(bool mirrored);
  bool m_cullFace = false;
  bool m_viewMirrors = false;

  // ImageEffectContext
  void Blit(const RenderTexture& source, RenderTexture* destination, const Material* material) override;
  void BlitAdd(const RenderTexture& source, const RenderTexture& overlay, float intensity, RenderTexture* destination) override;
  RenderTexture* GetTemporary(int width, int height) override;
  const CameraView& View() const override { return m_effectView; }
  bool HasDepth() const override { return m_effectDepth != 0; }
  RenderTexture* GetTemporary(int width, int height, int depthBits, int antiAliasing);
  // An image that stands for `image` + `overlay` × intensity: what reads `image` adds the overlay.
  struct Fold {
    const RenderTexture* image = nullptr;
    const RenderTexture* overlay = nullptr;
    float intensity = 0.0f;
  };
  void DrawEffect(const RenderTexture& source, RenderTexture* destination, const Material* material, const Fold* fold);
  Program* EffectProgram(const std::string& body);
  // Every registered effect shader not built yet (EffectShaders.h): before the frame that needs it.
  void CompileNewEffectShaders();
  size_t m_effectShadersBuilt = 0;
  Fold m_fold;       // the overlay the running effect's source carries
  Fold m_deferred;   // the overlay the running effect left for the next one
  const RenderTexture* m_foldInto = nullptr;  // the running effect's destination, when another follows
  // In GlPostProcess.cpp: an image effect material's own uniforms, and the stretched scene images.
  void SetEffectUniforms(Program& p, const Material& m);
  void DrawScreenImages(const RenderFrame& frame);

  bool m_valid = false;
  Program m_lit, m_unlit, m_depth, m_sprite, m_blitCopy;
  std::map<std::string, Program> m_customBlits;
  std::unordered_map<const Mesh*, GpuMesh> m_meshes;
  std::unordered_map<const Texture2D*, GpuTexture> m_textures;
  std::unique_ptr<Texture2D> m_white;
  std::unique_ptr<Texture2D> m_softDot;  // default particle sprite
  uint32_t m_shadowFbo = 0, m_shadowTex = 0;
  uint32_t m_dynVao = 0, m_dynVbo = 0, m_dynIbo = 0, m_emptyVao = 0;
  std::vector<std::unique_ptr<RenderTexture>> m_temporaries;
  std::unordered_map<const RenderTexture*, uint64_t> m_temporaryLastUse;  // frame numbers
  size_t m_temporariesUsed = 0;
  const RenderTexture* m_finalTarget = nullptr;  // where the current camera's effects end
  CameraView m_effectView;     // the camera whose effects run
  uint32_t m_effectDepth = 0;  // its depth texture, 0 without
  glm::ivec2 m_windowSize{0};
  uint64_t m_frame = 0;
  RenderStats m_stats;
};

}  // namespace gf
