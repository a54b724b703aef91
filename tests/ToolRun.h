#pragma once
// Runs one of the built command-line tools (from GRIDFIRE_BIN_DIR, set by ctest) and captures
// the chosen streams and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace gf::test {

struct RunResult {
  std::string out;
  int status = -1;
};

enum class Streams { OUT, OUT_AND_ERR, ERR };

// One shell word: arg in single quotes, its own single quotes escaped.
inline std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline RunResult RunTool(const std::string& tool, const std::string& args, Streams streams = Streams::OUT) {
  static constexpr const char* k_REDIRECT[] = {" 2>/dev/null", " 2>&1", " 2>&1 >/dev/null"};
  const char* dir = std::getenv("GRIDFIRE_BIN_DIR");
  RunResult r;
  if (dir == nullptr) {
    ADD_FAILURE() << "GRIDFIRE_BIN_DIR is not set";
    return r;
  }
  const std::string command = ShellQuote(std::string(dir) + "/" + tool) + " " + args + k_REDIRECT[static_cast<int>(streams)];
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return r;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline RunResult RunSim(const std::string& args, Streams streams = Streams::OUT) {
  return RunTool("gridfire-sim", args, streams);
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace gf::test
