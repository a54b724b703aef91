#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Backend.h"
#include "engine/backends/gles/GlRenderer.h"
#include "engine/backends/glfw/Window.h"

namespace gf {

// The desktop platform: a GLFW window with GL ES 3.0, the GL renderer, OpenAL (or silence when
// no device opens) and mouse/keyboard input. Escape (where the game lets it) or closing the window
// asks the engine to quit. A minimized window is Suspended(), its sound held until it is restored.
class DesktopBackend final : public Backend {
 public:
  struct Options {
    glm::ivec2 size{540, 960};
    bool visible = true;  // false: a hidden window (screenshots, benchmarks)
    bool vsync = true;
  };
  // Opens the window and the audio device; check IsOpen().
  explicit DesktopBackend(const Options& options);
  ~DesktopBackend() override;

  bool IsOpen() const { return m_window && m_window->IsOpen() && m_renderer && m_renderer->IsValid(); }

  void BeginFrame() override;
  void Render() override;
  void Present() override;
  bool QuitRequested() const override;
  ScreenSize Screen() const override;
  double WallSeconds() const override { return Window::Now(); }
  bool Suspended() const override { return m_window && m_window->Iconified(); }
  void WaitWhileSuspended() override;
  void WaitForNextFrame(double frameStartSeconds, int targetFrameRate) override;

  // The image drawn by the last Render(), RGBA rows from the top; false when unavailable.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // Off: frames are still collected (layout, render data) but not drawn — screenshot runs draw only
  // the frames they keep, since the software renderer costs far more than the game itself.
  void SetDrawing(bool on) { m_drawing = on; }
  bool IsDrawing() const { return m_drawing; }
  // CPU seconds spent in the last frame's Render() (collecting and issuing draws).
  double LastRenderSeconds() const { return m_lastRenderSeconds; }
  // Draw calls, triangles and target switches of the last Render().
  RenderStats LastRenderStats() const { return m_renderer ? m_renderer->LastStats() : RenderStats{}; }
  // Escape quits only while `when` says so (the game keeps the key for itself meanwhile); unset: always.
  void SetEscapeQuits(std::function<bool()> when) { m_escapeQuits = std::move(when); }
  // CPU seconds of the last Render() spent turning the scene into its frame (culling included).
  double LastCollectSeconds() const { return m_lastCollectSeconds; }
  // What culling left out of the last frame, summed over its cameras.
  CullCounts LastCullCounts() const;
  // The window (for the platform's clipboard and overlays); null when it did not open.
  Window* GetWindow() const { return m_window.get(); }

 private:
  Options m_options;
  std::unique_ptr<Window> m_window;
  std::unique_ptr<GlRenderer> m_renderer;
  RenderFrame m_frame;
  double m_lastRenderSeconds = 0.0;
  double m_lastCollectSeconds = 0.0;
  bool m_escape = false;
  std::function<bool()> m_escapeQuits;
  bool m_drawing = true;
};

}  // namespace gf
