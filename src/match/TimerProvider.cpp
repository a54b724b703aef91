/*
 * Keeps one current provider per timer type in a static table, so a reader can find the clock
 * without a reference to it. Set stores the numbers, GetState gives a cheap key for spotting a
 * change, and GetString builds the text on demand.
 */
#include "match/TimerProvider.h"

namespace gf {

std::array<TimerProvider*, static_cast<size_t>(TimerType::COUNT)> TimerProvider::s_providerArr{};

namespace {
bool ValidType(TimerType type) { return static_cast<int>(type) >= 0 && type < TimerType::COUNT; }

void ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
  // The search resumes behind the inserted value, so replaced text is not scanned again.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}
}  // namespace

TimerProvider* TimerProvider::GetProvider(TimerType type) {
  return ValidType(type) ? s_providerArr[static_cast<size_t>(type)] : nullptr;
}

void TimerProvider::Register() {
  if (ValidType(m_timerType)) s_providerArr[static_cast<size_t>(m_timerType)] = this;
}

void TimerProvider::Awake() { Register(); }

void TimerProvider::OnDestroy() {
  // Clears the slot only while it still points here; a provider that has since taken it over stays
  // registered.
  if (ValidType(m_timerType) && s_providerArr[static_cast<size_t>(m_timerType)] == this)
    s_providerArr[static_cast<size_t>(m_timerType)] = nullptr;
}

void TimerProvider::Set(int curTime, int maxTime, const std::string& format) {
  m_curTime = curTime;
  m_maxTime = maxTime;
  if (!m_initialized) {
    m_format = format;
    m_initialized = true;
    Register();
  }
}

// With maxTime fixed, different curTime values give different keys: for 60 of 60 the key is -8,
// for 59 of 60 it is -7. It cannot equal the -1 of the unset state while curTime is at most
// maxTime.
int TimerProvider::GetState() const { return m_initialized ? (m_maxTime ^ -m_curTime) : -1; }

std::string TimerProvider::GetString() const {
  if (!m_initialized) return {};
  std::string text = m_format;
  ReplaceAll(text, "{0}", std::to_string(m_curTime));
  ReplaceAll(text, "{1}", std::to_string(m_maxTime));
  return text;
}

}  // namespace gf
