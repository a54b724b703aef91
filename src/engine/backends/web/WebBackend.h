#pragma once

#include <memory>

#include "engine/Backend.h"
#include "engine/backends/gles/GlRenderer.h"
#include "engine/backends/glfw/Window.h"
#include "engine/render/RenderFrame.h"

namespace gf {

// The browser platform: the page's <canvas id="canvas"> through emscripten's GLFW (WebGL 2 for the
// same GL ES 3 renderer), OpenAL over Web Audio, and the page's touches as the engine's fingers.
// The canvas follows its CSS size times the device pixel ratio (resize, rotation), and the
// interface keeps inside the page's safe-area insets (a notch, rounded corners). While the page
// is hidden the backend reports Suspended(); the frame loop then steps nothing.
class WebBackend final : public Backend {
 public:
  // Opens the canvas's context and the audio device; check IsOpen().
  WebBackend();
  ~WebBackend() override;

  bool IsOpen() const { return m_window && m_window->IsOpen() && m_renderer && m_renderer->IsValid(); }

  void BeginFrame() override;
  void Render() override;
  ScreenSize Screen() const override;
  double WallSeconds() const override;
  bool Suspended() const override;
  Window* GetWindow() const { return m_window.get(); }

  // Milliseconds our own code spent in the last frame (BeginFrame to the end of Render); the page
  // shows it and the browser test reads it.
  void NoteFrameEnd();

 private:
  void FollowPageSize();

  std::unique_ptr<Window> m_window;
  std::unique_ptr<GlRenderer> m_renderer;
  RenderFrame m_frame;
  double m_frameStart = 0.0;
};

}  // namespace gf
