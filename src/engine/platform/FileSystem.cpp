/*
 * Carries out the primitive file steps with POSIX calls and builds an atomic whole-file replace on
 * top of them. Reads and appends get their descriptor from OpenRegular, and both kinds of read
 * share ReadToEnd, which holds the byte limit even for a growing file. WriteFileAtomically uses
 * only the FileSystem interface, and RemoveLeftoverTemporaries later recognises its temp files by
 * name. Failures are returned as values with errno turned into text, so errno must be read before
 * another call can change it. The random engine and s_fixedSuffix are shared state without a lock.
 */
#include "engine/platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gf {
namespace {

// WriteFileAtomically and IsTemporaryNameOf must agree on these two values. After a change to
// either, temp files left by an earlier build are no longer recognised.
constexpr const char* k_TEMPORARY_MARK = ".tmp-";  // between a file's name and a temp file's random suffix
constexpr size_t k_SUFFIX_LENGTH = 8;              // letters of a temp file's random suffix

std::string Reason() { return std::strerror(errno); }

FileResult Failure(const std::string& what, const std::string& path) {
  return FileResult::Failed(what + " " + path + ": " + Reason());
}

// "save.json" gives ".", "/save.json" gives "/" and "/data/save.json" gives "/data". The temp file
// goes into this folder because a rename cannot cross file systems.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomSuffix() {
  static std::mt19937_64 s_engine{std::random_device{}()};
  static constexpr char k_letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  // sizeof counts the terminating zero, so one is subtracted to stay within the 36 characters.
  // IsTemporaryNameOf accepts this same set.
  for (size_t i = 0; i < k_SUFFIX_LENGTH; ++i) suffix += k_letters[s_engine() % (sizeof k_letters - 1)];
  return suffix;
}

// Opens `path` for `access` the one safe way every file of the game is opened: without blocking (a
// FIFO or device planted at the name cannot hang the open), without following a final symlink,
// and only when it is a regular file. -1 with the status and reason otherwise. `access` may add
// O_CREAT (mode 0600) and O_APPEND.
int OpenRegular(const std::string& path, int access, ReadStatus& status, std::string& error) {
  // O_NOCTTY keeps a terminal at this name from becoming the controlling one, and O_CLOEXEC keeps
  // the descriptor out of programs started by exec. The mode matters only when `access` has
  // O_CREAT.
  const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Copied at once, since building the messages below may change errno.
    const int reason = errno;
    if (reason == ENOENT) {
      status = ReadStatus::Missing;
      error = "cannot open " + path + ": " + std::strerror(reason);
    } else if (reason == ELOOP) {
      status = ReadStatus::NotRegular;
      error = path + " is a symbolic link (not followed)";
    } else if (reason == ENXIO || reason == EISDIR) {  // a FIFO without a reader, a folder
      status = ReadStatus::NotRegular;
      error = path + " is not a regular file";
    } else {
      status = ReadStatus::Failed;
      error = "cannot open " + path + ": " + std::strerror(reason);
    }
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    status = ReadStatus::Failed;
    error = "cannot inspect " + path + ": " + Reason();
    ::close(fd);
    return -1;
  }
  // A folder or a FIFO opened for reading gets past the open without an error and is caught here.
  // Testing the descriptor, not the path, means the file checked is the one used even if the name
  // is replaced meanwhile.
  if (!S_ISREG(info.st_mode)) {
    status = ReadStatus::NotRegular;
    error = path + " is not a regular file";
    ::close(fd);
    return -1;
  }
  // Back to blocking for the reads and writes of a regular file, which never wait long.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  status = ReadStatus::Ok;
  return fd;
}

