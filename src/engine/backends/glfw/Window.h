#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

struct GLFWwindow;

namespace gf {

// The desktop window: GLFW with an OpenGL ES 3.0 context (EGL first, the native API as a
// fallback, so it also runs on Mesa's software renderer under Xvfb). Feeds Input with the
// mouse (y flipped to pixels from the bottom left), keyboard and typed text.
class Window {
 public:
  // Opens the window; `visible` false makes an offscreen-style hidden window (screenshots).
  // Check IsOpen(): failures are logged, not thrown.
  Window(const std::string& title, glm::ivec2 size, bool visible = true, bool vsync = true);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool IsOpen() const { return m_window != nullptr; }
  bool ShouldClose() const;
  void RequestClose();
  // Processes window events (feeds Input); call once per frame before Input::BeginFrame().
  void PollEvents();
  void SwapBuffers();
  // Drawable size in pixels (differs from the window size on high-density screens).
  glm::ivec2 FramebufferSize() const;
  // Resizes the window (in the browser: the canvas's drawing buffer, in pixels).
  void SetSize(glm::ivec2 size);
  // True while the window is minimized.
  bool Iconified() const { return m_iconified; }
  // Called with the new state each time the window is minimized or restored.
  void OnIconify(std::function<void(bool iconified)> listener) { m_onIconify = std::move(listener); }
  // Sleeps until a window event arrives or `seconds` pass, then processes the events.
  void WaitEvents(double seconds);
  static double Now();  // seconds, monotonic
  // The GLFW window (null when it did not open), for the clipboard and overlays that drive it
  // themselves (the developer console).
  GLFWwindow* Handle() const { return m_window; }

 private:
  static GLFWwindow* Open(const std::string& title, glm::ivec2 size, bool visible, int samples);
  static bool IsSoftwareRenderer();  // of the current context

  GLFWwindow* m_window = nullptr;
  bool m_ownsGlfw = false;
  bool m_iconified = false;
  std::function<void(bool)> m_onIconify;
};

}  // namespace gf
