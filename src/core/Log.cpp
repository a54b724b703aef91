/*
 * Filters each line by level, sends it to the newest capture or else to stderr, and then hands it
 * to the listener, if one is set.
 */
#include "core/Log.h"

#include <cstdio>

namespace gf {
namespace {
LogLevel s_minLevel = LogLevel::Info;
LogListener s_listener;
LogCapture* s_capture = nullptr;

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void LogLine(LogLevel level, std::string_view message) {
  if (level < s_minLevel) return;
  if (s_capture) {
    s_capture->m_lines.push_back({level, std::string(message)});
  } else {
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(message.size()), message.data());
  }
  if (s_listener) s_listener(level, message);
}

void SetMinLogLevel(LogLevel level) { s_minLevel = level; }
LogLevel GetMinLogLevel() { return s_minLevel; }
void SetLogListener(LogListener listener) { s_listener = std::move(listener); }

// Captures form a chain through m_previous, so they must be destroyed in reverse order of creation
// for the right one to be restored.
LogCapture::LogCapture() : m_previous(s_capture) { s_capture = this; }
LogCapture::~LogCapture() { s_capture = m_previous; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : m_lines)
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& line : m_lines) n += line.level == level;
  return n;
}

}  // namespace gf
