/*
 * Runs the camera's image effects: shader bodies held as text, and the methods that feed and draw
 * them. Constructors wrap each body in a material through EffectMaterial; OnRenderImage then sets
 * the uniforms its shader needs and blits source to destination. Uniform names are plain strings
 * and must match the shader text. Each path writes destination, even if only as a copy, so the
 * effect chain keeps its image. Motion blur alone remembers an earlier frame.
 */
#include "engine/render/PostProcessing.h"

#include <algorithm>

#include "engine/render/EffectShaders.h"

namespace gf {
namespace {

// Fragment bodies after the blit header (v_uv, _MainTex, _MainTex_TexelSize, o_color).

constexpr const char* k_BLOOM_EXTRACT = R"(
uniform float _Threshold;
void main() {
  // Four bilinear reads cover a 4 x 4 block: the downsample and a first blur in one.
  vec2 t = _MainTex_TexelSize.xy;
  vec3 c = MainTex(v_uv + vec2(-t.x, -t.y)).rgb + MainTex(v_uv + vec2(t.x, -t.y)).rgb +
           MainTex(v_uv + vec2(-t.x, t.y)).rgb + MainTex(v_uv + vec2(t.x, t.y)).rgb;
  c *= 0.25;
  float luma = max(c.r, max(c.g, c.b));
  // A soft knee: glow fades in over 0.2 above the threshold instead of switching on.
  float soft = clamp(luma - _Threshold + 0.2, 0.0, 0.4);
  soft = soft * soft / 0.8;
  float contribution = max(soft, luma - _Threshold) / max(luma, 1e-4);
  o_color = vec4(c * contribution, 1.0);
}
)";

// The weights of one axis sum to 1 (0.227 + 2 × 0.316 + 2 × 0.070), so the blur keeps overall
// brightness; change them together. Offsets such as 1.38 fall between texel centres and need
// linear filtering on the source to blend two texels in one read.
constexpr const char* k_BLOOM_BLUR = R"(
void main() {
  // A nine-tap Gaussian across and down in one pass: its five bilinear reads per axis, taken as
  // the 5 x 5 grid of their products (bilinear reads are separable, so this is the same filter).
  vec2 t = _MainTex_TexelSize.xy;
  float o[5] = float[5](0.0, 1.3846154, -1.3846154, 3.2307692, -3.2307692);
  float w[5] = float[5](0.2270270, 0.3162162, 0.3162162, 0.0702703, 0.0702703);
  vec3 c = vec3(0.0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) c += MainTex(v_uv + vec2(o[x], o[y]) * t).rgb * (w[x] * w[y]);
  o_color = vec4(c, 1.0);
}
)";

// LinearDepth inverts a perspective projection: z = -1 gives near, z = 1 gives far. Example with
// radius 1.5: a pixel at depth 10 whose pair reads 9 and 10 has a mean inverse depth of 0.1056, so
// a plane at 9.47. That is 0.53 nearer and adds 0.35 occlusion; alone, at intensity 0.8, it
// darkens the pixel by 7 %. The radius is a divisor and must stay above 0.
constexpr const char* k_AMBIENT_OCCLUSION = R"(
uniform highp sampler2D _CameraDepthTexture;  // the default lowp would round depth to a few steps
uniform vec4 _Clip;   // near, far, radius in world units, intensity
uniform vec4 _Scale;  // uv per world unit at distance 1 (x, y)
float LinearDepth(vec2 uv) {
  float z = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
  return 2.0 * _Clip.x * _Clip.y / (_Clip.y + _Clip.x - z * (_Clip.y - _Clip.x));
}
void main() {
  vec4 c = MainTex(v_uv);
  float d = LinearDepth(v_uv);
  if (d > _Clip.y * 0.99) { o_color = c; return; }  // sky
  // Four pairs of opposite taps on two rings whose size is the world radius at this depth. On a
  // plane, inverse depth is linear across the screen, so a pair's mean inverse depth equals the
  // centre's on any flat or tilted surface; where it is nearer, the pixel sits in a crease (the
  // ground at a wall's foot, under a character). Steps far larger than the radius are a
  // silhouette in front, not a crease, and fade out, so characters get no dark halo.
  // Never under three texels, so a far camera still finds the step from a road to the ground.
  vec2 r = max(_Scale.xy * _Clip.z / d, _MainTex_TexelSize.xy * 3.0);
  float occlusion = 0.0;
  for (int i = 0; i < 4; ++i) {
    float a = float(i) * 0.7853982 + 0.3926991;
    vec2 o = vec2(cos(a), sin(a)) * r * ((i % 2 == 0) ? 1.0 : 0.5);
    float inverse = 0.5 * (1.0 / LinearDepth(v_uv + o) + 1.0 / LinearDepth(v_uv - o));
    float nearer = d - 1.0 / inverse;  // world units the pair's plane passes in front
    occlusion += clamp(nearer / _Clip.z, 0.0, 1.0) * (1.0 - smoothstep(_Clip.z * 0.5, _Clip.z * 2.0, nearer));
  }
  o_color = vec4(c.rgb * (1.0 - _Clip.w * occlusion / 4.0), c.a);
}
)";

