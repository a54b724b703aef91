#pragma once
// What the display tests share: the environment CTest hands them and running the built game.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gf::test {

// The variable's value, or `fallback` when it is not set.
inline std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

// Runs `cmd` in the shell and returns its stdout and stderr together; `status` is pclose's.
inline std::string RunCommand(const std::string& cmd, int& status) {
  std::string out;
  FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  status = pclose(pipe);
  return out;
}

}  // namespace gf::test
