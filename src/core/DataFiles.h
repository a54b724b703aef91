#pragma once
// Read-only data files shipped with the program (deployment configuration such as the analytics tokens).
#include <string>
#include <string_view>

namespace gf {

// The folder holding the running executable (from /proc/self/exe); "." when it cannot be told.
std::string ExecutableFolder();
// The path of the shipped file `name`: "data/<name>" next to the executable (a developer build falls
// back to the source tree's data folder when it is not there).
std::string ShippedDataPath(std::string_view name);

}  // namespace gf
