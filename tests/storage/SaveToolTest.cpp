// Drives the built gridfire-save program through its command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "StorageTestUtil.h"
#include "engine/platform/Platform.h"
#include "ToolRun.h"

namespace gf {
namespace {

// Result of one run of the program. The text in `out` includes stderr only when the caller asked
// Tool to merge it; otherwise it is stdout alone.
struct ToolRun {
  int status;
  std::string out;
};

using test::ShellQuote;

// Each test runs the program as a separate process and judges it by its exit status, its printed
// text and the files it leaves. GoogleTest builds a new fixture for each test, so files written in
// one test's folder are not shared with the next.
class SaveToolTest : public ::testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so a run outside ctest reports
  // skipped tests instead of failures to start the program.
  void SetUp() override {
    const char* bin = std::getenv("GRIDFIRE_BIN_DIR");
    if (!bin) GTEST_SKIP() << "GRIDFIRE_BIN_DIR not set (run through ctest)";
  }
  // `args` is shell text, not a list of arguments. Callers must pass paths and JSON through
  // ShellQuote, and leave a `<` outside the quotes when they want a redirection.
  ToolRun Tool(const std::string& args, bool mergeStderr = false) {
    const test::RunResult r = test::RunTool("gridfire-save", args, mergeStderr ? test::Streams::OUT_AND_ERR : test::Streams::OUT);
    return {r.status, r.out};
  }

  test::TempDataFolder m_folder;
};

TEST_F(SaveToolTest, DecodeOfAnEncodedFileGivesTheRecordBackWithoutNonCatalogueIds) {
  const std::string file = m_folder.Path() + "/round.dat";
  const std::string written =
      R"({"name":"Ada \"Q\" \u00e9✓","totalExp":24000,"skinIDs":[3,16,15],"bulletIDs":[1,2],"selectedSkinID":15,)"
      R"("selectedBulletID":1,"muteSound":true,"muteVibration":false,"tournamentData":{"lastRound":2,"isLost":true,)"
      R"("lastEndTime":"2026-05-10T03:00:00.1234567Z"},"tutorialFirstView":false,"gameRecordData":{"playCount":3,)"
      R"("winCount":1,"loseCount":2,"killCount":4,"rounds":[{"isWin":true,"killCount":2},{"isWin":false,"killCount":0}]}})";
  ASSERT_EQ(Tool("encode " + ShellQuote(written) + " " + ShellQuote(file)).status, 0);
  const ToolRun decoded = Tool("decode " + ShellQuote(file));
  EXPECT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.out,
            R"({"name":"Ada \"Q\" é✓","totalExp":24000,"skinIDs":[3,15],"bulletIDs":[1],"selectedSkinID":15,)"
            R"("selectedBulletID":1,"muteSound":true,"muteVibration":false,"tournamentData":{"lastRound":2,"isLost":true,)"
            R"("lastEndTime":"2026-05-10T03:00:00.1234567Z"},"tutorialFirstView":false,"gameRecordData":{"playCount":3,)"
            R"("winCount":1,"loseCount":2,"killCount":4,"rounds":[{"isWin":true,"killCount":2},{"isWin":false,"killCount":0}]}})"
            "\n");
  // Re-encoding the decoded line reproduces it.
  const std::string again = m_folder.Path() + "/again.dat";
  // The final newline belongs to the output, not to the record. With the ids already filtered, a
  // second pass has nothing left to drop and must print the same line.
  std::string line = decoded.out.substr(0, decoded.out.size() - 1);
  ASSERT_EQ(Tool("encode " + ShellQuote(line) + " " + ShellQuote(again)).status, 0);
  EXPECT_EQ(Tool("decode " + ShellQuote(again)).out, decoded.out);
}

// The JSON spells out the default profile and the comparison is on bytes. Skin 16 must stay in the
// file, because the filtering of ids happens on reading, not on writing.
TEST_F(SaveToolTest, EncodeWritesWhatTheGameWrites) {
  const std::string file = m_folder.Path() + "/default.dat";
  const std::string json =
      R"({"name":"Player","totalExp":0,"skinIDs":[1,16],"bulletIDs":[1],"selectedSkinID":1,"selectedBulletID":1,)"
      R"("muteSound":false,"muteVibration":false,"tournamentData":{"lastRound":0,"isLost":false,"lastEndTime":null},)"
      R"("tutorialFirstView":true,"gameRecordData":{"playCount":0,"winCount":0,"loseCount":0,"killCount":0,"rounds":[]}})";
  ASSERT_EQ(Tool("encode " + ShellQuote(json) + " " + ShellQuote(file)).status, 0);
  EXPECT_EQ(m_folder.ReadFile(file), PersistentUserData::BuildBuffer(UserDataManager::GetDefaultUserSaveData()));

  // A time without a fraction is accepted, and is printed with seven digits, the 100-nanosecond
  // step of a tick. The record also shows that keys may be left out.
  const std::string noFraction = m_folder.Path() + "/plain.dat";
  ASSERT_EQ(Tool("encode " +
                 ShellQuote(R"({"tournamentData":{"lastRound":1,"isLost":false,"lastEndTime":"2024-01-01T00:00:00Z"}})") +
                 " " + ShellQuote(noFraction))
                .status,
            0);
  EXPECT_NE(Tool("decode " + ShellQuote(noFraction)).out.find(R"("lastEndTime":"2024-01-01T00:00:00.0000000Z")"),
            std::string::npos);
}

