// The files the game ships (font, sounds) as a damaged or hostile install leaves them: whatever
// stands at a resource's name, loading neither hangs nor follows it, and the game goes on with
// its default (the system font, a silent sound) after saying why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/io/ResourceFiles.h"
#include "engine/render/Font.h"

namespace gf {
namespace {

class ShippedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_root / "Audio/SoundEffects");
    std::filesystem::create_directories(m_root / "Fonts");
    ResourceFiles::ClearRoots();
    ResourceFiles::AddRoot(m_root.string());
  }
  void TearDown() override {
    ResourceFiles::ClearRoots();
    std::filesystem::remove_all(m_root);
  }
  // Plants `kind` at `path` under the root.
  void Plant(const std::string& kind, const std::string& path) {
    const std::string full = (m_root / path).string();
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(full.c_str(), 0600), 0);
    } else if (kind == "symlink") {
      std::ofstream((m_root / "real").string()) << "RIFF";
      ASSERT_EQ(::symlink((m_root / "real").c_str(), full.c_str()), 0);
    } else if (kind == "device") {
      ASSERT_EQ(::symlink("/dev/zero", full.c_str()), 0);
    } else if (kind == "huge") {
      std::ofstream(full).close();
      std::filesystem::resize_file(full, ResourceFiles::k_maxBytes + 1);  // sparse: no disk used
    } else if (kind == "folder") {
      std::filesystem::create_directory(full);
    }
  }

  std::filesystem::path m_root =
      std::filesystem::temp_directory_path() / ("gridfire_shipped_" + std::to_string(::getpid()));
};

struct Planted {
  const char* kind;
  const char* reason;  // in the logged warning
};
const Planted k_PLANTED[] = {
    {"fifo", "is not a regular file"},     {"symlink", "is a symbolic link"},
    {"device", "is a symbolic link"},      {"huge", "is too large"},
};

TEST_F(ShippedFilesTest, ASoundThatIsNoRegularFileIsSilentAndSaysWhy) {
  for (const Planted& p : k_PLANTED) {
    SCOPED_TRACE(p.kind);
    const std::string name = std::string("Audio/SoundEffects/planted_") + p.kind;
    Plant(p.kind, name + ".wav");
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load(name));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, p.reason));
  }
}

TEST_F(ShippedFilesTest, AFontThatIsNoRegularFileFallsBackToTheSystemFace) {
  const bool systemFace = std::filesystem::is_regular_file("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
  for (const Planted& p : k_PLANTED) {
    SCOPED_TRACE(p.kind);
    const std::string name = std::string("Fonts/Planted_") + p.kind;
    Plant(p.kind, name + ".ttf");
    LogCapture log;
    const std::shared_ptr<Font> font = Font::Load(name);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, p.reason));
    EXPECT_EQ(static_cast<bool>(font), systemFace);
  }
}

}  // namespace
}  // namespace gf
