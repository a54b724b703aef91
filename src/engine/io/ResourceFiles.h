#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gf {

// Files of the game's packaged resources, found by resource path ("Audio/SoundEffects/weird_16")
// under a list of root folders, first match wins. The game adds the source tree's resources/ and
// the build's generated resources; tests add what they need.
class ResourceFiles {
 public:
  static void AddRoot(const std::string& folder);
  static void ClearRoots();
  static const std::vector<std::string>& Roots();
  // Full file name of `path` with the first of `extensions` (each with its dot) that exists (as
  // anything: ReadAll tells a regular file from the rest).
  static std::optional<std::string> Find(const std::string& path, const std::vector<std::string>& extensions);
  // The largest resource read: the system's Japanese font is about 6 MB.
  static constexpr size_t k_maxBytes = size_t{32} << 20;
  // The whole regular file `fileName` through the platform's file seam (never blocking, never
  // through a final symlink, at most `maxBytes`); nothing, with a logged reason, otherwise.
  static std::optional<std::vector<unsigned char>> ReadAll(const std::string& fileName, size_t maxBytes = k_maxBytes);
  // Adds the roots the environment names: $GRIDFIRE_SOURCE_DIR/resources, $GRIDFIRE_BIN_DIR/../resources.
  static void AddRootsFromEnvironment();
};

}  // namespace gf
