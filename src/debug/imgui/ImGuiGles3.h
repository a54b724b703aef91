#pragma once
// Draws Dear ImGui's draw lists with OpenGL ES 3 / WebGL 2, for the developer console.
//
// Dear ImGui's own GL backend saves and restores some twenty pieces of GL state around every
// frame by asking the driver for them; in a browser each such question waits for the GPU to catch
// up, which cost more than the whole game's frame. This renderer asks nothing: it sets what it
// needs and leaves blending, scissoring, program, vertex array and texture unbound or off, which
// is what our renderer expects to find at the start of a frame.
struct ImDrawData;

namespace gf {

class ImGuiGles3 {
 public:
  // Compiles the shader and uploads the font atlas of the current ImGui context; IsValid() says
  // whether that worked (logged otherwise).
  ImGuiGles3();
  ~ImGuiGles3();
  ImGuiGles3(const ImGuiGles3&) = delete;
  ImGuiGles3& operator=(const ImGuiGles3&) = delete;

  bool IsValid() const { return m_program != 0; }
  // Into the framebuffer bound now, over what is there.
  void Render(const ImDrawData& data);

 private:
  unsigned m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0, m_font = 0;
  int m_projection = -1, m_texture = -1;
};

}  // namespace gf
