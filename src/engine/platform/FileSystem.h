#pragma once
// The primitive file operations the platform's whole-file read, atomic write, move-aside and folder
// lock are built from. PosixFileSystem is the real one (desktop, headless and the browser's POSIX
// layer); tests wrap it to record the order of the steps or to fail one of them.
//
// Handles are the system's file descriptors (or whatever a stand-in hands out); -1 is none.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gf {

// Success, or the reason in words (with the system's reason for I/O errors).
struct FileResult {
  bool ok = true;
  std::string error;
  bool busy = false;  // LockFolder: another process holds the lock
  explicit operator bool() const { return ok; }
  static FileResult Failed(std::string why) { return {false, std::move(why)}; }
};

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

// The outcome of reading a whole file (or its end): the bytes when Ok, else the reason.
struct FileRead {
  ReadStatus status = ReadStatus::Failed;
  std::vector<uint8_t> bytes;
  std::string error;
  size_t skipped = 0;  // ReadEnd: bytes before the part read (0: the whole file was read)
  bool Ok() const { return status == ReadStatus::Ok; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates a new file named `prefix` + a random suffix in `folder`: exclusive (never an existing name,
  // never through a symlink), write-only, mode 0600. Its path goes to `path`, its handle to `handle`.
  virtual FileResult CreateUnique(const std::string& folder, const std::string& prefix, int& handle,
                                  std::string& path) = 0;
  // Writes all of `bytes` at the handle's position.
  virtual FileResult Write(int handle, std::span<const uint8_t> bytes) = 0;
  // Flushes the handle's data to the disk.
  virtual FileResult Flush(int handle) = 0;
  virtual FileResult Close(int handle) = 0;
  // Renames `from` over `to` (atomic on one file system).
  virtual FileResult Rename(const std::string& from, const std::string& to) = 0;
  // Links `from` as `to`, failing when `to` exists, then removes `from`: a rename that never replaces.
  virtual FileResult RenameNoReplace(const std::string& from, const std::string& to) = 0;
  virtual FileResult Remove(const std::string& path) = 0;
  // Flushes the folder's entries (a finished rename) to the disk.
  virtual FileResult SyncFolder(const std::string& folder) = 0;
  // Every file the game reads or appends to is opened the same way: without blocking (a FIFO or a
  // device at the name cannot hang the game), without following a final symlink, and only when it
  // is a regular file (anything else is NotRegular).
  //
  // Reads the regular file at `path` whole, refusing anything over `maxBytes` (TooLarge, unread).
  virtual FileRead ReadWhole(const std::string& path, size_t maxBytes) = 0;
  // Reads the last `maxBytes` of the regular file at `path` (all of it when shorter); `skipped`
  // tells how many bytes came before them.
  virtual FileRead ReadEnd(const std::string& path, size_t maxBytes) = 0;
  // Appends `bytes` to `path` (created 0600 when missing) and flushes it, refusing when the file
  // would grow past `maxBytes`. A failed write is cut off again, so the file is as it was.
  virtual FileResult Append(const std::string& path, std::span<const uint8_t> bytes, size_t maxBytes) = 0;
  // Takes group and other access away from the regular file or folder at `path` (0600 / 0700);
  // a symlink is left alone.
  virtual FileResult Restrict(const std::string& path) = 0;
  // Whether anything, also a dangling symlink, exists at `path`.
  virtual bool Exists(const std::string& path) = 0;
  // Creates `folder` and its missing parents with mode 0700 (an existing folder is left as it is).
  virtual FileResult CreateFolder(const std::string& folder) = 0;
  // Takes an exclusive, non-waiting lock on `folder`; `handle` holds it until Unlock.
  virtual FileResult LockFolder(const std::string& folder, int& handle) = 0;
  virtual void Unlock(int handle) = 0;
  // The names of the regular files in `folder` (not following symlinks); empty when unreadable.
  virtual std::vector<std::string> ListFiles(const std::string& folder) = 0;
};

class PosixFileSystem final : public FileSystem {
 public:
  // The one instance (it has no state).
  static PosixFileSystem& Instance();

  FileResult CreateUnique(const std::string& folder, const std::string& prefix, int& handle,
                          std::string& path) override;
  FileResult Write(int handle, std::span<const uint8_t> bytes) override;
  FileResult Flush(int handle) override;
  FileResult Close(int handle) override;
  FileResult Rename(const std::string& from, const std::string& to) override;
  FileResult RenameNoReplace(const std::string& from, const std::string& to) override;
  FileResult Remove(const std::string& path) override;
  FileResult SyncFolder(const std::string& folder) override;
  FileRead ReadWhole(const std::string& path, size_t maxBytes) override;
  FileRead ReadEnd(const std::string& path, size_t maxBytes) override;
  FileResult Append(const std::string& path, std::span<const uint8_t> bytes, size_t maxBytes) override;
  FileResult Restrict(const std::string& path) override;
  bool Exists(const std::string& path) override;
  FileResult CreateFolder(const std::string& folder) override;
  FileResult LockFolder(const std::string& folder, int& handle) override;
  void Unlock(int handle) override;
  std::vector<std::string> ListFiles(const std::string& folder) override;
};

// While alive, PosixFileSystem::CreateUnique tries only `suffix` after the prefix, every try: a test
// can put something at the temp name before the write and see that it is never opened. Main thread.
class ScopedTemporarySuffix {
 public:
  explicit ScopedTemporarySuffix(std::string suffix);
  ~ScopedTemporarySuffix();
  ScopedTemporarySuffix(const ScopedTemporarySuffix&) = delete;
  ScopedTemporarySuffix& operator=(const ScopedTemporarySuffix&) = delete;

 private:
  std::string m_suffix;
  const std::string* m_previous;
};

// The atomic whole-file write over `files`: CreateUnique beside `path`, Write, Flush, Close, Rename,
// SyncFolder. On failure the temp file is removed and `path` is untouched.
FileResult WriteFileAtomically(FileSystem& files, const std::string& path, std::span<const uint8_t> bytes);
// Whether `name` is one a WriteFileAtomically of `fileName` gives its temp file: "." + fileName +
// ".tmp-" + 8 lowercase letters or digits.
bool IsTemporaryNameOf(const std::string& name, const std::string& fileName);
// Removes the temp files that atomic writes of `fileNames` in `folder` left behind when the process
// was killed mid-write; nothing else, whatever its name. Only safe while no writer can be at work
// there (the data folder's lock is held). Returns how many went.
int RemoveLeftoverTemporaries(FileSystem& files, const std::string& folder, const std::vector<std::string>& fileNames);

// The XDG data folder of the game: $XDG_DATA_HOME/gridfire (absolute values only), else
// $HOME/.local/share/gridfire (absolute values only), else "" (no proper home: the caller must be
// given a folder).
std::string XdgDataFolder();

}  // namespace gf
