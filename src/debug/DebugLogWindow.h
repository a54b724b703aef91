#pragma once
// The text of one of the console's log windows: lines appended at the end, the oldest dropped once
// the text passes its capacity. The storage is reserved once, so appending a line (the match step
// logs its item spawns) never allocates.
#include <cstddef>
#include <string>
#include <string_view>

namespace gf {

class DebugLogWindow {
 public:
  // Bytes kept; a longer text loses whole lines from its start.
  static constexpr size_t k_CAPACITY = 32 * 1024;

  DebugLogWindow() { m_text.reserve(k_CAPACITY + 1); }

  // Appends `line` and a line feed.
  void Append(std::string_view line);
  // Replaces the whole text with `text` (no line feed added).
  void Overwrite(std::string_view text);
  void Clear() { m_text.clear(); }
  const std::string& Text() const { return m_text; }

 private:
  // Drops lines from the start until `extra` more bytes fit.
  void MakeRoom(size_t extra);

  std::string m_text;
};

}  // namespace gf
