#include "core/DataFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef GRIDFIRE_SOURCE_DATA_DIR
#define GRIDFIRE_SOURCE_DATA_DIR "data"
#endif

namespace gf {

std::string ShippedDataPath(std::string_view name) {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const auto beside = exe.parent_path() / "data" / name;
    if (std::filesystem::exists(beside, error)) return beside.string();
  }
  return (std::filesystem::path(GRIDFIRE_SOURCE_DATA_DIR) / name).string();
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;  // opens, but reads as nothing
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

}  // namespace gf
