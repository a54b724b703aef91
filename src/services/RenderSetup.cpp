/*
 * Controls how the 3D scene reaches the screen, through components that work independently of each
 * other. One redirects a camera into a smaller texture and shows that texture through a
 * ScreenImage, checking every frame whether it must be rebuilt. Another blurs the finished picture
 * in two passes through an intermediate target. The remaining two look up objects in the scene
 * once at set-up: one to switch effects on and off, the other to give a canvas its camera.
 */
#include "services/RenderSetup.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/EffectShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenImage.h"
#include "engine/ui/Canvas.h"

namespace gf {
namespace {

constexpr int k_MIN_TEXTURE_WIDTH = 320;  // pixels; narrower and the board's roads blur together
constexpr int k_DEPTH_BITS = 32;
// Five taps on each side plus the centre make six weights. The shader's array size and loop bound
// and the std::array sizes repeat that six, so they have to change together.
constexpr int k_TAPS_EACH_SIDE = 5;

// Blurs across the band's edges and keeps a band across the middle sharp; the pass direction
// comes from "_Offsets" (uv per sample), the kernel from "_Weights".
constexpr const char* k_TILT_SHIFT = R"(
uniform float _Weights[6];
uniform vec4 _Offsets;
void main() {
  vec4 sharp = MainTex(v_uv);
  // 0 in the middle third of the screen, 1 from a sixth beyond it outward.
  float band = smoothstep(0.12, 0.32, abs(v_uv.y - 0.5));
  if (band <= 0.0) { o_color = sharp; return; }
  vec4 c = sharp * _Weights[0];
  for (int i = 1; i < 6; ++i) {
    vec2 d = _Offsets.xy * float(i);
    c += (MainTex(v_uv + d) + MainTex(v_uv - d)) * _Weights[i];
  }
  o_color = mix(sharp, c, band);
}
)";

}  // namespace

// ---- Reduced-resolution rendering -------------------------------------------------------------

glm::ivec2 RenderTextureResolutionController::TextureSize(glm::ivec2 screen, glm::vec2 scale) {
  // A 1080 x 1920 screen at 0.708 gives 764 x 1359. At 400 x 800 the width of 283 is raised to 320
  // while the height stays 566, so the minimum changes the texture's proportions.
  const int width = static_cast<int>(std::floor(scale.x * static_cast<float>(screen.x)));
  const int height = static_cast<int>(std::floor(scale.y * static_cast<float>(screen.y)));
  return {std::max(width, k_MIN_TEXTURE_WIDTH), std::max(height, 1)};
}

void RenderTextureResolutionController::Start() {
  // A camera on this object wins over the main camera. If neither exists, m_camera and m_image
  // stay empty and Rebuild returns early on each later call.
  Camera* camera = GetGameObject().GetComponent<Camera>();
  if (!camera) camera = Camera::Main();
  if (!camera) {
    LogError("[RenderTextureResolutionController] no main camera?");
    return;
  }
  m_camera = camera;
  m_image = GetGameObject().AddComponent<ScreenImage>();
  Rebuild(Input::ScreenSize());
}

void RenderTextureResolutionController::Update() {
  // The texture follows the screen: a rotated phone or a resized window gets a new one rather
  // than a stretched picture of the old size.
  const glm::ivec2 screen = Input::ScreenSize();
  // Compares against the same clamped count that Rebuild passes on. With m_samples at 0, the raw
  // value would differ from a one-sample texture in every frame and force a rebuild each time.
  if (screen != m_builtFor || (m_texture && m_texture->AntiAliasing() != std::max(m_samples, 1))) Rebuild(screen);
}

void RenderTextureResolutionController::Rebuild(glm::ivec2 screen) {
  Camera* camera = m_camera.Get();
  // On a screen without area the old texture stays in use. m_builtFor is left alone too, so Update
  // tries again once the size is usable.
  if (!camera || !m_image || screen.x <= 0 || screen.y <= 0) return;
  const glm::ivec2 size = TextureSize(screen, m_screenScale);
  m_texture = std::make_shared<RenderTexture>(size.x, size.y, k_DEPTH_BITS, std::max(m_samples, 1));
  m_texture->m_linearFilter = true;  // bilinear, clamped (every render texture is clamped)
  // Camera and image must switch together, or the screen would go on showing the old texture while
  // the camera draws into the new one.
  camera->m_targetTexture = m_texture;
  m_image->m_texture = m_texture;
  m_builtFor = screen;
}

void RenderTextureResolutionController::OnDestroy() {
  // Clears the target only if it is still this controller's texture, so a target set by someone
  // else in the meantime survives.
  if (Camera* camera = m_camera.Get(); camera && camera->m_targetTexture == m_texture) camera->m_targetTexture = nullptr;
}

// ---- Tilt-shift -------------------------------------------------------------------------------

