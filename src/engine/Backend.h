#pragma once
// Backend: what the engine needs from the platform, filled by the desktop (GLFW + GLES3 + OpenAL)
// or web backend. The engine calls the hooks from Engine::Step in this order each frame:
//   BeginFrame → (pointers to the interface, physics steps, Update, routines, tweens, LateUpdate)
//   → Render → (OnFrameDrawn) → Present
// HeadlessBackend is the default: no window and no GL, a screen size set by the caller, and time
// that advances only by the frame times the caller passes to Engine::Step. Every unit test runs on it.
#include <chrono>

#include "engine/input/Input.h"

namespace gf {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Start of a frame: pump window events and latch this frame's input.
  virtual void BeginFrame() {}
  // Draw the scene's cameras into the back buffer.
  virtual void Render() {}
  // Show the drawn frame.
  virtual void Present() {}
  // True once the player asked to close the game (window closed, Escape on desktop).
  virtual bool QuitRequested() const { return false; }
  // Size of the drawable surface in pixels.
  virtual ScreenSize Screen() const = 0;
  // Monotonic wall-clock seconds; Engine::Run measures frame times with it.
  virtual double WallSeconds() const {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  // True while the game is out of sight (a hidden page, a minimized window): the frame loop steps
  // nothing then, and the time spent so is never handed to a frame.
  virtual bool Suspended() const { return false; }
  // Called instead of a frame while Suspended(): waits a little for the platform's events.
  virtual void WaitWhileSuspended() {}
  // Blocks until the next frame is due at `targetFrameRate` (frames per second), given the wall time
  // at which the current frame began. A backend with vertical sync may return at once.
  virtual void WaitForNextFrame(double frameStartSeconds, int targetFrameRate) {
    (void)frameStartSeconds;
    (void)targetFrameRate;
  }
};

// Input events fed to Input (OnMouseButton, OnTouch ...) between frames are latched at the start
// of the next frame, as a window's would be.
class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(ScreenSize screen = {1080, 1920}) : m_screen(screen) {}
  void BeginFrame() override {
    Input::SetScreenSize({m_screen.width, m_screen.height});
    Input::BeginFrame();
  }
  ScreenSize Screen() const override { return m_screen; }
  void SetScreen(ScreenSize screen) { m_screen = screen; }
  // Out of sight as a hidden page or a minimized window is, until set back.
  bool Suspended() const override { return m_suspended; }
  void SetSuspended(bool suspended) { m_suspended = suspended; }

 private:
  ScreenSize m_screen;
  bool m_suspended = false;
};

}  // namespace gf
