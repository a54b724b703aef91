#pragma once
// The services the game takes from the system it runs on: the data folder and whole files in it, the
// vibrator, the clocks, a fresh seed, the locale, the clipboard and the analytics sink.
//
// One platform is installed per process (Platform::Install, first thing in main); until then, and in
// every test that installs nothing, a HeadlessPlatform on the default data folder answers:
//   platform/headless/  HeadlessPlatform: a given folder, clocks and seed set by tests, a string clipboard
//   backends/desktop/   DesktopPlatform: XDG data folder, system clock, LANG locale, GLFW clipboard, no vibrator
//   backends/web/       WebPlatform: the same files on IndexedDB, synced after each write; the
//                       browser's language, vibrator and clipboard
// File access goes through a FileSystem (FileSystem.h) so tests can record and fail its steps. All calls
// come from the main thread.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "engine/platform/FileSystem.h"

namespace gf {

// The device's vibrator. Android phones have one; the desktop has none (Platform::Vibrator() is null),
// so vibration ends as NO_VIBRATION there. Tests install a recording stand-in.
class VibratorPlatform {
 public:
  virtual ~VibratorPlatform() = default;
  virtual bool IsAndroid() const = 0;
  virtual int ApiLevel() const = 0;
  virtual bool HasVibrator() const = 0;
  virtual bool HasAmplitudeControl() const = 0;
  // One-shot of `ms` milliseconds at the default amplitude.
  virtual void Vibrate(int64_t ms) = 0;
  // Timings in ms (off, on, off, on, ...); repeat -1 for none.
  virtual void VibrateWaveform(const std::vector<int64_t>& timings, int repeat) = 0;
  virtual void Cancel() = 0;
};

class Platform {
 public:
  // Save files are a few hundred bytes; anything past this is not ours and is refused unread.
  static constexpr size_t k_maxReadBytes = size_t{1} << 20;
  // The analytics queue in the data folder: one JSON object a line, delivered by a later sender.
  static constexpr const char* k_analyticsQueueName = "/AnalyticsQueue.jsonl";

  explicit Platform(FileSystem& files) : m_files(&files) {}
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The installed platform (a HeadlessPlatform on the default data folder until one is installed).
  static Platform& Current();
  // Installs `platform` (not owned; it must outlive its use; nullptr restores the default one).
  static void Install(Platform* platform);

  // --- The data folder and its files ---------------------------------------------------------------
  // The per-application data folder, without a trailing separator; created (mode 0700, parents as
  // needed) when missing, and an existing platform folder loses group and other access. A failure
  // to create it is logged; the file calls then report their own errors. Empty (logged) when the
  // platform has no folder to offer (no home) and none was set.
  std::string DataFolder();
  // Uses `folder` instead of the platform's own folder; an empty string restores the platform's own.
  void SetDataFolder(const std::string& folder);
  // The whole regular file at `path`, at most `maxBytes` long (opened without blocking and without
  // following a final symlink; a FIFO, device or folder is refused unread).
  FileRead ReadFile(const std::string& path, size_t maxBytes = k_maxReadBytes);
  // Replaces `path` with `bytes`: a fresh temp file beside it (0600, never an existing name), write,
  // flush to disk, close, rename over `path`, flush the folder. On failure `path` is as it was and
  // no temp file is left.
  virtual FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
  // Renames `from` to `to` when nothing exists at `to` (never replaces a file); flushes the folder.
  // What was kept aside is the owner's alone afterwards (0600, a folder 0700).
  virtual FileResult MoveAside(const std::string& from, const std::string& to);
  // Whether anything (also a dangling symlink) exists at `path`; false when that cannot be told.
  bool Exists(const std::string& path);
  // Takes an exclusive lock on the data folder, held until the platform is destroyed (or the process
  // ends), and then removes the temp files that a killed game's atomic writes of `ownFiles` (names
  // in the folder) and of the analytics queue never finished; no other file. Fails, naming the
  // reason, when there is no data folder, when it cannot be opened or locked, and (with `busy` set)
  // when another process holds it. Taking it twice is a no-op.
  FileResult LockDataFolder(const std::vector<std::string>& ownFiles = {});
  // The file layer underneath (tests swap it to record or fail single steps).
  FileSystem& Files() { return *m_files; }
  void SetFiles(FileSystem& files) { m_files = &files; }

  // --- Device services ------------------------------------------------------------------------------
  // The vibrator, or null when the device has none.
  virtual VibratorPlatform* Vibrator() = 0;
  // The current UTC time (also installed as core Clock's source while this platform is installed).
  virtual UtcTime UtcNow() const = 0;
  // The current local calendar time (the process's time zone).
  CivilTime LocalNow() const { return Clock::ToLocal(UtcNow()); }
  // A fresh 32-bit seed for the shared random stream (the hash of a new random identifier).
  virtual int32_t GuidHashSeed() = 0;
  // The device locale as language "_" country ("en_US"); empty when the system gives none.
  virtual std::string Locale() const = 0;
  // The system clipboard's text (empty when none), and replacing it.
  virtual std::string ClipboardText() const = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // Hands `link` on for the player to pass along: the system's share sheet where there is one
  // (the browser's), the clipboard elsewhere. True when it went to the clipboard (the game then
  // says so; a share sheet speaks for itself).
  virtual bool ShareLink(const std::string& link) {
    SetClipboardText(link);
    return true;
  }
  // The address the game was opened at, fragment included: the browser's page; "" where the game
  // is no page (desktop, tests).
  virtual std::string PageAddress() const { return {}; }
  // An on-screen keyboard for a text field being edited, starting from `text` (at most `limit`
  // code points, 0: any); its edits come back through Input::OnEditedText. Nothing where a real
  // keyboard types into the game (desktop, tests).
  virtual void ShowTextKeyboard(const std::string& text, int limit) {
    (void)text;
    (void)limit;
  }
  virtual void HideTextKeyboard() {}
  // Queues one analytics event carrying `eventToken` (appended to the queue file in the data folder
  // with the UTC time, AnalyticsQueue.h); false, logged, when it could not be queued (the queue is
  // then as it was). Delivery is not done here.
  virtual bool TrackAnalyticsEvent(const std::string& eventToken);

 protected:
  // The folder used when no override is set (desktop: $XDG_DATA_HOME/gridfire or ~/.local/share/gridfire).
  virtual std::string DefaultDataFolder() const = 0;

 private:
  FileSystem* m_files;
  std::string m_folderOverride;
  std::string m_restrictedFolder;  // the platform folder whose modes were already tightened
  int m_lockHandle = -1;
};

// The locale part of a LANG value: "en_US.UTF-8" and "en_US@euro" give "en_US"; null, empty, "C" and
// "POSIX" give "".
std::string LocaleFromLang(const char* lang);

}  // namespace gf
