/*
 * Locates data files relative to the running executable and loads files whole, reporting failure
 * through fallback values or an empty optional instead of exceptions from the filesystem calls
 * that take an error code.
 */
#include "core/DataFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace gf {

std::string ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

std::string ShippedDataPath(std::string_view name) {
  const auto beside = std::filesystem::path(ExecutableFolder()) / "data" / name;
#ifdef GRIDFIRE_SOURCE_DATA_DIR
  std::error_code error;
  // With the error code overload, a failed check counts as absent and also leads to the source
  // folder.
  if (!std::filesystem::exists(beside, error)) return (std::filesystem::path(GRIDFIRE_SOURCE_DATA_DIR) / name).string();
#endif
  return beside.string();
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;  // opens, but reads as nothing
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  // An empty file yields an empty string, not nullopt.
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

}  // namespace gf
