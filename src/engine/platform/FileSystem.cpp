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

constexpr const char* k_TEMPORARY_MARK = ".tmp-";  // between a file's name and a temp file's random suffix

std::string Reason() { return std::strerror(errno); }

FileResult Failure(const std::string& what, const std::string& path) {
  return FileResult::Failed(what + " " + path + ": " + Reason());
}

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
  for (int i = 0; i < 8; ++i) suffix += k_letters[s_engine() % (sizeof k_letters - 1)];
  return suffix;
}

const std::string* s_fixedSuffix = nullptr;  // set by a test's ScopedTemporarySuffix

}  // namespace

ScopedTemporarySuffix::ScopedTemporarySuffix(std::string suffix) : m_suffix(std::move(suffix)), m_previous(s_fixedSuffix) {
  s_fixedSuffix = &m_suffix;
}

ScopedTemporarySuffix::~ScopedTemporarySuffix() { s_fixedSuffix = m_previous; }

PosixFileSystem& PosixFileSystem::Instance() {
  static PosixFileSystem s_instance;
  return s_instance;
}

FileResult PosixFileSystem::CreateUnique(const std::string& folder, const std::string& prefix, int& handle,
                                         std::string& path) {
  // A fresh name each try: a file (or a planted symlink) at a guessed name is never opened.
  constexpr int k_tries = 16;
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
  if (::close(handle) != 0) return FileResult::Failed(std::string("cannot close: ") + Reason());
  return {};
}

FileResult PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return Failure("cannot replace", to);
  return {};
}

FileResult PosixFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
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
  const std::string reason = synced ? std::string() : Reason();
  ::close(fd);
  if (!synced) return FileResult::Failed("cannot flush the folder " + folder + ": " + reason);
  return {};
}

FileRead PosixFileSystem::ReadWhole(const std::string& path, size_t maxBytes) {
  FileRead read;
  // Non-blocking, so a FIFO planted at the path cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    read.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    read.error = "cannot open " + path + ": " + Reason();
    return read;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    read.error = "cannot inspect " + path + ": " + Reason();
  } else if (!S_ISREG(info.st_mode)) {
    read.status = ReadStatus::NotRegular;
    read.error = path + " is not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    read.status = ReadStatus::TooLarge;
    read.error = path + " is too large (" + std::to_string(info.st_size) + " bytes, at most " +
                 std::to_string(maxBytes) + ")";
  } else {
    // Read to the cap plus one, so a file that grows while it is read is still refused.
    read.bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t total = 0;
    read.status = ReadStatus::Ok;
    while (true) {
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
    if (read.Ok() && total > maxBytes) {
      read.status = ReadStatus::TooLarge;
      read.error = path + " is too large (more than " + std::to_string(maxBytes) + " bytes)";
    }
    read.bytes.resize(read.Ok() ? total : 0);
  }
  ::close(fd);
  return read;
}

FileResult PosixFileSystem::Append(const std::string& path, std::span<const uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Failure("cannot open", path);
  FileResult result = Write(fd, bytes);
  if (result) result = Flush(fd);
  const FileResult closed = Close(fd);
  if (result && !closed) result = closed;
  return result;
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

FileResult PosixFileSystem::CreateFolder(const std::string& folder) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) == 0) continue;
    const int reason = errno;
    struct stat info {};
    if (::stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (reason == EEXIST) return FileResult::Failed("cannot create " + folder + ": " + part + " is not a folder");
    return FileResult::Failed("cannot create " + part + ": " + std::strerror(reason));
  }
  return {};
}

FileResult PosixFileSystem::LockFolder(const std::string& folder, int& handle) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure("cannot open the folder", folder);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    const FileResult failed = held ? FileResult::Failed("another process is using the data folder " + folder)
                                   : Failure("cannot lock the folder", folder);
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
    if (::lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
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
  const FileResult closed = files.Close(handle);
  if (result && !closed) result = closed;
  if (result) result = files.Rename(temporary, path);
  if (!result) {
    files.Remove(temporary);
    return result;
  }
  // The rename reaches the disk with the folder's entry; the new file is in place either way.
  files.SyncFolder(folder);
  return {};
}

int RemoveLeftoverTemporaries(FileSystem& files, const std::string& folder) {
  int removed = 0;
  for (const std::string& name : files.ListFiles(folder)) {
    // ".NAME.tmp-XXXXXX", as WriteFileAtomically names them.
    const size_t mark = name.rfind(k_TEMPORARY_MARK);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) continue;
    if (files.Remove(folder + "/" + name)) ++removed;
  }
  return removed;
}

std::string XdgDataFolder() {
  // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gridfire";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/gridfire";
  return ".";
}

}  // namespace gf
