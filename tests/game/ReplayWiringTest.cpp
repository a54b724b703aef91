// A replay named on the command line: a shared link or a replay file's path.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/ReplayWiring.h"
#include "replay/ReplayLink.h"
#include "replay/ReplayTestUtil.h"
#include "sim/SimulationVersion.h"

namespace gf {
namespace {

// One encoded record is read back through each way of naming it and compared whole, then four
// unreadable names must each give no record and an error containing the expected words.
TEST(ReplayWiring, ReadsAReplayFromALinkOrAFile) {
  MatchRecord record = test::RecordHeadless(5, 1, 4, 0, 400);
  // Stamped with the current version so that a version mismatch can't be why a read fails.
  record.simulationVersion = k_SIMULATION_VERSION;
  const std::vector<uint8_t> file = MatchRecordFile::Encode(record);
  // The process id keeps test processes running at once out of each other's folder, which is
  // removed at the end.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gridfire_wiring_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Replay-1-5.gfr").string();
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // first read.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  for (const std::string& named : {path, ReplayLink::Link("http://localhost:8080/", file), ReplayLink::Fragment(file)}) {
    const MatchRecordFile::Decoded read = ReadReplay(named);
    ASSERT_TRUE(read.record) << named.substr(0, 60) << ": " << read.error;
    EXPECT_EQ(*read.record, record);
  }
  struct Case {
    std::string named;
    const char* says;
  };
  // `dir.c_str()` stays valid because `dir` outlives the loop.
  for (const Case& c : {Case{(dir / "missing.gfr").string(), "missing.gfr"}, Case{dir.string(), dir.c_str()},
                        Case{"http://localhost:8080/#gfr1.AAA", "damaged"}, Case{"#gfr9.AAAA", "newer game"}}) {
    const MatchRecordFile::Decoded read = ReadReplay(c.named);
    EXPECT_FALSE(read.record) << c.named;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << c.named << ": " << read.error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gf
