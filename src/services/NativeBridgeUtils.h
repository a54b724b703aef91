#pragma once

#include <string>

namespace gf {

// What the device says about itself, outside the engine.
struct NativeBridgeUtils {
  // The device's locale as language_COUNTRY ("en_US"), from LANG on the desktop; an empty string
  // when the platform gives none. Logs what it found.
  static std::string GetLocale();
  // The same rule on a given LANG value (null when unset): "en_US.UTF-8" gives "en_US".
  static std::string LocaleFromLang(const char* lang);
};

}  // namespace gf
