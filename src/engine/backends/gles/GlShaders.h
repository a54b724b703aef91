/*
 * GLSL sources as string constants, meant to be compiled in pairs. k_LIT_VS writes the inputs that
 * both k_LIT_FS and k_UNLIT_FS read, k_DEPTH_VS goes with the empty k_DEPTH_FS, and k_SPRITE_VS
 * with k_SPRITE_FS. Full-screen passes join k_BLIT_VS with k_BLIT_HEADER followed by a body that
 * supplies main. Attribute locations mean the same in each vertex shader that declares them, so
 * one vertex layout serves them all. Each complete source opens with #version directly after the
 * raw string's parenthesis, because GLSL ES accepts nothing before that directive, not even a
 * newline.
 */
#pragma once

// GLSL ES 3.00 sources of our shaders. Uniform names that start with an underscore are the
// material property of the same name ("_MainColor" ...).
namespace gf::glsl {

// A matrix attribute takes one location per column: a_model fills 4 to 7 and a_normalMatrix 8 to
// 10, so a new attribute can start at 11. v_normal may arrive at any length; k_LIT_FS normalizes
// it after interpolation.
inline constexpr const char* k_LIT_VS = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
// Per object: one value for a single draw, one per instance for repeated meshes.
layout(location = 4) in mat4 a_model;
layout(location = 8) in mat3 a_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = a_normalMatrix * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  v_shadowPos = u_lightViewProjection * world;
  gl_Position = u_viewProjection * world;
}
)";

// ShadowTerm returns 1 for lit and 0 for shadowed; points outside the map count as lit. Its bias
// grows from 0.0006 facing the light to 0.0025 at grazing angles, against self-shadowing. The
// wrapped diffuse reaches 0 at a dot product of -0.15 and is about 0.13 at 0. Shadow dims the
// diffuse and specular parts but not the ambient, and _Glossiness 0 removes the highlight. Fog
// comes last, so it hides emission too: with start 20 and end 60, a distance of 30 gives 0.25. The
// 0.001 floor avoids dividing by zero when start equals end.
inline constexpr const char* k_LIT_FS = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;
uniform vec4 _MainColor;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform sampler2D _MainTex;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform float u_ambient;
uniform vec3 u_cameraPos;
uniform int u_shadowMode;  // 0 none, 1 hard, 2 soft
uniform float u_shadowStrength;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_fog;  // start, end, enabled, unused
uniform vec3 u_fogColor;
out vec4 o_color;

float ShadowTerm(vec3 n, vec3 l) {
  if (u_shadowMode == 0) return 1.0;
  vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float bias = mix(0.0025, 0.0006, clamp(dot(n, l), 0.0, 1.0));
  if (u_shadowMode == 1) return texture(u_shadowMap, vec3(p.xy, p.z - bias));
  // Soft: four taps of the hardware-filtered comparison (each itself a 2x2 PCF), overlapping so the
  // edge ramps without steps; as wide a penumbra as sixteen taps of a map twice the size gave.
  vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));
  vec2 d = texel * 0.6;
  float z = p.z - bias;
  float sum = texture(u_shadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) + texture(u_shadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
              texture(u_shadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) + texture(u_shadowMap, vec3(p.xy + vec2(d.x, d.y), z));
  return sum * 0.25;
}

void main() {
  vec3 n = normalize(v_normal);
  vec3 l = normalize(-u_lightDir);
  vec4 tex = texture(_MainTex, v_uv);
  vec4 base = _MainColor * v_color * tex;
  // A slightly wrapped diffuse term keeps the toys' shading soft at the terminator.
  float diffuse = clamp((dot(n, l) + 0.15) / 1.15, 0.0, 1.0);
  float shadow = mix(1.0, ShadowTerm(n, l), u_shadowStrength);
  vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5) * u_ambient;
  vec3 v = normalize(u_cameraPos - v_world);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 80.0, _Glossiness)) * _Glossiness * 0.6;
  vec3 color = base.rgb * (ambient + u_lightColor * diffuse * shadow) + u_lightColor * specular * shadow;
  color += _EmissionColor.rgb;
  if (u_fog.z > 0.5) {
    float f = clamp((distance(v_world, u_cameraPos) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    color = mix(color, u_fogColor, f);
  }
  o_color = vec4(color, base.a);
}
)";

// Locations 0 and 4 match k_LIT_VS, so the same vertex arrays and per-object matrices feed both.
// Normals, uv and colour are left out because only depth comes of this pass.
inline constexpr const char* k_DEPTH_VS = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;
uniform mat4 u_lightViewProjection;
void main() { gl_Position = u_lightViewProjection * a_model * vec4(a_position, 1.0); }
)";

// An OpenGL ES program does not link without a fragment shader, hence the empty main. The depth is
// still written, taken from gl_Position.
inline constexpr const char* k_DEPTH_FS = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The inputs must keep the names and types of k_LIT_VS's outputs, or the program fails to link.
// Emission is added after the texture and tint, so a black texel still glows, while alpha ignores
// it.
inline constexpr const char* k_UNLIT_FS = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;
uniform vec4 _MainColor;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
  vec4 c = _MainColor * v_color * texture(_MainTex, v_uv);
  o_color = vec4(c.rgb + _EmissionColor.rgb, c.a);
}
)";

// Particles and canvases: positions already in world space (particles) or pixels (canvas).
inline constexpr const char* k_SPRITE_VS = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* k_SPRITE_FS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _MainColor;
uniform sampler2D _MainTex;
uniform int u_alphaOnly;  // the texture holds coverage in red (font atlas)
uniform sampler2D u_font;  // the interface batch's glyph atlas (coverage in red)
uniform float u_alphaClip;  // > 0: fragments less opaque are dropped (mask shapes in the stencil)
out vec4 o_color;
void main() {
  // Both read in every pixel: no texture lookup under a branch that differs between neighbours.
  vec4 t = texture(_MainTex, v_uv);
  if (u_alphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  float coverage = texture(u_font, v_uv - vec2(8.0, 0.0)).r;  // glyph u moved by 8, see UiBatch
  if (v_uv.x > 4.0) t = vec4(1.0, 1.0, 1.0, coverage);
  o_color = _MainColor * v_color * t;
  if (o_color.a < u_alphaClip) discard;
}
)";

// Needs no vertex buffer: drawing three vertices gives p = (0,0), (2,0), (0,2), thus corners
// (-1,-1), (3,-1), (-1,3). That one triangle covers the whole target without a diagonal seam, and
// v_uv runs from 0 to 1 over the visible part.
inline constexpr const char* k_BLIT_VS = R"(#version 300 es
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* k_BLIT_HEADER = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;  // 1/width, 1/height, width, height
out vec4 o_color;
// The image an effect reads: _MainTex, plus an additive overlay (a bloom's glow) that the renderer
// folded into this pass instead of drawing the sum into a target of its own. Clamped as that
// target would have been.
uniform sampler2D _OverlayTex;
uniform float _OverlayIntensity;  // 0: no overlay
vec4 MainTex(vec2 uv) {
  vec4 c = texture(_MainTex, uv);
  if (_OverlayIntensity > 0.0) c.rgb = min(c.rgb + texture(_OverlayTex, uv).rgb * _OverlayIntensity, 1.0);
  return c;
}
)";

// Not a shader by itself: v_uv, o_color and MainTex come from k_BLIT_HEADER. Thanks to MainTex, a
// plain copy also adds a folded overlay.
inline constexpr const char* k_BLIT_COPY_BODY = R"(
void main() { o_color = MainTex(v_uv); }
)";

}  // namespace gf::glsl