// Reads from `fd`'s position to its end into `read`, refusing more than `maxBytes` (the file may
// grow while it is read).
void ReadToEnd(int fd, const std::string& path, size_t sizeHint, size_t maxBytes, FileRead& read) {
  // The extra byte leaves room for the final read that returns 0, so a file of the expected size
  // needs no regrowth.
  read.bytes.resize(std::min(sizeHint, maxBytes) + 1);
  size_t total = 0;
  read.status = ReadStatus::Ok;
  while (true) {
    // A full buffer above maxBytes already proves the file too large. Otherwise it roughly
    // doubles, capped at maxBytes + 1: with a hint of 100 and a limit of 250 the sizes are 101,
    // 203 and 251.
    if (total == read.bytes.size()) {
      if (total > maxBytes) break;
      read.bytes.resize(std::min(maxBytes + 1, total * 2 + 1));
    }
    const ssize_t got = ::read(fd, read.bytes.data() + total, read.bytes.size() - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      read.status = ReadStatus::Failed;
      read.error = "cannot read " + path + ": " + Reason();
      break;
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  // Exactly maxBytes bytes are accepted; the one byte beyond tells an overlong file from a full
  // one.
  if (read.Ok() && total > maxBytes) {
    read.status = ReadStatus::TooLarge;
    read.error = path + " is too large (more than " + std::to_string(maxBytes) + " bytes)";
  }
  // Trims the spare room on success and drops partial data on failure.
  read.bytes.resize(read.Ok() ? total : 0);
}

const std::string* s_fixedSuffix = nullptr;  // set by a test's ScopedTemporarySuffix

}  // namespace

// Publishes the address of the member, because the parameter dies with the constructor. Nested
// scopes restore the pointer they found, so they must end in reverse order.
ScopedTemporarySuffix::ScopedTemporarySuffix(std::string suffix) : m_suffix(std::move(suffix)), m_previous(s_fixedSuffix) {
  s_fixedSuffix = &m_suffix;
}

ScopedTemporarySuffix::~ScopedTemporarySuffix() { s_fixedSuffix = m_previous; }

PosixFileSystem& PosixFileSystem::Instance() {
  // Not a scene object: storage reaches the files before any scene and without one.
  static PosixFileSystem s_files;
  return s_files;
}

FileResult PosixFileSystem::CreateUnique(const std::string& folder, const std::string& prefix, int& handle,
                                         std::string& path) {
  // A fresh name each try: a file (or a planted symlink) at a guessed name is never opened.
  constexpr int k_tries = 16;
  // Only a taken name leads to another try; other errors, such as a missing folder, fail at once.
  // With a fixed suffix all 16 tries use the same name.
  for (int attempt = 0; attempt < k_tries; ++attempt) {
    path = folder + "/" + prefix + (s_fixedSuffix ? *s_fixedSuffix : RandomSuffix());
    handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (handle >= 0) return {};
    if (errno != EEXIST) return Failure("cannot create", path);
  }
  return FileResult::Failed("cannot create a temporary file in " + folder + ": every name tried exists");
}

FileResult PosixFileSystem::Write(int handle, std::span<const uint8_t> bytes) {
  const uint8_t* data = bytes.data();
  size_t size = bytes.size();
  // write may take fewer bytes than offered: if 6 of 10 are taken, the next round offers the
  // remaining 4. An interrupted call is repeated unchanged, and empty input succeeds without a
  // call.
  while (size > 0) {
    const ssize_t written = ::write(handle, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return FileResult::Failed(std::string("cannot write: ") + Reason());
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return {};
}

FileResult PosixFileSystem::Flush(int handle) {
  if (::fsync(handle) != 0) return FileResult::Failed(std::string("cannot flush: ") + Reason());
  return {};
}

FileResult PosixFileSystem::Close(int handle) {
  // close can report a write error that earlier calls did not. Callers do not retry it, as the
  // descriptor may already be released and its number reused.
  if (::close(handle) != 0) return FileResult::Failed(std::string("cannot close: ") + Reason());
  return {};
}

FileResult PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return Failure("cannot replace", to);
  return {};
}

FileResult PosixFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
  // link tests for the target and creates it in one step. If the process stops before the unlink,
  // the file has two names rather than none.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return {};
  }
  if (errno == EEXIST) return Failure("cannot move " + from + " to", to);
  // No hard links here (a folder, or a file system without them): a rename, after making sure it
  // replaces nothing.
  if (Exists(to)) return FileResult::Failed("cannot move " + from + " to " + to + ": it exists");
  if (std::rename(from.c_str(), to.c_str()) != 0) return Failure("cannot move " + from + " to", to);
  return {};
}

