#pragma once
// DebugConsoleOverlay: draws the developer console (DebugUIController) with Dear ImGui over the
// game's GLFW window (the desktop's, or the page's canvas in the browser), after the game's scene
// and interface and before the frame is shown, and keeps the game's input away from it: while the
// console is under the pointer or has the keyboard, Input reports nothing of them to the game. In
// the browser the first finger is the console's pointer.
//
// Made once by the front end when the console is wanted, after the window opens and before other
// after-render hooks (screenshots) so that they see the console. Draws nothing, and holds no
// input, in frames without a console object or with it hidden.
#include <array>
#include <memory>
#include <vector>

struct GLFWwindow;

namespace gf {

class Engine;
class ImGuiGles3;

class DebugConsoleOverlay {
 public:
  DebugConsoleOverlay(Engine& engine, GLFWwindow* window);
  ~DebugConsoleOverlay();
  DebugConsoleOverlay(const DebugConsoleOverlay&) = delete;
  DebugConsoleOverlay& operator=(const DebugConsoleOverlay&) = delete;

  // False when ImGui could not start on the window (logged); the game runs on without a console.
  bool IsValid() const { return m_valid; }

 private:
  void DrawFrame();
  void FollowFinger();
  void HoldPressesOnTheConsole();

  Engine& m_engine;
  GLFWwindow* m_window = nullptr;
  std::unique_ptr<ImGuiGles3> m_renderer;
  bool m_valid = false;
  int m_hook = 0, m_pressHook = 0;
  // The console's windows as last drawn (x, y, width, height in ImGui's units, y down): a press
  // that lands on one is kept from the game in its very first frame.
  std::vector<std::array<float, 4>> m_windows;
  bool m_fingerDown = false;  // the first finger pressed the console's pointer last frame
};

}  // namespace gf
