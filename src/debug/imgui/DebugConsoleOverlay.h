#pragma once
// DebugConsoleOverlay: draws the developer console (DebugUIController) with Dear ImGui over the
// desktop window, after the game's scene and interface and before the frame is shown, and keeps
// the game's input away from it: while the console is under the pointer or has the keyboard,
// Input reports nothing of them to the game.
//
// Made once by the desktop front end when the console is wanted, after the window opens and before
// other after-render hooks (screenshots) so that they see the console. Draws nothing, and holds no
// input, in frames without a console object or with it hidden.
struct GLFWwindow;

namespace gf {

class DesktopBackend;
class Engine;

class DebugConsoleOverlay {
 public:
  DebugConsoleOverlay(Engine& engine, DesktopBackend& backend);
  ~DebugConsoleOverlay();
  DebugConsoleOverlay(const DebugConsoleOverlay&) = delete;
  DebugConsoleOverlay& operator=(const DebugConsoleOverlay&) = delete;

  // False when ImGui could not start on the window (logged); the game runs on without a console.
  bool IsValid() const { return m_valid; }

 private:
  void DrawFrame();

  Engine& m_engine;
  GLFWwindow* m_window = nullptr;
  bool m_valid = false;
  int m_hook = 0;
};

}  // namespace gf