FileResult PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return Failure("cannot remove", path);
  return {};
}

FileResult PosixFileSystem::SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure("cannot open the folder", folder);
  const bool synced = ::fsync(fd) == 0;
  // The reason is taken before close, which may change errno.
  const std::string reason = synced ? std::string() : Reason();
  ::close(fd);
  if (!synced) return FileResult::Failed("cannot flush the folder " + folder + ": " + reason);
  return {};
}

FileRead PosixFileSystem::ReadWhole(const std::string& path, size_t maxBytes) {
  FileRead read;
  const int fd = OpenRegular(path, O_RDONLY, read.status, read.error);
  if (fd < 0) return read;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    read.status = ReadStatus::Failed;
    read.error = "cannot inspect " + path + ": " + Reason();
  } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    read.status = ReadStatus::TooLarge;
    read.error = path + " is too large (" + std::to_string(info.st_size) + " bytes, at most " +
                 std::to_string(maxBytes) + ")";
  } else {
    ReadToEnd(fd, path, static_cast<size_t>(info.st_size), maxBytes, read);
  }
  ::close(fd);
  return read;
}

FileRead PosixFileSystem::ReadEnd(const std::string& path, size_t maxBytes) {
  FileRead read;
  const int fd = OpenRegular(path, O_RDONLY, read.status, read.error);
  if (fd < 0) return read;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    read.status = ReadStatus::Failed;
    read.error = "cannot inspect " + path + ": " + Reason();
  } else {
    const auto size = static_cast<uint64_t>(info.st_size);
    // For 1000 bytes and a limit of 300, skipped is 700 and reading starts at offset 700. The part
    // read may begin in the middle of a line.
    read.skipped = size > maxBytes ? static_cast<size_t>(size - maxBytes) : 0;
    if (::lseek(fd, static_cast<off_t>(read.skipped), SEEK_SET) < 0) {
      read.status = ReadStatus::Failed;
      read.error = "cannot seek in " + path + ": " + Reason();
    } else {
      // The limit holds here too, so a file that grows past it after the fstat comes back
      // TooLarge.
      ReadToEnd(fd, path, static_cast<size_t>(size - read.skipped), maxBytes, read);
    }
  }
  ::close(fd);
  return read;
}

FileResult PosixFileSystem::Append(const std::string& path, std::span<const uint8_t> bytes, size_t maxBytes) {
  ReadStatus status = ReadStatus::Failed;
  std::string error;
  const int fd = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, status, error);
  if (fd < 0) return FileResult::Failed(error);
  struct stat info {};
  FileResult result;
  if (::fstat(fd, &info) != 0) {
    result = Failure("cannot inspect", path);
  } else if (static_cast<uint64_t>(info.st_size) + bytes.size() > maxBytes) {
    result = FileResult::Failed(path + " would grow past " + std::to_string(maxBytes) + " bytes");
  } else {
    result = Write(fd, bytes);
    // A failed flush is undone like a failed write, by cutting back to the size measured above.
    // This relies on no other writer appending in between.
    if (result) result = Flush(fd);
    // A short write (a full disk) must not leave a fragment for the next append to join.
    if (!result && ::ftruncate(fd, info.st_size) == 0) ::fsync(fd);
  }
  const FileResult closed = Close(fd);
  // A close error counts only when the earlier steps succeeded, so the first failure is the one
  // reported.
  if (result && !closed) result = closed;
  return result;
}