TiltShift::TiltShift() : m_material(ShaderKind::Unlit) {
  m_material.m_customFragment = k_TILT_SHIFT;
  RegisterEffectShader(m_material.m_customFragment);
}

std::array<float, 6> TiltShift::Weights(float blur) {
  std::array<float, 6> w{};
  // For a blur of 180 the spread is 32.4. The outermost tap then has exp(-100 / 64.8), about 0.21
  // before normalising, and the centre ends at about 0.148.
  const float spread = std::max(blur * blur * 0.001f, 1e-6f);  // a zero blur is a single tap
  float sum = 0.0f;
  for (int i = 0; i <= k_TAPS_EACH_SIDE; ++i) {
    const float x = 2.0f * static_cast<float>(i);
    w[i] = std::exp(-x * x / 2.0f / spread);
    // Side weights count twice because the shader applies each of them to two samples, one in
    // either direction.
    sum += i == 0 ? w[i] : 2.0f * w[i];
  }
  for (float& v : w) v /= sum;
  return w;
}

void TiltShift::Blur(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) {
  // The intermediate image is kept between frames and replaced only when the source size changes.
  // It needs no depth and one sample, as it only holds a picture between two blits.
  if (!m_renderTarget || m_renderTarget->Width() != source.Width() || m_renderTarget->Height() != source.Height())
    m_renderTarget = std::make_unique<RenderTexture>(source.Width(), source.Height(), 0, 1);
  // Every frame: the gameplay camera changes m_blur and m_offset as it tilts.
  m_weights = Weights(m_blur);
  m_material.SetFloatArray("_Weights", std::vector<float>(m_weights.begin(), m_weights.end()));
  // Pixels become uv units: an offset of 2 on a target 1000 wide is 0.002 per tap. Both passes
  // share one material, so _Offsets is set anew before each blit.
  m_material.SetVector("_Offsets", {m_offset / static_cast<float>(m_renderTarget->Width()), 0.0f, 0.0f, 0.0f});
  context.Blit(source, m_renderTarget.get(), &m_material);
  m_material.SetVector("_Offsets", {0.0f, m_offset / static_cast<float>(m_renderTarget->Height()), 0.0f, 0.0f});
  context.Blit(*m_renderTarget, destination, &m_material);
}

// ---- Post-processing switchboard --------------------------------------------------------------

void PostProcessController::Start() { FindMissing(); }

// Fills only pointers that are still null, so references assigned before Start are kept. It runs
// once, so an effect added to the scene later is not picked up.
void PostProcessController::FindMissing() {
  GameObject& self = GetGameObject();
  if (!m_postProcessLayer) m_postProcessLayer = self.GetComponent<PostProcessLayer>();
  if (!m_postProcessLayer) m_postProcessLayer = FindObjectOfType<PostProcessLayer>();
  if (!m_ambientOcclusion) m_ambientOcclusion = FindObjectOfType<AmbientOcclusion>();
  if (!m_bloom) m_bloom = FindObjectOfType<Bloom>();
  if (!m_motionBlur) m_motionBlur = FindObjectOfType<MotionBlur>();
}

bool PostProcessController::EnableAntiAliasing() const {
  // Any other anti-aliasing mode of the layer reads as false here.
  return m_postProcessLayer && m_postProcessLayer->m_antialiasing == Antialiasing::FastApproximate;
}

void PostProcessController::SetEnableAntiAliasing(bool on) {
  if (m_postProcessLayer) m_postProcessLayer->m_antialiasing = on ? Antialiasing::FastApproximate : Antialiasing::None;
}

void PostProcessController::SetEnableAmbientOcclusion(bool on) {
  if (m_ambientOcclusion) m_ambientOcclusion->m_active = on;
}

void PostProcessController::SetEnableBloom(bool on) {
  if (m_bloom) m_bloom->m_active = on;
}

void PostProcessController::SetEnableMotionBlur(bool on) {
  if (m_motionBlur) m_motionBlur->m_active = on;
}

// ---- Canvas binding ---------------------------------------------------------------------------

void AttachCanvasCamera::Awake() {
  Canvas* canvas = GetGameObject().GetComponent<Canvas>();
  if (!canvas) {
    LogWarning("[AttachCanvasCamera] no canvas on ", GetGameObject().Name(), "?");
    return;
  }
  Camera* camera = nullptr;
  if (m_cameraType == CameraType::UI) {
    if (GameObject* ui = FindWithTag("UICamera")) camera = ui->GetComponent<Camera>();
  } else {
    camera = Camera::Main();
  }
  if (!camera) LogWarning("[AttachCanvasCamera] no ", m_cameraType == CameraType::UI ? "UICamera" : "main camera", "?");
  // Assigned even when no camera was found, which replaces an earlier camera with null. The lookup
  // is not repeated, so the camera has to exist by the time this Awake runs.
  canvas->m_worldCamera = camera;
  canvas->m_planeDistance = m_planeDistance;
}

}  // namespace gf
