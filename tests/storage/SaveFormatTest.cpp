#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/Log.h"
#include "StorageTestUtil.h"
#include "storage/UserSaveData_generated.h"

namespace gf {
namespace {

namespace fb = PersistentStorage;
using namespace PersistentUserData;

UserSaveDataStruct DefaultRecord() { return UserDataManager::GetDefaultUserSaveData(); }

// The first file of a new profile, worked out by hand from the schema and the writing order: the
// builder fills the buffer from its end, so the last-written root comes first.
const std::vector<uint8_t> k_DEFAULT_FILE = {
    0x28, 0x00, 0x00, 0x00,  // 0: root table at 40
    'B',  'A',  'C',  'K',   // 4: identifier
    0x00, 0x00,              // 8: padding before the root offset and identifier
    // 10: root vtable: 30 bytes, table 36 bytes; Name 32, slots 1-3 absent, SkinIDs 28, BulletIDs 24,
    // SelectedSkinID 20, SelectedBulletID 16, mute flags absent, TournamentData 12, TutorialFirstView 11,
    // GameRecordSaveData 4
    0x1E, 0x00, 0x24, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x18, 0x00, 0x14, 0x00,
    0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x0B, 0x00, 0x04, 0x00,
    0x1E, 0x00, 0x00, 0x00,  // 40: root table, its vtable 30 bytes before
    0x58, 0x00, 0x00, 0x00,  // 44: GameRecordSaveData → 132
    0x00, 0x00, 0x00,        // 48: padding
    0x01,                    // 51: TutorialFirstView
    0x3C, 0x00, 0x00, 0x00,  // 52: TournamentData → 112
    0x01, 0x00, 0x00, 0x00,  // 56: SelectedBulletID 1
    0x01, 0x00, 0x00, 0x00,  // 60: SelectedSkinID 1
    0x0C, 0x00, 0x00, 0x00,  // 64: BulletIDs → 76
    0x10, 0x00, 0x00, 0x00,  // 68: SkinIDs → 84
    0x18, 0x00, 0x00, 0x00,  // 72: Name → 96
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,                          // 76: BulletIDs {1}
    0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,  // 84: SkinIDs {1, 16}
    0x06, 0x00, 0x00, 0x00, 'P',  'l',  'a',  'y',  'e',  'r',  0x00, 0x00,  // 96: "Player", NUL, padding
    0x04, 0x00, 0x06, 0x00,                    // 108: tournament vtable: 4 bytes, table 6, no fields
    0x04, 0x00, 0x00, 0x00, 0x00, 0x00,        // 112: tournament table (all defaults), padding
    0x0E, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,  // 118: record vtable
    0x0E, 0x00, 0x00, 0x00,  // 132: record table, RoundData at +4
    0x04, 0x00, 0x00, 0x00,  // 136: RoundData → 140
    0x00, 0x00, 0x00, 0x00,  // 140: RoundData, empty
};

TEST(SaveFormatTest, DefaultRecordComesOutByteForByte) {
  EXPECT_EQ(BuildBuffer(DefaultRecord()), k_DEFAULT_FILE);
}

TEST(SaveFormatTest, EveryFileCarriesTheIdentifierAndTablesInWritingOrder) {
  UserSaveDataStruct record = DefaultRecord();
  record.gameRecordData = {3, 1, 2, 4, {{true, 2}, {false, 1}, {false, 1}}};
  record.tournamentData = {2, true, Clock::FromUtcCivil({2024, 1, 1, 0, 0, 0})};
  const auto bytes = BuildBuffer(record);
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "BACK");
  const auto* root = fb::GetUserSaveData(bytes.data());
  // Written first, so found last in the buffer: rounds, record, tournament, name, lists, root.
  const auto* rounds = root->GameRecord()->RoundData();
  ASSERT_EQ(rounds->size(), 3u);
  EXPECT_GT(reinterpret_cast<const uint8_t*>(rounds->Get(0)), reinterpret_cast<const uint8_t*>(rounds->Get(2)));
  EXPECT_GT(reinterpret_cast<const uint8_t*>(root->GameRecord()),
            reinterpret_cast<const uint8_t*>(root->TournamentData()));
  EXPECT_GT(reinterpret_cast<const uint8_t*>(root->TournamentData()), reinterpret_cast<const uint8_t*>(root->Name()));
  EXPECT_GT(reinterpret_cast<const uint8_t*>(root->SkinIDs()), reinterpret_cast<const uint8_t*>(root->BulletIDs()));
  EXPECT_EQ(root->TournamentData()->TournamentLastEndTime(), 5250082658427387904LL);
}

TEST(SaveFormatTest, DateValues) {
  EXPECT_EQ(ToDateValue(std::nullopt), 0);
  const UtcTime newYear = Clock::FromUtcCivil({2024, 1, 1, 0, 0, 0});
  EXPECT_EQ(ToDateValue(newYear), static_cast<int64_t>(0x48DC0A5C9900C000ULL));
  EXPECT_EQ(FromDateValue(0), std::nullopt);
  const UtcTime precise = newYear + Ticks(1234567);
  EXPECT_EQ(FromDateValue(ToDateValue(precise)), precise);
}

TEST(SaveFormatTest, ReadingKeepsCatalogueIdsAndFalseReservedFlags) {
  UserSaveDataStruct record;
  record.name = "Ada ✓";
  record.reserved1 = true;
  record.totalExp = 4560;
  record.skinIDs = {3, 16, 0, 15, 1};
  record.bulletIDs = {2, 1};
  record.selectedSkinID = 15;
  record.selectedBulletID = 1;
  record.muteSound = true;
  record.tournamentData = {4, false, Clock::FromUtcCivil({2026, 5, 10, 3, 0, 0}) + Ticks(77)};
  record.tutorialFirstView = false;
  record.gameRecordData = {12, 5, 7, 30, {{true, 3}, {false, 0}}};

  const auto read = ReadBuffer(BuildBuffer(record));
  ASSERT_TRUE(read);
  UserSaveDataStruct expected = record;
  expected.reserved1 = false;
  expected.skinIDs = {3, 15, 1};
  expected.bulletIDs = {1};
  EXPECT_EQ(*read, expected);
}

// Builds a root by hand, to make files the writer never makes.
std::vector<uint8_t> Hand(const std::function<void(flatbuffers::FlatBufferBuilder&, fb::UserSaveDataBuilder&)>& fill,
                          const std::function<void(flatbuffers::FlatBufferBuilder&)>& before = {}) {
  flatbuffers::FlatBufferBuilder builder;
  if (before) before(builder);
  fb::UserSaveDataBuilder root(builder);
  fill(builder, root);
  builder.Finish(root.Finish(), "BACK");
  return std::vector<uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

TEST(SaveFormatTest, OnlyOneIsTrueAndMissingPartsReadAsDefaults) {
  flatbuffers::Offset<flatbuffers::Vector<int32_t>> skins, bullets;
  flatbuffers::Offset<fb::GameRecordSaveData> record;
  const auto bytes = Hand(
      [&](flatbuffers::FlatBufferBuilder&, fb::UserSaveDataBuilder& root) {
        root.add_SkinIDs(skins);
        root.add_BulletIDs(bullets);
        root.add_MuteSound(2);
        root.add_MuteVibration(1);
        root.add_TutorialFirstView(-1);
        root.add_GameRecord(record);
      },
      [&](flatbuffers::FlatBufferBuilder& b) {
        std::vector<flatbuffers::Offset<fb::GameRecordRoundSaveData>> rounds = {
            fb::CreateGameRecordRoundSaveData(b, 2, 1), fb::CreateGameRecordRoundSaveData(b, 1, 4)};
        record = fb::CreateGameRecordSaveData(b, 2, 1, 1, 5, b.CreateVector(rounds));
        skins = b.CreateVector(std::vector<int>{2});
        bullets = b.CreateVector(std::vector<int>{1});
      });
  const auto read = ReadBuffer(bytes);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->muteSound);
  EXPECT_TRUE(read->muteVibration);
  EXPECT_FALSE(read->tutorialFirstView);
  EXPECT_EQ(read->name, "");
  EXPECT_EQ(read->tournamentData, TournamentSaveDataStruct{});
  EXPECT_EQ(read->gameRecordData.gameRecordRoundSaveData,
            (std::vector<GameRecordRoundSaveDataStruct>{{false, 1}, {true, 4}}));

  const auto nameOnly = ReadBuffer(Hand([](flatbuffers::FlatBufferBuilder& b, fb::UserSaveDataBuilder& root) {
    root.add_TotalExp(5);
    (void)b;
  }));
  ASSERT_TRUE(nameOnly);
  EXPECT_EQ(nameOnly->gameRecordData, GameRecordSaveDataStruct{});
  EXPECT_TRUE(nameOnly->skinIDs.empty());  // missing lists read as empty
  EXPECT_TRUE(nameOnly->bulletIDs.empty());

  // A root table without a single field is what one flipped bit in the root offset looks like.
  std::string why;
  EXPECT_FALSE(ReadBuffer(Hand([](flatbuffers::FlatBufferBuilder&, fb::UserSaveDataBuilder&) {}), &why));
  EXPECT_EQ(why, "damaged: the root table has no fields");
}

TEST(SaveFormatTest, UnusableBuffersGiveNothingAfterTheIdentifierMessage) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"empty", {}, "shorter than 8 bytes"},
      {"seven bytes with the identifier", {0, 0, 0, 0, 'B', 'A', 'C'}, "shorter than 8 bytes"},
      {"foreign", {8, 0, 0, 0, 'J', 'U', 'N', 'K', 0, 0, 0, 0}, "wrong identifier"},
      {"identifier, root offset outside", {0xFF, 0xFF, 0, 0, 'B', 'A', 'C', 'K'}, "failed verification"},
      {"identifier, truncated file", std::vector<uint8_t>(k_DEFAULT_FILE.begin(), k_DEFAULT_FILE.end() - 20),
       "failed verification"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    std::string why;
    EXPECT_FALSE(ReadBuffer(c.bytes, &why)) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Info), 1) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Info, k_identifierMessage)) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
}

