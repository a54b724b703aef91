#include "engine/backends/desktop/DesktopBackend.h"

#include <chrono>
#include <thread>

#include "core/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backends/openal/OpenAlDevice.h"
#include "engine/input/Input.h"
#include "engine/frame/SceneRenderer.h"

namespace gf {

DesktopBackend::DesktopBackend(const Options& options) : m_options(options) {
  m_window = std::make_unique<Window>("Gridfire", options.size, options.visible, options.vsync);
  if (m_window->IsOpen()) m_renderer = std::make_unique<GlRenderer>();
  if (auto device = OpenAlDevice::Open()) AudioDevice::Install(std::move(device));
  // Minimized, the game is out of sight as a hidden page is: no frames (Suspended), no sound, and
  // the buttons held when it went never come up.
  m_window->OnIconify([](bool iconified) {
    if (iconified) Input::Reset();
    AudioDevice::Current().SetSuspended(iconified);
  });
}

DesktopBackend::~DesktopBackend() {
  // GL objects go with the context: the renderer before the window.
  m_renderer.reset();
  m_window.reset();
}

void DesktopBackend::BeginFrame() {
  if (!m_window) return;
  m_window->PollEvents();
  Input::BeginFrame();
  if (Input::GetKeyDown(Key::Escape) && (!m_escapeQuits || m_escapeQuits())) m_escape = true;
}

void DesktopBackend::Render() {
  if (!IsOpen()) return;
  const auto start = std::chrono::steady_clock::now();
  const ScreenSize s = Screen();
  CollectRenderFrame(m_frame, glm::ivec2(s.width, s.height));
  m_lastCollectSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (m_drawing) m_renderer->Render(m_frame);
  m_lastRenderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

CullCounts DesktopBackend::LastCullCounts() const {
  CullCounts sum;
  for (const CameraPass& pass : m_frame.cameras) {
    sum.objects += pass.culled.objects;
    sum.outOfView += pass.culled.outOfView;
    sum.outOfShadow += pass.culled.outOfShadow;
  }
  return sum;
}

void DesktopBackend::Present() {
  if (m_window) m_window->SwapBuffers();
}

bool DesktopBackend::QuitRequested() const { return m_escape || !m_window || m_window->ShouldClose(); }

ScreenSize DesktopBackend::Screen() const {
  const glm::ivec2 size = m_window ? m_window->FramebufferSize() : glm::ivec2(0);
  return ScreenSize{size.x, size.y};
}

void DesktopBackend::WaitForNextFrame(double frameStartSeconds, int targetFrameRate) {
  // With vertical sync the swap already paces us; otherwise sleep off the rest of the frame.
  if (m_options.vsync && m_options.visible) return;
  if (targetFrameRate <= 0) return;
  const double due = frameStartSeconds + 1.0 / targetFrameRate;
  const double left = due - Window::Now();
  if (left > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0003));
}

void DesktopBackend::WaitWhileSuspended() {
  if (m_window) m_window->WaitEvents(0.1);
}

bool DesktopBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return m_renderer && m_renderer->ReadPixels(rgba, width, height);
}

}  // namespace gf