// The centre read and five taps, from 0.3 of the velocity ahead to 0.5 behind, make the six
// samples averaged. With a shutter of 0.5, a shift of 0.2 in uv becomes 0.1 and is then cut to
// 0.05.
constexpr const char* k_MOTION_BLUR = R"(
uniform highp sampler2D _CameraDepthTexture;  // lowp, the default, rounds depth to a few steps
uniform mat4 _InverseViewProjection;
uniform mat4 _PreviousViewProjection;
uniform float _Shutter;
void main() {
  // Where this pixel's world point was on screen a frame ago.
  float z = texture(_CameraDepthTexture, v_uv).r;
  vec4 world = _InverseViewProjection * vec4(v_uv * 2.0 - 1.0, z * 2.0 - 1.0, 1.0);
  world /= world.w;
  vec4 previous = _PreviousViewProjection * world;
  vec2 before = previous.xy / previous.w * 0.5 + 0.5;
  vec2 velocity = (v_uv - before) * _Shutter;
  // At most 5 % of the screen, so a cut or a teleport does not smear the whole picture.
  float len = length(velocity);
  if (len > 0.05) velocity *= 0.05 / len;
  vec4 c = MainTex(v_uv);
  for (int i = 1; i < 6; ++i) c += MainTex(v_uv - velocity * (float(i) / 5.0 - 0.5));
  o_color = c / 6.0;
}
)";

// Example: a vertical edge, left luma 1 and right 0, gives dir (0, 2), scale 16 and, after the
// clamp, 8 texels along the edge. The taps of `a` then lie 1.3 texels out and the outer ones of
// `b` 4. If the luma of `b` leaves the range of the five first reads, the outer taps reached
// something beyond this edge, so `a` is used.
constexpr const char* k_FXAA = R"(
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec2 t = _MainTex_TexelSize.xy;
  vec4 centre = MainTex(v_uv);
  float lm = Luma(centre.rgb);
  float nw = Luma(MainTex(v_uv + vec2(-t.x, t.y)).rgb);
  float ne = Luma(MainTex(v_uv + vec2(t.x, t.y)).rgb);
  float sw = Luma(MainTex(v_uv + vec2(-t.x, -t.y)).rgb);
  float se = Luma(MainTex(v_uv + vec2(t.x, -t.y)).rgb);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  // Flat areas keep their pixel: most of the screen costs five reads and no blend.
  if (hi - lo < max(0.0312, hi * 0.125)) { o_color = centre; return; }
  // The edge runs across the strongest luminance gradient; blend along it.
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * t;
  vec3 a = 0.5 * (MainTex(v_uv + dir * (1.0 / 3.0 - 0.5)).rgb + MainTex(v_uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (MainTex(v_uv - dir * 0.5).rgb + MainTex(v_uv + dir * 0.5).rgb);
  float lb = Luma(b);
  o_color = vec4((lb < lo || lb > hi) ? a : b, centre.a);
}
)";

