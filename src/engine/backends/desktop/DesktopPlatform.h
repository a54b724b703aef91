#pragma once
// The desktop's platform: the XDG data folder, the system clock, the locale from LANG, the window's
// clipboard (GLFW), no vibrator. Lives in the desktop backend library, beside the window it needs.
#include <string>

#include "engine/platform/Platform.h"

struct GLFWwindow;

namespace gf {

class DesktopPlatform final : public Platform {
 public:
  DesktopPlatform() : Platform(PosixFileSystem::Instance()) {}

  // The window whose clipboard is used (not owned); until set, the clipboard reads as empty.
  void SetWindow(GLFWwindow* window) { m_window = window; }

  VibratorPlatform* Vibrator() override { return nullptr; }
  UtcTime UtcNow() const override;
  int32_t GuidHashSeed() override;
  // LANG's "en_US.UTF-8" (or "en_US@euro") gives "en_US"; unset, empty, "C" and "POSIX" give "".
  std::string Locale() const override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& text) override;

 protected:
  std::string DefaultDataFolder() const override { return XdgDataFolder(); }

 private:
  GLFWwindow* m_window = nullptr;
};

}  // namespace gf
