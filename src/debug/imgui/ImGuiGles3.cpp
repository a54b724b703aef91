/*
 * Builds one shader program, one vertex array with two buffers and the font texture, then replays
 * ImGui's draw lists through them. The constructor needs both a current GL context and a current
 * ImGui context, since it fills that context's font atlas and stores the texture name there.
 * Render reads that name back from each draw command, so the font travels through ImGui rather
 * than through a member. A failed shader leaves m_program at 0, which makes Render return at once.
 */
#include "debug/imgui/ImGuiGles3.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"

namespace gf {
namespace {

// The #version line has to be the very first text of the source, so it starts right after the
// opening parenthesis. The fixed locations 0 to 2 match the attribute indices set up in the
// constructor.
constexpr const char* k_VERTEX = R"(#version 300 es
uniform mat4 u_projection;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// GLSL ES gives fragment shaders no default float precision, so without the precision line this
// would not compile.
constexpr const char* k_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

// Returns 0 on failure, which GL never uses as a shader name, so callers can test the result
// directly. The failed shader is already deleted by then.
GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    LogError("[DebugConsole] console shader: ", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ImGuiGles3::ImGuiGles3() {
  const GLuint vs = Compile(GL_VERTEX_SHADER, k_VERTEX), fs = Compile(GL_FRAGMENT_SHADER, k_FRAGMENT);
  if (vs && fs) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) {
      m_program = program;
    } else {
      LogError("[DebugConsole] the console shader does not link?");
      glDeleteProgram(program);
    }
  }
  // A shader attached to a linked program is only marked for deletion and lives as long as the
  // program. If just one of the two compiled, it is released here.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!m_program) return;
  m_projection = glGetUniformLocation(m_program, "u_projection");
  m_texture = glGetUniformLocation(m_program, "u_texture");

  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vbo);
  glGenBuffers(1, &m_ibo);
  // The vertex array must be bound first: it records the index buffer binding and the attribute
  // pointers, and Render relies on both.
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, uv)));
  // Normalized, so colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "gridfire_gles3";
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &m_font);
  glBindTexture(GL_TEXTURE_2D, m_font);
  // The default minifying filter wants mipmaps; with only level 0 uploaded, the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The GL name is carried in the pointer-sized texture id; Render undoes the same casts before
  // binding.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m_font)));
}

ImGuiGles3::~ImGuiGles3() {
  // GetIO needs a context, and the context may already be gone. While it exists, the atlas must
  // not keep the name of a deleted texture.
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
  if (m_font) glDeleteTextures(1, &m_font);
  if (m_ibo) glDeleteBuffers(1, &m_ibo);
  if (m_vbo) glDeleteBuffers(1, &m_vbo);
  if (m_vao) glDeleteVertexArrays(1, &m_vao);
  if (m_program) glDeleteProgram(m_program);
}

void ImGuiGles3::Render(const ImDrawData& data) {
  const float fbWidth = data.DisplaySize.x * data.FramebufferScale.x;
  const float fbHeight = data.DisplaySize.y * data.FramebufferScale.y;
  if (!m_program || fbWidth <= 0.0f || fbHeight <= 0.0f || data.CmdListsCount == 0) return;

  glViewport(0, 0, static_cast<GLsizei>(fbWidth), static_cast<GLsizei>(fbHeight));
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1. Using the source alpha factor there would give 0.75, and a browser
  // canvas could let the page show through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);

  // Display rectangle to clip space, y down.
  const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column-major, as GL expects. For an 800 by 600 display at the origin, x = 800 gives 2 - 1 = 1,
  // y = 0 gives 1 (top) and y = 600 gives -1 (bottom).
  const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  glUseProgram(m_program);
  glUniformMatrix4fv(m_projection, 1, GL_FALSE, projection);
  glUniform1i(m_texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);  // not part of the vertex array's state

  const ImVec2 clipOff = data.DisplayPos, clipScale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // A fresh store each list: the driver need not wait for the last draw from these buffers.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)), list.VtxBuffer.Data,
                 GL_STREAM_DRAW);
    // Lands in m_ibo through the vertex array bound above.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {
        // ResetRenderState is a marker value, not a real function, so it must never be called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
        continue;
      }
      // ClipRect holds two corners, not a size, in display units. With a scale of 2 and no offset,
      // 10 to 110 becomes pixels 20 to 220.
      const float x0 = (cmd.ClipRect.x - clipOff.x) * clipScale.x, y0 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
      const float x1 = (cmd.ClipRect.z - clipOff.x) * clipScale.x, y1 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
      // A negative width or height would be a GL error in glScissor.
      if (x1 <= x0 || y1 <= y0) continue;
      // GL counts scissor rows from the bottom: in a 1200 pixel high framebuffer, a lower edge at
      // y1 = 300 starts at row 900.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1), static_cast<GLsizei>(x1 - x0),
                static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
    }
  }

  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  // A scissor left on would also limit the next glClear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace gf
