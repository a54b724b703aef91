#pragma once
// What the tests that drive the whole game share: a hidden window to draw in, frames until
// something shows, and a tap as a player makes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ScreenFade.h"
#include "engine/backends/desktop/DesktopBackend.h"
#include "engine/ui/testing/UiDriver.h"

namespace gf::test {

// A desktop backend with a hidden `w` × `h` window and no vsync; check IsOpen() (no GL ES 3 here).
inline std::unique_ptr<DesktopBackend> HiddenWindow(int w, int h) {
  DesktopBackend::Options options;
  options.size = {w, h};
  options.visible = false;
  options.vsync = false;
  return std::make_unique<DesktopBackend>(options);
}

// Frames until `done` or `limit` frames; false when it never came.
inline bool FramesUntil(UiDriver& ui, const std::function<bool()>& done, int limit) {
  for (int n = 0; n < limit; ++n) {
    if (done()) return true;
    ui.Frames(1);
  }
  return done();
}

// A tap as a player makes it: once the state change's fade has cleared (it swallows presses).
inline bool TapWhenClear(UiDriver& ui, const std::string& path) {
  FramesUntil(ui, [] {
    std::vector<ScreenFade*> fades;
    FindObjectsOfType(fades);
    for (ScreenFade* f : fades)
      if (f->IsActiveAndEnabled() && f->BlocksInput()) return false;
    return true;
  }, 120);
  return ui.Click(path);
}

}  // namespace gf::test
