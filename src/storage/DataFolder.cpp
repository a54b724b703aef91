/*
 * Passes the data folder path to and from the current platform, and finds the command-line option
 * that overrides it.
 */
#include "storage/DataFolder.h"

#include <string_view>

#include "engine/platform/Platform.h"

namespace gf::DataFolder {

std::string PersistentDataPath() { return Platform::Current().DataFolder(); }

void SetPersistentDataPath(const std::string& folder) { Platform::Current().SetDataFolder(folder); }

std::optional<std::string> FindDataDirArgument(int argc, const char* const* argv) {
  constexpr std::string_view k_option = "--data-dir";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The first match wins. As the last argument, with no value after it, the option counts as not
    // given.
    if (arg == k_option && i + 1 < argc) return std::string(argv[i + 1]);
    if (arg.size() > k_option.size() && arg.substr(0, k_option.size()) == k_option && arg[k_option.size()] == '=')
      return std::string(arg.substr(k_option.size() + 1));
  }
  return std::nullopt;
}

}  // namespace gf::DataFolder