// A file that cannot be used ends with status 2, while a bad command line or record ends with 1.
TEST_F(SaveToolTest, RefusedFilesPrintTheLoaderMessageAndTheReason) {
  const std::string dir = m_folder.Path();
  std::ofstream(dir + "/foreign.dat") << "not a save file";
  // One byte past the limit: 1048576 + 1 gives the 1048577 of the expected message.
  std::ofstream(dir + "/big.dat") << std::string(Platform::k_maxReadBytes + 1, 'x');
  std::filesystem::create_directory(dir + "/folder.dat");
  // Only the foreign file gets as far as the identifier check, so it alone prints the loader's
  // message before the reason. The other three are refused earlier and print a single line.
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {"foreign.dat", std::string(PersistentUserData::k_identifierMessage) + "\ngridfire-save: " + dir +
                          "/foreign.dat is not a usable save file: wrong identifier (bytes 4 to 7 are not \"BACK\")\n"},
      {"missing.dat", "gridfire-save: cannot open " + dir + "/missing.dat: No such file or directory\n"},
      {"folder.dat", "gridfire-save: " + dir + "/folder.dat is not a regular file\n"},
      {"big.dat", "gridfire-save: " + dir + "/big.dat is too large (1048577 bytes, at most 1048576)\n"},
  };
  for (const auto& c : cases) {
    const ToolRun rejected = Tool("decode " + ShellQuote(dir + "/" + c.file), /*mergeStderr=*/true);
    EXPECT_EQ(rejected.status, 2) << c.file;
    EXPECT_EQ(rejected.out, c.message) << c.file;
  }
}

TEST_F(SaveToolTest, BadCommandLinesAndRecordsNameWhatIsWrong) {
  const std::string out = m_folder.Path() + "/out.dat";
  // Hostile nesting: far past the bound, and one past it inside an otherwise valid record.
  const std::string deep = m_folder.Path() + "/deep.json";
  std::ofstream(deep) << std::string(20000, '[') << std::string(20000, ']');
  const std::string deepRecord = m_folder.Path() + "/deep-record.json";
  // The enclosing object is the first level, so 64 arrays inside it reach level 65, one more than
  // allowed.
  std::ofstream(deepRecord) << R"({"skinIDs":)" << std::string(64, '[') << std::string(64, ']') << "}";
  // `says` need only occur somewhere in the output. Some inputs sit on an edge: 4294967296 is
  // 2^32, which would become 0 if cut to 32 bits; 1e400 is beyond a double; JSON forbids the
  // leading zero of 012; \xC3 opens a two-byte UTF-8 sequence that `(` cannot complete; and
  // 0000-12-31 is the day before year 0001 begins.
  const struct {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"encode '{' " + ShellQuote(out), 1, "bad JSON: "},
      {"encode " + ShellQuote(R"({"nmae":"x"})") + " " + ShellQuote(out), 1, "unknown key \"nmae\" in record"},
      {"encode " + ShellQuote(R"({"totalExp":1.5})") + " " + ShellQuote(out), 1, "record.totalExp: expected a 32-bit integer"},
      {"encode " + ShellQuote(R"({"skinIDs":[1,"2"]})") + " " + ShellQuote(out), 1, "record.skinIDs"},
      {"encode " + ShellQuote(R"({"tournamentData":{"lastEndTime":"yesterday"}})") + " " + ShellQuote(out), 1, "lastEndTime"},
      {"encode " + ShellQuote(R"({"tournamentData":{"lastEndTime":"0000-12-31T00:00:00Z"}})") + " " + ShellQuote(out), 1,
       "within years 0001"},
      {"encode " + ShellQuote(R"({"totalExp":4294967296})") + " " + ShellQuote(out), 1, "expected a 32-bit integer"},
      {"encode " + ShellQuote(R"({"totalExp":1,"totalExp":2})") + " " + ShellQuote(out), 1, "duplicate key \"totalExp\""},
      {"encode " + ShellQuote(R"({"gameRecordData":{"playCount":1,"playCount":1}})") + " " + ShellQuote(out), 1,
       "duplicate key \"playCount\""},
      {"encode " + ShellQuote(R"({"totalExp":012})") + " " + ShellQuote(out), 1, "bad JSON: "},
      {"encode " + ShellQuote("{\"name\":\"\xC3(\"}") + " " + ShellQuote(out), 1, "bad JSON: "},
      {"encode " + ShellQuote(deep) + " " + ShellQuote(out), 1, "bad JSON: nested deeper than 64"},
      {"encode - " + ShellQuote(out) + " < " + ShellQuote(deep), 1, "bad JSON: nested deeper than 64"},
      {"encode " + ShellQuote(deepRecord) + " " + ShellQuote(out), 1, "bad JSON: nested deeper than 64"},
      {"encode " + ShellQuote(R"({"totalExp":1e400})") + " " + ShellQuote(out), 1, "bad JSON: "},
      {"encode " + ShellQuote(R"({"totalExp":-1e400})") + " " + ShellQuote(out), 1, "bad JSON: "},
      {"encode " + ShellQuote(R"([1e400])") + " " + ShellQuote(out), 1, "bad JSON: "},
      {"encode " + ShellQuote(m_folder.Path() + "/no-such.json") + " " + ShellQuote(out), 1, "cannot open"},
      {"encode '{}'", 1, "encode: expected JSON and FILE, got 1 argument\n"},
      {"encode a b c", 1, "encode: expected JSON and FILE, got 3 arguments\n"},
      {"decode", 1, "decode: expected one FILE, got 0 arguments\n"},
      {"frobnicate", 1, "unknown command 'frobnicate'"},
      {"", 1, "expected a command"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args, /*mergeStderr=*/true);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
  }
  // All the encode cases that name an output share this path, so one check after the loop shows
  // that none of them left a file.
  EXPECT_FALSE(std::filesystem::exists(out));

  // Stderr is not merged here, so the help text has to arrive on stdout.
  const ToolRun help = Tool("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"decode FILE", "encode JSON FILE", "--help", "standard input"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

TEST_F(SaveToolTest, EncodeReadsTheRecordFromAFileOrStandardInput) {
  const std::string json = m_folder.Path() + "/record.json";
  std::ofstream(json) << R"({"name":"Ada","totalExp":80})";
  const std::string fromFile = m_folder.Path() + "/a.dat";
  const std::string fromStdin = m_folder.Path() + "/b.dat";
  ASSERT_EQ(Tool("encode " + ShellQuote(json) + " " + ShellQuote(fromFile)).status, 0);
  // The redirection stays outside the quotes: the shell opens the file and the program sees only
  // `-` and the output path.
  ASSERT_EQ(Tool("encode - " + ShellQuote(fromStdin) + " < " + ShellQuote(json)).status, 0);
  // Once both files are known to hold the same bytes, reading one of them back covers both.
  const auto a = m_folder.ReadFile(fromFile);
  EXPECT_EQ(a, m_folder.ReadFile(fromStdin));
  const auto record = PersistentUserData::ReadBuffer(a);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "Ada");
  EXPECT_EQ(record->totalExp, 80);
}

