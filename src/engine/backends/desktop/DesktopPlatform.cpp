/*
 * Answers the platform's questions about time, identifiers, locale and clipboard from the C++
 * library, the environment and GLFW, keeping no state but a borrowed window pointer.
 */
#include "engine/backends/desktop/DesktopPlatform.h"

#include <cstdlib>
#include <random>

#include <GLFW/glfw3.h>

namespace gf {

UtcTime DesktopPlatform::UtcNow() const {
  return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

int32_t DesktopPlatform::GuidHashSeed() {
  // A new random identifier's 128 bits folded to 32, as a hash of it would be.
  std::random_device device;
  uint32_t hash = 0;
  for (int i = 0; i < 4; ++i) hash ^= device();
  return static_cast<int32_t>(hash);
}

std::string DesktopPlatform::Locale() const { return LocaleFromLang(std::getenv("LANG")); }

std::string DesktopPlatform::ClipboardText() const {
  if (!m_window) return {};
  // GLFW owns this string and returns null when the clipboard holds no text, so it is copied at
  // once.
  const char* text = glfwGetClipboardString(m_window);
  return text ? std::string(text) : std::string();
}

void DesktopPlatform::SetClipboardText(const std::string& text) {
  if (m_window) glfwSetClipboardString(m_window, text.c_str());
}

}  // namespace gf
