#pragma once
// The match clock as a publish-and-display pair: the driver publishes the seconds left into the
// provider of its timer type, and TimerController (HUD) shows its text when its state key changes.
#include <array>
#include <string>

#include "engine/Component.h"

namespace gf {

enum class TimerType : int { GAME_TIMER = 0, COUNT = 1 };

class TimerProvider : public Component {
 public:
  // Layout: the slot this provider fills.
  TimerType m_timerType = TimerType::GAME_TIMER;

  // The provider registered for `type`, or null.
  static TimerProvider* GetProvider(TimerType type);

  // Stores the two numbers; the first call also stores the format, marks the provider initialised
  // and registers it. Later calls change only the numbers.
  void Set(int curTime, int maxTime, const std::string& format);
  // -1 before the first Set, else maxTime XOR (-curTime): changes whenever a value changes.
  int GetState() const;
  // Empty before the first Set, else the format with {0} = curTime and {1} = maxTime.
  std::string GetString() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Register();

  int m_curTime = 0;
  int m_maxTime = 0;
  std::string m_format;
  bool m_initialized = false;
  static std::array<TimerProvider*, static_cast<size_t>(TimerType::COUNT)> s_providerArr;
};

}  // namespace gf
