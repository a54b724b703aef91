/*
 * Opens a window with an OpenGL ES 3.0 context through GLFW and passes its events on to Input's
 * static functions. The constructor opens the window, may reopen it without multisampling, then
 * installs the callbacks. These run inside PollEvents and WaitEvents, which afterwards hand Input
 * the current framebuffer size. When opening fails m_window stays null, and ShouldClose then
 * returns true, so a loop that tests it ends at once.
 */
#include "engine/backends/glfw/Window.h"

#include <GLFW/glfw3.h>
#include <GLES3/gl3.h>

#include <cstring>

#include "core/Log.h"
#include "engine/input/Input.h"

namespace gf {
namespace {

void OnGlfwError(int code, const char* text) { LogWarning("[Window] GLFW error ", code, ": ", text); }

// With a window of 800x600 and a framebuffer of 1600x1200, the cursor at (100, 50) becomes (200,
// 1100). A window size of zero falls back to scale 1 instead of dividing by zero.
glm::vec2 CursorPixels(GLFWwindow* w, double x, double y) {
  // GLFW reports window coordinates from the top left; Input wants framebuffer pixels from the bottom left.
  int ww = 1, wh = 1, fw = 1, fh = 1;
  glfwGetWindowSize(w, &ww, &wh);
  glfwGetFramebufferSize(w, &fw, &fh);
  const float sx = ww > 0 ? static_cast<float>(fw) / ww : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(fh) / wh : 1.0f;
  return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(fh) - static_cast<float>(y) * sy);
}

}  // namespace

Window::Window(const std::string& title, glm::ivec2 size, bool visible, bool vsync) {
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    LogError("[Window] GLFW could not start; is there a display?");
    return;
  }
  // Set before the window is tried, so the destructor shuts GLFW down even when no window opened.
  m_ownsGlfw = true;
  m_window = Open(title, size, visible, visible ? 4 : 0);
  // The renderer's name can be read only with a context current, so the sample count is settled
  // after a first opening. If the second one fails, the null check below reports it.
  if (m_window && visible && IsSoftwareRenderer()) {
    // Multisampling costs a software rasteriser most of its frame time: go without it.
    glfwDestroyWindow(m_window);
    m_window = Open(title, size, visible, 0);
  }
  if (!m_window) {
    LogError("[Window] no OpenGL ES 3.0 context could be created");
    return;
  }
  glfwSwapInterval(vsync ? 1 : 0);
  // GLFW takes plain function pointers, so the lambdas capture nothing; the iconify callback finds
  // its Window through this pointer.
  glfwSetWindowUserPointer(m_window, this);
  glfwSetCursorPosCallback(m_window, [](GLFWwindow* w, double x, double y) { Input::OnMouseMove(CursorPixels(w, x, y)); });
  glfwSetMouseButtonCallback(m_window, [](GLFWwindow*, int button, int action, int) {
    if (action != GLFW_REPEAT) Input::OnMouseButton(button, action == GLFW_PRESS);
  });
  glfwSetKeyCallback(m_window, [](GLFWwindow*, int key, int, int action, int) {
    // Held keys arrive as one press and one release. Repeated text still comes through the
    // character callback.
    if (action != GLFW_REPEAT) Input::OnKey(key, action == GLFW_PRESS);
  });
  glfwSetCharCallback(m_window, [](GLFWwindow*, unsigned cp) { Input::OnChar(cp); });
  glfwSetWindowFocusCallback(m_window, [](GLFWwindow*, int focused) {
    if (!focused) Input::Reset();
  });
  glfwSetWindowIconifyCallback(m_window, [](GLFWwindow* w, int iconified) {
    Window* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    self->m_iconified = iconified != 0;
    if (self->m_onIconify) self->m_onIconify(self->m_iconified);
  });
  // Gives Input a size before the first PollEvents.
  Input::SetScreenSize(FramebufferSize());
}

// Returns with the new context current, which IsSoftwareRenderer and glfwSwapInterval rely on, or
// null when both APIs fail. A GLFW warning from the first try can be logged although the second
// succeeds.
GLFWwindow* Window::Open(const std::string& title, glm::ivec2 size, bool visible, int samples) {
  // EGL first (what Mesa's software renderer offers under Xvfb), then the platform's own API.
  for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
    // Hints persist between window creations, so each try starts from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);  // interface masks
    glfwWindowHint(GLFW_SAMPLES, samples);
    if (GLFWwindow* w = glfwCreateWindow(size.x, size.y, title.c_str(), nullptr, nullptr)) {
      glfwMakeContextCurrent(w);
      return w;
    }
  }
  return nullptr;
}

// Looks for a known name anywhere in the renderer string, since drivers add versions and other
// details around it. An unreadable string counts as hardware.
bool Window::IsSoftwareRenderer() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (std::strstr(renderer, name)) return true;
  return false;
}

Window::~Window() {
  // The window goes first, because glfwTerminate ends the library that its handle belongs to.
  if (m_window) glfwDestroyWindow(m_window);
  if (m_ownsGlfw) glfwTerminate();
}

bool Window::ShouldClose() const { return !m_window || glfwWindowShouldClose(m_window); }

void Window::RequestClose() {
  if (m_window) glfwSetWindowShouldClose(m_window, GLFW_TRUE);
}

void Window::PollEvents() {
  glfwPollEvents();
  // The size is read again after each poll, so resizes need no callback of their own.
  if (m_window) Input::SetScreenSize(FramebufferSize());
}

void Window::SwapBuffers() {
  if (m_window) glfwSwapBuffers(m_window);
}

glm::ivec2 Window::FramebufferSize() const {
  int w = 0, h = 0;
  if (m_window) glfwGetFramebufferSize(m_window, &w, &h);
  return glm::ivec2(w, h);
}

// The size is in GLFW's window coordinates; Input learns the resulting pixel size at the next
// PollEvents or WaitEvents.
void Window::SetSize(glm::ivec2 size) {
  if (m_window) glfwSetWindowSize(m_window, size.x, size.y);
}

void Window::WaitEvents(double seconds) {
  glfwWaitEventsTimeout(seconds);
  if (m_window) Input::SetScreenSize(FramebufferSize());
}

double Window::Now() { return glfwGetTime(); }

}  // namespace gf