// Values the loader would clamp are written as given, with a warning for each; a record the game
// keeps as it is says nothing at all.
TEST_F(SaveToolTest, EncodeWarnsOfValuesTheGameWouldClamp) {
  const std::string file = m_folder.Path() + "/clamped.dat";
  // Stderr is merged so that an empty result rules out a warning as well as ordinary output.
  const ToolRun quiet = Tool("encode " + ShellQuote(R"({"totalExp":5})") + " " + ShellQuote(file), /*mergeStderr=*/true);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  // One bad value at the top level and one in a nested object must each give a warning, and the
  // status stays 0 because a warning does not refuse the record.
  const ToolRun run =
      Tool("encode " + ShellQuote(R"({"totalExp":-7,"gameRecordData":{"playCount":-1}})") + " " + ShellQuote(file),
           /*mergeStderr=*/true);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("gridfire-save: warning: totalExp -7 is negative; using 0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("playCount -1 is negative"), std::string::npos) << run.out;
  const auto record = PersistentUserData::ReadBuffer(m_folder.ReadFile(file));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->totalExp, 0) << "the game clamps it on loading";
  // The same -7 that warned above, now with stdout captured alone.
  const ToolRun stdoutOnly = Tool("encode " + ShellQuote(R"({"totalExp":-7})") + " " + ShellQuote(file));
  EXPECT_EQ(stdoutOnly.out, "") << "warnings go to stderr";
}

TEST_F(SaveToolTest, DecodeOfAHostileFileClampsWithAWarningAndPrintsValidJson) {
  UserSaveDataStruct hostile = UserDataManager::GetDefaultUserSaveData();
  // A control character, a quote, a backslash and a byte that never occurs in valid UTF-8. Only
  // the quote and the backslash survive loading, and each is escaped in the printed JSON.
  hostile.name = "\x01\"\\\xFF";
  hostile.totalExp = -7;
  const std::string file = m_folder.Path() + "/hostile.dat";
  // The explicit length keeps the zero bytes of the buffer, which a plain C string would stop at.
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(PersistentUserData::BuildBuffer(hostile).data()),
                                                       PersistentUserData::BuildBuffer(hostile).size());
  // Warnings and JSON arrive in one text here, so the checks search for parts instead of comparing
  // the whole.
  const ToolRun decoded = Tool("decode " + ShellQuote(file), /*mergeStderr=*/true);
  EXPECT_EQ(decoded.status, 0);
  EXPECT_NE(decoded.out.find("totalExp -7 is negative; using 0"), std::string::npos) << decoded.out;
  EXPECT_NE(decoded.out.find("name holds control characters; dropped"), std::string::npos) << decoded.out;
  EXPECT_NE(decoded.out.find(R"({"name":"\"\\","totalExp":0,)"), std::string::npos) << decoded.out;
}

}  // namespace
}  // namespace gf