// Called from the constructors, so a body is registered when its component is built, and again for
// each further instance.
Material EffectMaterial(const char* body) {
  Material m(ShaderKind::Unlit);
  m.m_customFragment = body;
  RegisterEffectShader(m.m_customFragment);
  return m;
}

}  // namespace

Bloom::Bloom()
    : m_extract(EffectMaterial(k_BLOOM_EXTRACT)), m_blur(EffectMaterial(k_BLOOM_BLUR)) {}

void Bloom::OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) {
  // 764 x 1359 becomes 191 x 339. The floor of 1 keeps a source under four pixels wide or high
  // from asking for an empty target.
  const int w = std::max(1, source.Width() / 4), h = std::max(1, source.Height() / 4);
  RenderTexture* bright = context.GetTemporary(w, h);
  RenderTexture* glow = context.GetTemporary(w, h);
  // At 0.75 the glow starts from a brightness of 0.55, is 0.05 at 0.75, and joins the straight
  // line (brightness minus threshold) at 0.95.
  m_extract.SetFloat("_Threshold", m_threshold);
  context.Blit(source, bright, &m_extract);
  // Needs a second target because a pass cannot read the texture it is writing.
  context.Blit(*bright, glow, &m_blur);
  // The sum may be folded into a later effect's reads, so `glow` must not be drawn to after this
  // call.
  context.BlitAdd(source, *glow, m_intensity, destination);
}

AmbientOcclusion::AmbientOcclusion() : m_material(EffectMaterial(k_AMBIENT_OCCLUSION)) {}

void AmbientOcclusion::OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) {
  const CameraView& view = context.View();
  // The shader's depth formula holds for perspective only, so an orthographic view gets the plain
  // copy too.
  if (!context.HasDepth() || view.m_orthographic) {
    context.Blit(source, destination, nullptr);
    return;
  }
  // With a 60 degree vertical field of view, [1][1] is 1.73, halved to 0.87 because uv spans 1
  // where clip space spans 2. A radius of 1.5 at depth 10 then covers 0.13 of the height.
  const glm::mat4 projection = view.ProjectionMatrix();
  m_material.SetVector("_Clip", {view.m_nearClip, view.m_farClip, m_radius, m_intensity});
  // Projection's focal lengths turn a world size at depth 1 into uv.
  m_material.SetVector("_Scale", {projection[0][0] * 0.5f, projection[1][1] * 0.5f, 0.0f, 0.0f});
  context.Blit(source, destination, &m_material);
}

MotionBlur::MotionBlur() : m_material(EffectMaterial(k_MOTION_BLUR)) {}

void MotionBlur::OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) {
  const glm::mat4 viewProjection = context.View().ViewProjection();
  // The first call has no earlier view to compare with, so it only copies.
  if (!context.HasDepth() || !m_hasPrevious) {
    context.Blit(source, destination, nullptr);
  } else {
    m_material.SetMatrix("_InverseViewProjection", glm::inverse(viewProjection));
    m_material.SetMatrix("_PreviousViewProjection", m_previousViewProjection);
    m_material.SetFloat("_Shutter", m_shutter);
    context.Blit(source, destination, &m_material);
  }
  // Stored after the blit's uniforms are set, or both matrices would describe the same view and
  // the velocity would be zero. The copy path stores it too, which gives the next call its
  // history.
  m_previousViewProjection = viewProjection;
  m_hasPrevious = true;
}

PostProcessLayer::PostProcessLayer() : m_fxaa(EffectMaterial(k_FXAA)) {}

void PostProcessLayer::OnRenderImage(ImageEffectContext& context, const RenderTexture& source, RenderTexture* destination) {
  // The mode is not looked at here: any value other than None gets this shader, so a new mode
  // needs its own branch.
  context.Blit(source, destination, &m_fxaa);
}

}  // namespace gf
