/*
 * Lets tests watch the order of file operations and make a chosen one fail while the rest still
 * reach the real disk. RecordingFileSystem notes a step's name, then either returns an error or
 * forwards the call to the PosixFileSystem instance. ScopedTempPlatform puts a HeadlessPlatform on
 * its own temp folder over a given FileSystem, which may be a recorder, and keeps it installed
 * until the scope ends and the folder is deleted.
 */
#pragma once
// A file layer that does the real thing but records each step and can fail one of them, as a full
// disk or a read-only folder would; and a headless platform on a temp folder installed for a scope.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/headless/HeadlessPlatform.h"

namespace gf::test {

// Reads, listing, locking, Restrict, Exists and CreateFolder pass straight through: they are not
// recorded and cannot be made to fail.
class RecordingFileSystem final : public FileSystem {
 public:
  // Names go in before the failure check, so a step that was made to fail is listed too.
  std::vector<std::string> steps;
  // Compared on every call, so the chosen step keeps failing until this changes. "append" works
  // here as well.
  std::string failStep;  // "create", "write", "flush", "close", "rename", "move", "sync" or "" for none
  std::string failReason = "No space left on device";

  FileResult CreateUnique(const std::string& folder, const std::string& prefix, int& handle,
                          std::string& path) override {
    if (auto f = Step("create")) return *f;
    return m_real.CreateUnique(folder, prefix, handle, path);
  }
  FileResult Write(int handle, std::span<const uint8_t> bytes) override {
    if (auto f = Step("write")) return *f;
    return m_real.Write(handle, bytes);
  }
  FileResult Flush(int handle) override {
    if (auto f = Step("flush")) return *f;
    return m_real.Flush(handle);
  }
  FileResult Close(int handle) override {
    const FileResult closed = m_real.Close(handle);  // the handle is gone even when "failing"
    if (auto f = Step("close")) return *f;
    return closed;
  }
  FileResult Rename(const std::string& from, const std::string& to) override {
    if (auto f = Step("rename")) return *f;
    return m_real.Rename(from, to);
  }
  FileResult RenameNoReplace(const std::string& from, const std::string& to) override {
    if (auto f = Step("move")) return *f;
    return m_real.RenameNoReplace(from, to);
  }
  FileResult Remove(const std::string& path) override {
    // Recorded but not subject to failStep, so cleanup after a forced failure still happens on
    // disk.
    steps.push_back("remove");
    return m_real.Remove(path);
  }
  FileResult SyncFolder(const std::string& folder) override {
    if (auto f = Step("sync")) return *f;
    return m_real.SyncFolder(folder);
  }
  FileRead ReadWhole(const std::string& path, size_t maxBytes) override { return m_real.ReadWhole(path, maxBytes); }
  FileRead ReadEnd(const std::string& path, size_t maxBytes) override { return m_real.ReadEnd(path, maxBytes); }
  FileResult Append(const std::string& path, std::span<const uint8_t> bytes, size_t maxBytes) override {
    if (auto f = Step("append")) return *f;
    return m_real.Append(path, bytes, maxBytes);
  }
  FileResult Restrict(const std::string& path) override { return m_real.Restrict(path); }
  bool Exists(const std::string& path) override { return m_real.Exists(path); }
  FileResult CreateFolder(const std::string& folder) override { return m_real.CreateFolder(folder); }
  FileResult LockFolder(const std::string& folder, int& handle) override { return m_real.LockFolder(folder, handle); }
  void Unlock(int handle) override { m_real.Unlock(handle); }
  std::vector<std::string> ListFiles(const std::string& folder) override { return m_real.ListFiles(folder); }

 private:
  // An empty result means carry on with the real call. With failStep "write" and the default
  // reason, the error reads "cannot write: No space left on device".
  std::optional<FileResult> Step(const char* name) {
    steps.push_back(name);
    if (failStep == name) return FileResult::Failed(std::string("cannot ") + name + ": " + failReason);
    return std::nullopt;
  }
  PosixFileSystem& m_real = PosixFileSystem::Instance();
};

// A fresh temp folder with a HeadlessPlatform on it (over `files`), installed for the scope.
class ScopedTempPlatform {
 public:
  explicit ScopedTempPlatform(FileSystem& files = PosixFileSystem::Instance()) : m_platform(MakeFolder(), files) {
    Platform::Install(&m_platform);
  }
  ~ScopedTempPlatform() {
    // Must come before m_platform is destroyed, or Platform would keep a dangling pointer. It
    // installs null, not the previous platform, so these scopes must not be nested.
    Platform::Install(nullptr);
    std::error_code ignored;
    // The error_code overload reports a failed delete without throwing, since an exception leaving
    // a destructor would end the test process.
    std::filesystem::remove_all(m_folder, ignored);
  }
  ScopedTempPlatform(const ScopedTempPlatform&) = delete;
  ScopedTempPlatform& operator=(const ScopedTempPlatform&) = delete;

  HeadlessPlatform& Get() { return m_platform; }
  std::string Folder() const { return m_folder; }
  // Names in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // Directory order is unspecified, hence the sort below. A missing folder makes the iterator
    // throw.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string MakeFolder() {
    // Process id plus counter keeps parallel processes and successive scopes apart: process 4242
    // gets gridfire_platform_4242_0, then gridfire_platform_4242_1.
    static int s_counter = 0;
    m_folder = (std::filesystem::temp_directory_path() /
                ("gridfire_platform_" + std::to_string(::getpid()) + "_" + std::to_string(s_counter++)))
                   .string();
    std::filesystem::remove_all(m_folder);
    return m_folder;
  }
  // Must stay declared before m_platform: MakeFolder runs while m_platform is initialised and
  // assigns this string, which has to be constructed by then.
  std::string m_folder;
  HeadlessPlatform m_platform;
};

}  // namespace gf::test
