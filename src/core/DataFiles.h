#pragma once
// Read-only data files shipped with the program (deployment configuration such as the analytics tokens).
#include <optional>
#include <string>
#include <string_view>

namespace gf {

// The path of the shipped file `name`: "data/<name>" next to the executable when it exists there,
// otherwise the repository's data folder this build came from.
std::string ShippedDataPath(std::string_view name);

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace gf
