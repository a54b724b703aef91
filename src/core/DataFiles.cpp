/*
 * Builds data file paths from the executable's own location, so the working directory matters only
 * when that lookup fails.
 */
#include "core/DataFiles.h"

#include <filesystem>
#include <system_error>

namespace gf {

std::string ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // "." makes later paths relative to the working directory.
  return error ? std::string(".") : exe.parent_path().string();
}

std::string ShippedDataPath(std::string_view name) {
  const auto beside = std::filesystem::path(ExecutableFolder()) / "data" / name;
#ifdef GRIDFIRE_SOURCE_DATA_DIR
  std::error_code error;
  if (!std::filesystem::exists(beside, error)) return (std::filesystem::path(GRIDFIRE_SOURCE_DATA_DIR) / name).string();
#endif
  // Without the source-tree macro, existence goes unchecked, so opening this path may fail.
  return beside.string();
}

}  // namespace gf
