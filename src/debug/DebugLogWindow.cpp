#include "debug/DebugLogWindow.h"

namespace gf {

void DebugLogWindow::MakeRoom(size_t extra) {
  if (m_text.size() + extra <= k_CAPACITY) return;
  const size_t need = m_text.size() + extra - k_CAPACITY;
  size_t cut = m_text.find('\n', need > 0 ? need - 1 : 0);
  cut = cut == std::string::npos ? m_text.size() : cut + 1;
  m_text.erase(0, cut);  // erase keeps the capacity
}

void DebugLogWindow::Append(std::string_view line) {
  // A single line longer than the whole window keeps its end.
  if (line.size() + 1 > k_CAPACITY) line = line.substr(line.size() + 1 - k_CAPACITY);
  MakeRoom(line.size() + 1);
  m_text.append(line);
  m_text.push_back('\n');
}

void DebugLogWindow::Overwrite(std::string_view text) {
  if (text.size() > k_CAPACITY) text = text.substr(text.size() - k_CAPACITY);
  m_text.assign(text);
}

}  // namespace gf
