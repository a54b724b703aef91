#include "storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/Log.h"

namespace gf::DataFolder {
namespace {

std::string s_override;

std::string PlatformFolder() {
  // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gridfire";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/gridfire";
  return ".";  // no home at all (a bare service account): the working folder
}

}  // namespace

std::string PersistentDataPath() {
  std::string folder = s_override.empty() ? PlatformFolder() : s_override;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) LogError("[DataFolder] Couldn't create the data folder ", folder, ": ", error.message(), "?");
  }
  return folder;
}

void SetPersistentDataPath(const std::string& folder) { s_override = folder; }

std::optional<std::string> FindDataDirArgument(int argc, const char* const* argv) {
  constexpr std::string_view k_option = "--data-dir";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == k_option && i + 1 < argc) return std::string(argv[i + 1]);
    if (arg.size() > k_option.size() + 1 && arg.substr(0, k_option.size()) == k_option &&
        arg[k_option.size()] == '=')
      return std::string(arg.substr(k_option.size() + 1));
  }
  return std::nullopt;
}

}  // namespace gf::DataFolder