// Random and damaged buffers: none may crash or read out of bounds (run under the sanitizers).
TEST(SaveFormatTest, RandomAndDamagedBuffersAreRejectedOrReadSafely) {
  UserSaveDataStruct rich = DefaultRecord();
  rich.name = "Bartholomew";
  rich.gameRecordData = {10, 4, 6, 9, std::vector<GameRecordRoundSaveDataStruct>(10, {true, 1})};
  rich.tournamentData = {3, true, Clock::FromUtcCivil({2026, 1, 2, 3, 4, 5})};
  const std::vector<std::vector<uint8_t>> seeds = {k_DEFAULT_FILE, BuildBuffer(rich)};

  std::mt19937 random(1234);
  LogCapture quiet;
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> bytes = seeds[static_cast<size_t>(i) % seeds.size()];
    switch (i % 4) {
      case 0:  // a few flipped bytes
        for (int k = 0; k < 1 + i % 5; ++k) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        break;
      case 1:  // cut short
        bytes.resize(random() % bytes.size());
        break;
      case 2:  // random bytes of random length, identifier kept
        bytes.assign(8 + random() % 300, 0);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        std::memcpy(bytes.data() + 4, "BACK", 4);
        break;
      case 3:  // a flipped 32-bit offset somewhere
        if (bytes.size() >= 4) {
          const size_t at = (random() % (bytes.size() / 4)) * 4;
          const uint32_t value = static_cast<uint32_t>(random());
          std::memcpy(bytes.data() + at, &value, 4);
        }
        break;
    }
    const auto read = ReadBuffer(bytes);
    if (read) {
      ++accepted;
      EXPECT_LE(read->gameRecordData.gameRecordRoundSaveData.size(), bytes.size());
    }
    quiet.Clear();
  }
  EXPECT_GT(accepted, 0);  // some flips land on values, not structure
}

}  // namespace
}  // namespace gf
