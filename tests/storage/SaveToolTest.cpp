// Drives the built gridfire-save program through its command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "StorageTestUtil.h"
#include "ToolRun.h"

namespace gf {
namespace {

struct ToolRun {
  int status;
  std::string out;
};

using test::ShellQuote;

class SaveToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("GRIDFIRE_BIN_DIR");
    if (!bin) GTEST_SKIP() << "GRIDFIRE_BIN_DIR not set (run through ctest)";
  }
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
  std::string line = decoded.out.substr(0, decoded.out.size() - 1);
  ASSERT_EQ(Tool("encode " + ShellQuote(line) + " " + ShellQuote(again)).status, 0);
  EXPECT_EQ(Tool("decode " + ShellQuote(again)).out, decoded.out);
}

TEST_F(SaveToolTest, EncodeWritesWhatTheGameWrites) {
  const std::string file = m_folder.Path() + "/default.dat";
  const std::string json =
      R"({"name":"Player","totalExp":0,"skinIDs":[1,16],"bulletIDs":[1],"selectedSkinID":1,"selectedBulletID":1,)"
      R"("muteSound":false,"muteVibration":false,"tournamentData":{"lastRound":0,"isLost":false,"lastEndTime":null},)"
      R"("tutorialFirstView":true,"gameRecordData":{"playCount":0,"winCount":0,"loseCount":0,"killCount":0,"rounds":[]}})";
  ASSERT_EQ(Tool("encode " + ShellQuote(json) + " " + ShellQuote(file)).status, 0);
  EXPECT_EQ(m_folder.ReadFile(file), PersistentUserData::BuildBuffer(UserDataManager::GetDefaultUserSaveData()));

  const std::string noFraction = m_folder.Path() + "/plain.dat";
  ASSERT_EQ(Tool("encode " +
                 ShellQuote(R"({"tournamentData":{"lastRound":1,"isLost":false,"lastEndTime":"2024-01-01T00:00:00Z"}})") +
                 " " + ShellQuote(noFraction))
                .status,
            0);
  EXPECT_NE(Tool("decode " + ShellQuote(noFraction)).out.find(R"("lastEndTime":"2024-01-01T00:00:00.0000000Z")"),
            std::string::npos);
}

TEST_F(SaveToolTest, UnusableInputsFailWithTheirStatus) {
  const std::string foreign = m_folder.Path() + "/foreign.dat";
  std::ofstream(foreign) << "not a save file";
  const ToolRun rejected = Tool("decode " + ShellQuote(foreign), /*mergeStderr=*/true);
  EXPECT_EQ(rejected.status, 2);
  EXPECT_EQ(rejected.out, std::string(PersistentUserData::k_identifierMessage) + "\n");
  EXPECT_EQ(Tool("decode " + ShellQuote(m_folder.Path() + "/missing.dat")).status, 2);

  const std::string out = m_folder.Path() + "/out.dat";
  for (const char* bad : {"{", R"({"nmae":"x"})", R"({"totalExp":1.5})", R"({"skinIDs":[1,"2"]})",
                          R"({"tournamentData":{"lastEndTime":"yesterday"}})", R"({"totalExp":4294967296})"}) {
    EXPECT_EQ(Tool("encode " + ShellQuote(bad) + " " + ShellQuote(out)).status, 1) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(Tool("frobnicate").status, 1);
}

}  // namespace
}  // namespace gf
