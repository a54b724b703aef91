// gridfire-sim replay, run as a program on files written by the replay writer.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReplayTestUtil.h"
#include "ToolRun.h"
#include "replay/MatchRecordFile.h"
#include "replay/MatchReplayer.h"

namespace gf {
namespace {

using test::RunTool;
using test::Streams;

// Gives each test a scratch directory and removes it with its contents afterwards. The process id
// in the name keeps test processes running side by side apart.
class ReplayCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("gridfire-replay-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  // Returns the full path for use on a command line. The temporary stream closes at the end of its
  // statement, so the file is complete before the tool starts.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (m_dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  std::filesystem::path m_dir;
};

// Splits at newlines and leaves out any text after the last one, so empty output gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST_F(ReplayCommand, PrintsEveryCheckpointAndThePlacings) {
  const MatchRecord record = test::RecordHeadless(77, 2, 6, 3, 100000);
  const ReplayOutcome expected = ReplayMatch(record);
  // The summary expected below has "over":1 written into it, so the match must have run to its
  // end.
  ASSERT_TRUE(expected.over);
  const test::RunResult r = RunTool("gridfire-sim", "replay " + Write("m.gfr", MatchRecordFile::Encode(record)));
  EXPECT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), record.checkpoints.size() + 1) << r.out;
  // Sixteen digits with leading zeros and the terminator fill the 17 bytes. The cast gives %llx
  // the exact type it needs, whatever uint64_t is.
  auto hex = [](uint64_t h) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string(buf);
  };
  std::ostringstream first;
  first << "{\"checkpoint\":300,\"hash\":\"" << hex(record.checkpoints[0].hash) << "\",\"ok\":1}";
  EXPECT_EQ(lines[0], first.str());
  std::ostringstream last;
  last << "{\"steps\":" << expected.steps << ",\"over\":1,\"hash\":\"" << hex(expected.finalHash) << "\",\"placings\":[";
  for (size_t i = 0; i < expected.placings.size(); ++i) {
    const ReplayPlacing& p = expected.placings[i];
    last << (i ? "," : "") << "{\"participant\":" << p.participant << ",\"place\":" << p.place
         << ",\"deathStep\":" << p.deathStep << "}";
  }
  last << "]}";
  EXPECT_EQ(lines.back(), last.str());
}

TEST_F(ReplayCommand, StopsAtTheFirstDivergenceNamingItsStep) {
  MatchRecord record = test::RecordHeadless(78, 0, 4, 0, 1000);
  // With a third checkpoint in the record, two lines of output prove that the replay stopped
  // early.
  ASSERT_GE(record.checkpoints.size(), 3u);
  // One flipped bit of a hash leaves the record well-formed, so it is decoded and played, and the
  // mismatch shows at the second checkpoint, step 2 * 300 = 600.
  record.checkpoints[1].hash ^= 1;
  const std::string path = Write("apart.gfr", MatchRecordFile::Encode(record));
  test::RunResult r = RunTool("gridfire-sim", "replay " + path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Lines(r.out).size(), 2u) << "the first checkpoint, then the one that differs: " << r.out;
  EXPECT_NE(r.out.find("\"ok\":0"), std::string::npos) << r.out;
  // A second run is needed for the message, which goes to standard error, while the first run read
  // the checkpoint lines.
  r = RunTool("gridfire-sim", "replay " + path, Streams::ERR);
  EXPECT_NE(r.out.find("went apart by step 600"), std::string::npos) << r.out;
}

TEST_F(ReplayCommand, RefusesWhatItCannotPlayWithAClearMessage) {
  const MatchRecord record = test::RecordHeadless(79, 1, 4, 0, 700);
  MatchRecord newer = record;
  newer.simulationVersion += 1;
  const std::vector<uint8_t> good = MatchRecordFile::Encode(record);
  std::vector<uint8_t> cut(good.begin(), good.end() - 9);
  std::vector<uint8_t> huge(MatchRecordFile::k_MAX_BYTES * 2, 0x41);
  const std::string fifo = (m_dir / "pipe").string();
  // Nothing opens the pipe for writing, so a blocking open for reading would hang; the tool has to
  // check the file type first.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  // Status 3 stands for a file that can't be played and 2 for an incomplete command line, apart
  // from the 1 of a divergence. The "version 2" in the first text is the recorded version plus
  // one, so it has to follow when the simulation version changes.
  const Case cases[] = {
      {"replay " + Write("newer.gfr", MatchRecordFile::Encode(newer)), 3, "recorded with simulation version 2"},
      {"replay " + Write("cut.gfr", cut), 3, "truncated"},
      {"replay " + Write("huge.gfr", huge), 3, "more than a replay can be"},
      {"replay " + Write("empty.gfr", {}), 3, "not a replay file"},
      {"replay " + fifo, 3, "not a regular file"},
      {"replay " + m_dir.string(), 3, "not a regular file"},
      {"replay " + (m_dir / "missing.gfr").string(), 3, "cannot read it"},
      {"replay", 2, "missing FILE"},
  };
  for (const Case& c : cases) {
    const test::RunResult r = RunTool("gridfire-sim", c.args, Streams::ERR);
    EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
}

}  // namespace
}  // namespace gf
