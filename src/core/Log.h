#pragma once
// The engine log: info, warning and error lines written to stderr.
//
// Messages are built from any streamable pieces, so call sites read like the text they produce:
//   LogWarning("Got ", typeName, " from empty pool!");
// Tests capture lines with LogCapture instead of scraping stderr; the developer console receives
// every line through SetLogListener. Main thread only, like the rest of the game.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace gf {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// Writes one line at the given level. Lines below the minimum level are dropped before formatting.
void LogLine(LogLevel level, std::string_view message);

// Lines below this level are neither printed nor captured (default Info). Tools that print
// data on stdout may raise it to keep their stderr quiet.
void SetMinLogLevel(LogLevel level);
LogLevel GetMinLogLevel();

// Receives every line after it is written (the debug console's `General` category); the text is
// valid only during the call, so a listener that keeps it copies it. Pass an empty function to detach.
using LogListener = std::function<void(LogLevel, std::string_view)>;
void SetLogListener(LogListener listener);

namespace detail {
template <typename T>
inline constexpr bool k_IS_TEXT = std::is_convertible_v<const T&, std::string_view>;
}

// Text-only messages of ordinary length are joined on the stack: the match step logs item
// spawns and must not allocate for it. Anything else goes through a string stream.
template <typename... Args>
void Log(LogLevel level, const Args&... parts) {
  if (level < GetMinLogLevel()) return;
  if constexpr ((detail::k_IS_TEXT<Args> && ...)) {
    char buf[256];
    size_t len = 0;
    bool fits = true;
    auto append = [&](std::string_view piece) {
      if (!fits || len + piece.size() > sizeof buf) {
        fits = false;
        return;
      }
      piece.copy(buf + len, piece.size());
      len += piece.size();
    };
    (append(std::string_view(parts)), ...);
    if (fits) {
      LogLine(level, std::string_view(buf, len));
      return;
    }
  }
  std::ostringstream out;
  (out << ... << parts);
  LogLine(level, out.str());
}
template <typename... Args> void LogInfo(const Args&... parts) { Log(LogLevel::Info, parts...); }
template <typename... Args> void LogWarning(const Args&... parts) { Log(LogLevel::Warning, parts...); }
template <typename... Args> void LogError(const Args&... parts) { Log(LogLevel::Error, parts...); }

struct LoggedLine {
  LogLevel level;
  std::string text;
};

// While alive, lines go into this capture instead of stderr (the newest capture wins; captures nest).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LoggedLine>& Lines() const { return m_lines; }
  // True when some line of that level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  // Number of lines of that level.
  int Count(LogLevel level) const;
  void Clear() { m_lines.clear(); }

 private:
  friend void LogLine(LogLevel, std::string_view);
  std::vector<LoggedLine> m_lines;
  LogCapture* m_previous;
};

}  // namespace gf
