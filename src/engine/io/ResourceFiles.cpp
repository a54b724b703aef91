/*
 * Resolves resource paths against an ordered list of root folders and reads the files found
 * through the platform layer. The list is shared by the whole process and is empty until a root is
 * added, so Find returns nothing before then.
 */
#include "engine/io/ResourceFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/Log.h"
#include "engine/platform/Platform.h"

namespace gf {
namespace {
std::vector<std::string>& RootList() {
  static std::vector<std::string> s_roots;
  return s_roots;
}
}  // namespace

void ResourceFiles::AddRoot(const std::string& folder) {
  auto& roots = RootList();
  if (std::find(roots.begin(), roots.end(), folder) == roots.end()) roots.push_back(folder);
}

void ResourceFiles::ClearRoots() { RootList().clear(); }

const std::vector<std::string>& ResourceFiles::Roots() { return RootList(); }

// Roots are the outer loop, so an earlier root wins even with a later extension: with roots A, B
// and extensions .ogg, .wav, A/x.wav is returned before B/x.ogg is tried.
std::optional<std::string> ResourceFiles::Find(const std::string& path, const std::vector<std::string>& extensions) {
  std::error_code ec;
  for (const std::string& root : RootList()) {
    for (const std::string& ext : extensions) {
      const std::filesystem::path full = std::filesystem::path(root) / (path + ext);
      // Anything at the name counts, so that ReadAll refuses a FIFO or link planted there by name
      // instead of the resource going missing without a word.
      if (std::filesystem::exists(std::filesystem::symlink_status(full, ec))) return full.string();
    }
  }
  return std::nullopt;
}

std::optional<std::vector<unsigned char>> ResourceFiles::ReadAll(const std::string& fileName, size_t maxBytes) {
  FileRead read = Platform::Current().ReadFile(fileName, maxBytes);
  if (!read.Ok()) {
    LogWarning("[Resources] Couldn't read ", read.error, "?");
    return std::nullopt;
  }
  // A member of a local is not moved implicitly on return, so without std::move the bytes would be
  // copied.
  return std::move(read.bytes);
}

void ResourceFiles::AddRootsFromEnvironment() {
  if (const char* src = std::getenv("GRIDFIRE_SOURCE_DIR")) AddRoot(std::string(src) + "/resources");
  if (const char* bin = std::getenv("GRIDFIRE_BIN_DIR")) AddRoot(std::string(bin) + "/../resources");
}

}  // namespace gf
