#include "services/NativeBridgeUtils.h"

#include <cstdlib>

#include "core/Log.h"

namespace gf {

std::string NativeBridgeUtils::LocaleFromLang(const char* lang) {
  if (!lang) return {};
  std::string value(lang);
  // "en_US.UTF-8" or "de_DE@euro": the encoding and modifier are not part of the locale.
  value = value.substr(0, value.find_first_of(".@"));
  // "C" and "POSIX" name no language.
  if (value == "C" || value == "POSIX") return {};
  return value;
}

std::string NativeBridgeUtils::GetLocale() {
  const char* lang = std::getenv("LANG");
  if (!lang) {
    LogInfo("locale null");
    return {};
  }
  const std::string locale = LocaleFromLang(lang);
  if (locale.empty()) {
    LogInfo("locale null");
    return {};
  }
  LogInfo("Android lang: ", locale);
  return locale;
}

}  // namespace gf
