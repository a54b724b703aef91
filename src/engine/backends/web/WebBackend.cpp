#include "engine/backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "core/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backends/openal/OpenAlDevice.h"
#include "engine/input/Input.h"
#include "engine/frame/SceneRenderer.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace gf {
namespace {

constexpr const char* k_CANVAS = "#canvas";

bool s_hidden = false;

// Touch points arrive in CSS pixels from the canvas's top left; the engine wants drawing-buffer
// pixels from the bottom left.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
  double cssW = 1, cssH = 1;
  emscripten_get_element_css_size(k_CANVAS, &cssW, &cssH);
  int w = 1, h = 1;
  emscripten_get_canvas_element_size(k_CANVAS, &w, &h);
  const float sx = cssW > 0 ? static_cast<float>(w / cssW) : 1.0f;
  const float sy = cssH > 0 ? static_cast<float>(h / cssH) : 1.0f;
  const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHMOVE;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 p(static_cast<float>(t.targetX) * sx, static_cast<float>(h) - static_cast<float>(t.targetY) * sy);
    Input::OnTouch(static_cast<int>(t.identifier), p, down);
    // A phone raises its keyboard only for a focus given while the finger is handled: a lift over
    // a text field focuses the page's input now; the field's edit starts in the next frame.
    if (type != EMSCRIPTEN_EVENT_TOUCHEND || Input::PointerCaptured()) continue;
    const GameObject* hit = UiSystem::Raycast(p, glm::ivec2(w, h));
    const InputField* field = hit ? hit->GetComponent<InputField>() : nullptr;
    if (field && field->IsInteractable()) EM_ASM({ if (Module['gridfireFocusKeyboard']) Module['gridfireFocusKeyboard'](); });
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
    // The browser lets audio start only inside a gesture: the first lifted finger resumes it.
    EM_ASM({
      if (typeof AL === 'undefined' || !AL.contexts) return;
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
      }
    });
  }
  return EM_TRUE;  // no scrolling, zooming or synthesised mouse events
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  s_hidden = event->hidden;
  if (s_hidden) Input::Reset();  // fingers down when the page went away never come up
  // Sound and music stop with the page and go on where they were when it comes back; a context
  // the browser had not let start yet is left for the first touch.
  EM_ASM({
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (!c || !c.audioCtx) continue;
      if ($0 && c.audioCtx.state === 'running') {
        c.gridfireSuspended = true;
        c.audioCtx.suspend();
      } else if (!$0 && c.gridfireSuspended) {
        c.gridfireSuspended = false;
        c.audioCtx.resume();
      }
    }
  }, s_hidden ? 1 : 0);
  return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend() {
  double cssW = 360, cssH = 640;
  emscripten_get_element_css_size(k_CANVAS, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const glm::ivec2 size(std::lround(cssW * ratio), std::lround(cssH * ratio));
  m_window = std::make_unique<Window>("Gridfire", size, true, true);
  if (!m_window->IsOpen()) return;
  m_renderer = std::make_unique<GlRenderer>();
  if (auto device = OpenAlDevice::Open()) AudioDevice::Install(std::move(device));

  // The port turns touches into mouse presses as well; the engine takes them as fingers instead.
  EM_ASM({
    var c = Module['canvas'];
    c.removeEventListener('touchmove', GLFW.onMousemove, true);
    c.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
    c.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
    c.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
  });
  emscripten_set_touchstart_callback(k_CANVAS, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(k_CANVAS, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(k_CANVAS, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(k_CANVAS, nullptr, EM_TRUE, OnTouch);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  // The states of the audio contexts ("running", "suspended"), for the page's test.
  EM_ASM({
    Module['gridfireAudioStates'] = function() {
      var states = [];
      if (typeof AL !== 'undefined' && AL.contexts)
        for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) states.push(AL.contexts[id].audioCtx.state);
      return states;
    };
  });
  EmscriptenVisibilityChangeEvent visibility{};
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) s_hidden = visibility.hidden;
  FollowPageSize();
}

WebBackend::~WebBackend() {
  m_renderer.reset();
  m_window.reset();
}

void WebBackend::FollowPageSize() {
  // Polled once a frame rather than on the resize event: rotation reports its new size late on
  // some phones, and reading two numbers costs nothing.
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(k_CANVAS, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
  if (w <= 0 || h <= 0) return;
  const ScreenSize now = Screen();
  if (now.width != w || now.height != h) m_window->SetSize(glm::ivec2(w, h));
  // The page's safe-area insets (CSS pixels: left, right, top, bottom; index.html keeps them).
  auto inset = [ratio](int side) {
    return static_cast<float>(ratio * EM_ASM_DOUBLE({ return Module['gridfireSafeArea'] ? Module['gridfireSafeArea']()[$0] : 0; }, side));
  };
  UiSystem::SetSafeArea({inset(0), inset(1), inset(2), inset(3)});
}

void WebBackend::BeginFrame() {
  m_frameStart = WallSeconds();
  if (!m_window) return;
  FollowPageSize();
  m_window->PollEvents();
  Input::BeginFrame();
}

void WebBackend::Render() {
  if (!IsOpen()) return;
  const ScreenSize s = Screen();
  CollectRenderFrame(m_frame, glm::ivec2(s.width, s.height));
  m_renderer->Render(m_frame);
}

void WebBackend::NoteFrameEnd() {
  const double ms = (WallSeconds() - m_frameStart) * 1000.0;
  EM_ASM({ if (Module['onFrameTime']) Module['onFrameTime']($0); }, ms);
}

ScreenSize WebBackend::Screen() const {
  const glm::ivec2 size = m_window ? m_window->FramebufferSize() : glm::ivec2(0);
  return ScreenSize{size.x, size.y};
}

double WebBackend::WallSeconds() const { return emscripten_get_now() / 1000.0; }

bool WebBackend::Suspended() const { return s_hidden; }

}  // namespace gf
