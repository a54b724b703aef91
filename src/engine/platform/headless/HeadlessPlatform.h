#pragma once
// The platform of tests and tools: files in a given folder, no vibrator unless a test installs one,
// clocks that follow the system until a test sets them, a settable seed, locale and string clipboard,
// and the analytics queue file in the folder (the events are also kept in memory for tests).
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace gf {

class HeadlessPlatform final : public Platform {
 public:
  // `folder`: the data folder (empty: the XDG one, as tools want). `files`: the file layer.
  explicit HeadlessPlatform(std::string folder = {}, FileSystem& files = PosixFileSystem::Instance());

  VibratorPlatform* Vibrator() override { return m_vibrator; }
  UtcTime UtcNow() const override;
  int32_t GuidHashSeed() override;
  std::string Locale() const override { return m_locale; }
  std::string ClipboardText() const override { return m_clipboard; }
  void SetClipboardText(const std::string& text) override { m_clipboard = text; }
  bool TrackAnalyticsEvent(const std::string& eventToken) override;
  // Stands in for a phone's keyboard: remembers what it was last asked to show.
  void ShowTextKeyboard(const std::string& text, int limit) override { m_keyboard = Keyboard{text, limit}; }
  void HideTextKeyboard() override { m_keyboard.reset(); }

  // Test controls: a vibrator (not owned; null for none), a fixed UTC time (nothing: the system's),
  // the next seeds (nothing: fresh random ones), the locale.
  void SetVibrator(VibratorPlatform* vibrator) { m_vibrator = vibrator; }
  void SetUtcNow(std::optional<UtcTime> now) { m_now = now; }
  void SetSeed(std::optional<int32_t> seed) { m_seed = seed; }
  void SetLocale(std::string locale) { m_locale = std::move(locale); }
  // The tokens queued so far, in order.
  const std::vector<std::string>& TrackedEvents() const { return m_events; }
  // The on-screen keyboard while a field has it up: the text and limit it was shown with.
  struct Keyboard {
    std::string text;
    int limit = 0;
  };
  const std::optional<Keyboard>& ShownKeyboard() const { return m_keyboard; }

 protected:
  std::string DefaultDataFolder() const override;

 private:
  std::string m_folder;
  VibratorPlatform* m_vibrator = nullptr;
  std::optional<Keyboard> m_keyboard;
  std::optional<UtcTime> m_now;
  std::optional<int32_t> m_seed;
  std::string m_locale;
  std::string m_clipboard;
  std::vector<std::string> m_events;
};

}  // namespace gf
