#pragma once
// The browser's platform: the data folder is an IndexedDB-backed folder ("/persistent"), read in
// by the page's start-up before anything reads the profile and written out after every atomic
// save or move; navigator.vibrate as the vibrator (none where the browser lacks it); the locale
// from navigator.language; the async clipboard where the browser allows it, the share sheet where
// it has one.
#include <string>

#include "engine/platform/Platform.h"

namespace gf {

class WebPlatform final : public Platform {
 public:
  // The IndexedDB-backed folder; the page mounts it and syncs it in before the game starts.
  static constexpr const char* k_DATA_FOLDER = "/persistent";

  WebPlatform() : Platform(PosixFileSystem::Instance()) {}

  FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) override;
  FileResult MoveAside(const std::string& from, const std::string& to) override;
  bool TrackAnalyticsEvent(const std::string& eventToken) override;

  VibratorPlatform* Vibrator() override;
  UtcTime UtcNow() const override;
  int32_t GuidHashSeed() override;
  // navigator.language's "en-US" gives "en_US"; a bare "ja" gives "ja".
  std::string Locale() const override;
  // The async clipboard cannot be read from a frame: this is the last text written here (or read
  // by the page in a gesture); writing goes to the system clipboard where the browser allows it.
  std::string ClipboardText() const override { return m_clipboard; }
  void SetClipboardText(const std::string& text) override;
  // The page's gridfireShare (index.html): navigator.share where the browser has it, else the
  // clipboard.
  bool ShareLink(const std::string& link) override;
  std::string PageAddress() const override;
  // The page's hidden text input (index.html): focusing it raises the phone's keyboard, and its
  // text comes back whole after each edit.
  void ShowTextKeyboard(const std::string& text, int limit) override;
  void HideTextKeyboard() override;

 protected:
  std::string DefaultDataFolder() const override { return k_DATA_FOLDER; }

 private:
  // Queues the data folder's write to IndexedDB (after the one running, if any).
  static void SyncOut();

  std::string m_clipboard;
};

// navigator.language ("en-US", "pt-BR", "ja") as language "_" country; empty for an empty value.
std::string LocaleFromBrowserLanguage(const std::string& language);

}  // namespace gf
