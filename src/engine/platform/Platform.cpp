/*
 * Keeps the process's current platform and does the shared data-folder work on top of a
 * FileSystem. DataFolder() settles the path, and LockDataFolder() and TrackAnalyticsEvent() go
 * through it before they touch a file. Concrete platforms supply the default folder and the time.
 * The lock handle is taken once, stays with the object and is given back in the destructor through
 * m_files, so that file layer must still be alive then.
 */
#include "engine/platform/Platform.h"

#include <string_view>

#include "core/Log.h"
#include "engine/platform/AnalyticsQueue.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace gf {
namespace {

Platform* s_installed = nullptr;

// Lets core's Clock read the installed platform's time.
class PlatformClock final : public IClockSource {
 public:
  UtcTime UtcNow() const override { return Platform::Current().UtcNow(); }
};
const PlatformClock s_platformClock;

Platform& DefaultPlatform() {
  static HeadlessPlatform s_default;
  return s_default;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Platform::~Platform() {
  if (m_lockHandle >= 0) m_files->Unlock(m_lockHandle);
  // A platform that was already replaced leaves its successor installed.
  if (s_installed == this) Install(nullptr);
}

Platform& Platform::Current() { return s_installed ? *s_installed : DefaultPlatform(); }

void Platform::Install(Platform* platform) {
  s_installed = platform;
  Clock::SetSource(platform ? &s_platformClock : nullptr);
}

std::string Platform::DataFolder() {
  // "/data//" becomes "/data", while "/" alone stays.
  std::string folder = m_folderOverride.empty() ? DefaultDataFolder() : m_folderOverride;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    LogError("[DataFolder] No data folder: neither XDG_DATA_HOME nor HOME names one? Use --data-dir DIR.");
    return folder;
  }
  if (!m_files->Exists(folder)) {
    if (const FileResult made = m_files->CreateFolder(folder); !made)
      LogError("[DataFolder] Couldn't create the data folder ", folder, ": ", made.error, "?");
  } else if (m_folderOverride.empty() && folder != m_restrictedFolder) {
    // Our own folder, made looser by hand or by an older version: the profile is nobody else's.
    // A folder given on the command line may be shared and is left as it is.
    m_restrictedFolder = folder;
    // The folder was remembered before this attempt, so a failure is logged once and not again on
    // the next call.
    if (const FileResult tightened = m_files->Restrict(folder); !tightened)
      LogWarning("[DataFolder] ", tightened.error, "?");
  }
  return folder;
}

void Platform::SetDataFolder(const std::string& folder) { m_folderOverride = folder; }

FileRead Platform::ReadFile(const std::string& path, size_t maxBytes) { return m_files->ReadWhole(path, maxBytes); }

FileResult Platform::WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  return gf::WriteFileAtomically(*m_files, path, bytes);
}

FileResult Platform::MoveAside(const std::string& from, const std::string& to) {
  FileResult moved = m_files->RenameNoReplace(from, to);
  if (!moved) return moved;
  // The rename already stands, so a failed tightening is only logged and the move still counts as
  // done.
  if (const FileResult tightened = m_files->Restrict(to); !tightened) LogWarning("[Platform] ", tightened.error, "?");
  m_files->SyncFolder(FolderOf(to));
  return moved;
}

bool Platform::Exists(const std::string& path) { return m_files->Exists(path); }

FileResult Platform::LockDataFolder(const std::vector<std::string>& ownFiles) {
  if (m_lockHandle >= 0) return {};
  // Checked before DataFolder(), which would log and return an empty path instead of giving the
  // caller a reason.
  if (m_folderOverride.empty() && DefaultDataFolder().empty())
    return FileResult::Failed("no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path");
  const std::string folder = DataFolder();
  const FileResult locked = m_files->LockFolder(folder, m_lockHandle);
  if (!locked) return locked;
  // Nobody else writes here now: our temp files still present are from a game killed mid-save.
  std::vector<std::string> names = ownFiles;
  // Skips the leading slash, since these are names and not paths: "/AnalyticsQueue.jsonl" becomes
  // "AnalyticsQueue.jsonl".
  names.emplace_back(k_analyticsQueueName + 1);
  if (const int removed = RemoveLeftoverTemporaries(*m_files, folder, names))
    LogInfo("[Platform] removed ", removed, " temp file(s) a stopped save left in ", folder);
  return locked;
}

bool Platform::TrackAnalyticsEvent(const std::string& eventToken) {
  const std::string line = AnalyticsQueue::EventLine(eventToken, Clock::FormatUtc(UtcNow()));
  const std::string folder = DataFolder();
  // With an empty folder the joined path would be "/AnalyticsQueue.jsonl", at the root of the file
  // system.
  const FileResult queued = folder.empty() ? FileResult::Failed("there is no data folder")
                                           : AnalyticsQueue::Append(*m_files, folder + k_analyticsQueueName, line);
  if (!queued) LogError("[Analytics] Couldn't queue the event ", eventToken, ": ", queued.error, "?");
  return queued.ok;
}

std::string LocaleFromLang(const char* lang) {
  if (!lang) return {};
  std::string_view value = lang;
  // Cut before comparing, so "C.UTF-8" becomes "C" and gives ""; without either mark find_first_of
  // returns npos and the whole value stays.
  value = value.substr(0, value.find_first_of(".@"));
  if (value.empty() || value == "C" || value == "POSIX") return {};
  return std::string(value);
}

}  // namespace gf