FileResult PosixFileSystem::Restrict(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ELOOP ? FileResult{} : Failure("cannot open", path);
  struct stat info {};
  FileResult result;
  if (::fstat(fd, &info) != 0) {
    result = Failure("cannot inspect", path);
  } else if ((S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) && (info.st_mode & 077) != 0) {
    const mode_t mode = S_ISDIR(info.st_mode) ? 0700 : 0600;
    if (::fchmod(fd, mode) != 0) result = Failure("cannot restrict the access to", path);
  }
  ::close(fd);
  return result;
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info {};
  // Any lstat error, also a denied parent folder, reads as "does not exist".
  return ::lstat(path.c_str(), &info) == 0;
}

FileResult PosixFileSystem::CreateFolder(const std::string& folder) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    // A part ends at a slash or at the end of the string: "/a/b" tries "/a", then "/a/b". Starting
    // at 1 skips the leading slash, which would give an empty name.
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) == 0) continue;
    const int reason = errno;
    struct stat info {};
    // mkdir can fail on an existing folder with an error other than EEXIST, for example on a
    // read-only file system, so the folder itself is checked. stat follows symlinks, so a link to
    // a folder is accepted.
    if (::stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (reason == EEXIST) return FileResult::Failed("cannot create " + folder + ": " + part + " is not a folder");
    return FileResult::Failed("cannot create " + part + ": " + std::strerror(reason));
  }
  return {};
}

FileResult PosixFileSystem::LockFolder(const std::string& folder, int& handle) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure("cannot open the folder", folder);
  // The lock belongs to the open descriptor, so the system drops it when the process ends, even if
  // killed, and no stale lock remains.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    FileResult failed = held ? FileResult::Failed("another process is using the data folder " + folder)
                             : Failure("cannot lock the folder", folder);
    failed.busy = held;
    ::close(fd);
    return failed;
  }
  handle = fd;
  return {};
}

void PosixFileSystem::Unlock(int handle) { ::close(handle); }

std::vector<std::string> PosixFileSystem::ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    // An entry that vanishes between readdir and lstat is skipped.
    if (::lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

FileResult WriteFileAtomically(FileSystem& files, const std::string& path, std::span<const uint8_t> bytes) {
  const std::string folder = FolderOf(path);
  int handle = -1;
  std::string temporary;
  std::string prefix = ".";
  prefix += BaseName(path);
  prefix += k_TEMPORARY_MARK;
  FileResult result = files.CreateUnique(folder, prefix, handle, temporary);
  if (!result) return result;
  result = files.Write(handle, bytes);
  if (result) result = files.Flush(handle);
  // Runs even after a failed write or flush, to release the handle. The rename follows only if all
  // went well, so `path` never names incomplete contents.
  const FileResult closed = files.Close(handle);
  if (result && !closed) result = closed;
  if (result) result = files.Rename(temporary, path);
  if (!result) {
    // The outcome is ignored so that the caller gets the original error.
    files.Remove(temporary);
    return result;
  }
  // The rename reaches the disk with the folder's entry; the new file is in place either way.
  files.SyncFolder(folder);
  return {};
}

bool IsTemporaryNameOf(const std::string& name, const std::string& fileName) {
  const std::string prefix = "." + fileName + k_TEMPORARY_MARK;
  // For "a.json" the prefix is ".a.json.tmp-", 12 characters, so only names of 20 can match. The
  // length test also keeps the iterator below within the name.
  if (name.size() != prefix.size() + k_SUFFIX_LENGTH || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

int RemoveLeftoverTemporaries(FileSystem& files, const std::string& folder, const std::vector<std::string>& fileNames) {
  int removed = 0;
  for (const std::string& name : files.ListFiles(folder)) {
    const bool ours = std::any_of(fileNames.begin(), fileNames.end(),
                                  [&](const std::string& file) { return IsTemporaryNameOf(name, file); });
    // A file that cannot be removed is not counted and does not stop the rest.
    if (ours && files.Remove(folder + "/" + name)) ++removed;
  }
  return removed;
}

std::string XdgDataFolder() {
  // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An unset, empty or relative value falls through to HOME. The folder is only named here, not
  // created.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gridfire";
  // No home is no folder: the current directory is somebody else's place to write.
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/gridfire";
  return {};
}

}  // namespace gf
