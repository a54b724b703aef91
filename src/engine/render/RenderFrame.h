#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particles.h"
#include "engine/render/Texture.h"

namespace gf {

// What the scene hands the renderer once per frame: plain data, no scene objects, so the GL
// renderer and the headless one see exactly the same thing.

enum class LightShadows { None, Hard, Soft };

struct DirectionalLightData {
  glm::vec3 direction{0.3f, -1.0f, 0.4f};  // where the light travels, world space
  Color color = Color::Hex(0xFFF1DC);
  float intensity = 0.72f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 0.75f;  // 0 no darkening .. 1 black shadows
  float shadowDistance = 60.0f;  // world units around the camera's focus covered by the map
};

// Light not coming from the directional light: a sky-to-ground gradient by normal, and fog.
struct EnvironmentData {
  Color skyColor = Color::Hex(0xBFD9F2);
  Color groundColor = Color::Hex(0x8A7E70);
  float ambientIntensity = 0.42f;
  bool fog = false;
  Color fogColor = Color::Hex(0xBFD9F2);
  float fogStart = 80.0f;
  float fogEnd = 220.0f;
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 world{1.0f};
  bool castShadows = true;
  bool receiveShadows = true;
  // Set by culling (engine/render/Culling.h): the camera sees it; it falls in the shadow map.
  bool inView = true;
  bool inShadowView = true;
  const Mesh* shadowMesh = nullptr;  // what goes into shadow maps; nullptr: `mesh`
};

// What culling left out of a camera pass, in objects (mesh renderers).
struct CullCounts {
  int objects = 0;       // before culling
  int outOfView = 0;     // not drawn by the camera
  int outOfShadow = 0;   // casters not drawn into the shadow map
};

struct ParticleDraw {
  const ParticleSimulation* simulation = nullptr;
  const Material* material = nullptr;
  glm::mat4 world{1.0f};  // maps the simulation's space to the world (interface particles)
};

class ImageEffectContext;

// A camera image effect: gets the camera's image and writes the result to `destination`
// (nullptr = the camera's final target), usually through context.Blit with a material whose
// custom fragment shader does the work. Effects run in list order.
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual bool Enabled() const { return true; }
  virtual void OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) = 0;
};

// What an image effect may do; implemented by the renderer.
class ImageEffectContext {
 public:
  virtual ~ImageEffectContext() = default;
  // Draws `source` over `destination` (nullptr = final target) with `material`: its
  // m_customFragment (GLSL ES 3.00 body reading its image through MainTex(uv), sampler2D "_MainTex"
  // with whatever the renderer folded into it, at "v_uv") or a plain copy.
  virtual void Blit(const RenderTexture& source, RenderTexture* destination, const Material* material) = 0;
  // `destination` = `source` + `overlay` × intensity, each channel clamped to 1. The renderer folds
  // the sum into the reads of the next effect when one follows (the sum is never drawn on its
  // own), so an effect that only adds light costs no full-size pass. `overlay` must stay as it is
  // until the camera's effects are done (a scratch target does). A shader that samples _MainTex
  // itself instead of through MainTex(uv) gets the sum drawn for it first.
  virtual void BlitAdd(const RenderTexture& source, const RenderTexture& overlay, float intensity,
                       RenderTexture* destination) = 0;
  // A scratch target of the given size, valid until the effect returns.
  virtual RenderTexture* GetTemporary(int width, int height) = 0;
  // The camera being drawn (its projection, pose and target size).
  virtual const CameraView& View() const = 0;
  // The camera's depth as a texture; effect shaders read it as sampler2D "_CameraDepthTexture"
  // (window depth 0 near .. 1 far). False when the target has none.
  virtual bool HasDepth() const = 0;
};

struct CameraPass {
  CameraView view;
  bool clearColor = true;
  bool clearDepth = true;
  Color background = Color::Hex(0x87B7E0);
  RenderTexture* target = nullptr;  // nullptr = the window
  std::vector<DrawItem> items;  // those either view needs; see inView / inShadowView
  std::vector<ParticleDraw> particles;
  std::vector<ImageEffect*> effects;
  bool shadows = false;  // the frame's light casts shadows for this camera
  glm::mat4 shadowViewProjection{1.0f};  // the shadow map's light view, when shadows
  CullCounts culled;
};

// Canvas geometry in target pixels, bottom left origin, drawn after all cameras.
struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  Color color = Color::White();
};

// Masks: a Push batch writes its shape into the stencil (level stencilRef, over stencilRef - 1)
// without colour, a Pop batch takes it out again; every other batch draws only where the stencil
// equals its stencilRef (0: no mask).
enum class UiStencilOp : uint8_t { None, Push, Pop };

// Models inside the interface: drawn with `view` (the canvas's camera, or an orthographic view of
// the screen) over what was drawn before, under what follows, with a depth buffer of their own.
struct UiModelGroup {
  CameraView view;
  std::vector<DrawItem> items;
  std::vector<ParticleDraw> particles;
};

// Glyph vertices carry their atlas coordinates moved this far in u. The shader reads those from
// the batch's font atlas and the others from its texture, so text joins a batch of any image
// (a list of names over their panels is one draw, not one per row).
inline constexpr float k_UI_GLYPH_U_OFFSET = 8.0f;

struct UiBatch {
  const Texture2D* texture = nullptr;  // nullptr = plain colour
  const Texture2D* font = nullptr;     // the atlas of its glyphs, if it has any
  bool hasImages = false;              // it has quads that read `texture`
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool hasClip = false;  // scissor rectangle in pixels
  glm::vec4 clip{0.0f};  // x, y, width, height
  int stencilRef = 0;
  UiStencilOp stencilOp = UiStencilOp::None;
  int modelGroup = -1;  // >= 0: this batch draws models[modelGroup] instead of triangles
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;
  std::vector<UiModelGroup> models;
  // Renderers and particle systems drawn by the interface; the scene's cameras leave them out.
  std::vector<const void*> claimed;
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    models.clear();
    claimed.clear();
  }
};

struct RenderFrame {
  glm::ivec2 size{1280, 720};  // window pixels
  DirectionalLightData light;
  bool hasLight = false;
  EnvironmentData environment;
  std::vector<CameraPass> cameras;  // drawn in this order
  // Render textures stretched over the whole window after the cameras, under the interface (the
  // scene drawn at reduced resolution).
  std::vector<const RenderTexture*> screenImages;
  UiDrawList ui;
};

// What one drawn frame cost the GPU front end: draw calls issued, triangles submitted, and
// framebuffer binds (render-target switches, the window's included).
struct RenderStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int64_t shadowTriangles = 0;  // of `triangles`, those drawn into shadow maps
  int targetSwitches = 0;
};

// What draws a RenderFrame: the GL renderer on the desktop, nothing on the headless backend.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(const RenderFrame& frame) = 0;
  // The last drawn image as RGBA8 rows from the top down; false when there is none.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Counts of the last Render() call.
  virtual RenderStats LastStats() const { return {}; }
};

// The headless renderer: counts frames and draws nothing.
class NullRenderer final : public Renderer {
 public:
  void Render(const RenderFrame&) override { ++m_frames; }
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  int m_frames = 0;
};

}  // namespace gf
