/*
 * Checks how the data folder is chosen from the environment, an explicit setting or the command
 * line. The environment and the chosen path are shared by the whole process, so ScopedEnv puts
 * variables back at the end of each block, and the folder test resets the path when done.
 */
#include "storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace gf {
namespace {

// Sets or clears an environment variable for its lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // Copied into a string, because the pointer from getenv may become invalid once setenv changes
    // the variable.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist, which differs from one set to an empty
    // text, so it is removed again.
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the literals used here do.
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(DataFolderTest, PlatformFolderFollowsXdgElseHomeAndIsCreated) {
  // The process id keeps test programs running at the same time out of each other's folders.
  const auto root = std::filesystem::temp_directory_path() / ("gridfire_folder_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  DataFolder::SetPersistentDataPath("");
  {
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").c_str());
    EXPECT_EQ(DataFolder::PersistentDataPath(), (root / "xdg" / "gridfire").string());
    EXPECT_TRUE(std::filesystem::is_directory(root / "xdg" / "gridfire"));
  }
  {
    // A relative path is passed over and HOME decides, just as when the variable is unset.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", (root / "home").c_str());
    EXPECT_EQ(DataFolder::PersistentDataPath(), (root / "home" / ".local/share/gridfire").string());
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", (root / "home2").c_str());
    EXPECT_EQ(DataFolder::PersistentDataPath(), (root / "home2" / ".local/share/gridfire").string());
  }
  // The trailing slash is dropped from the path handed back.
  DataFolder::SetPersistentDataPath((root / "chosen/").string());
  EXPECT_EQ(DataFolder::PersistentDataPath(), (root / "chosen").string());
  DataFolder::SetPersistentDataPath("");
  std::filesystem::remove_all(root);
}

TEST(DataFolderTest, DataDirArgument) {
  const char* separate[] = {"gridfire", "--seed", "3", "--data-dir", "/tmp/a"};
  EXPECT_EQ(DataFolder::FindDataDirArgument(5, separate), "/tmp/a");
  const char* joined[] = {"gridfire", "--data-dir=/tmp/b"};
  EXPECT_EQ(DataFolder::FindDataDirArgument(2, joined), "/tmp/b");
  // The option comes last with no value after it, which must give nothing rather than read past
  // the array.
  const char* dangling[] = {"gridfire", "--data-dir"};
  EXPECT_EQ(DataFolder::FindDataDirArgument(2, dangling), std::nullopt);
  const char* none[] = {"gridfire"};
  EXPECT_EQ(DataFolder::FindDataDirArgument(1, none), std::nullopt);
}

}  // namespace
}  // namespace gf
