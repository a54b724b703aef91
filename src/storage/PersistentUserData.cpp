#include "storage/PersistentUserData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "core/DataFiles.h"
#include "core/Log.h"
#include "storage/DataFolder.h"
#include "storage/UserSaveData_generated.h"

namespace gf::PersistentUserData {
namespace {

namespace fb = PersistentStorage;

// Serialises every access to the save file.
std::mutex s_userDataPadlock;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t k_epochTicks = 621355968000000000LL;
constexpr int64_t k_utcKind = int64_t{1} << 62;
constexpr int64_t k_tickMask = k_utcKind - 1;
constexpr size_t k_minimumSize = 8;  // root offset + identifier

int8_t ToByte(bool value) { return value ? 1 : 0; }
bool FromByte(int8_t value) { return value == 1; }

std::string Reason() { return std::strerror(errno); }

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool HasIdentifier(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= k_minimumSize && flatbuffers::BufferHasIdentifier(bytes.data(), k_identifier);
}

bool Verifies(const std::vector<uint8_t>& bytes) {
  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  return fb::VerifyUserSaveDataBuffer(verifier);
}

std::vector<int> ReadIds(const flatbuffers::Vector<int32_t>* ids) {
  // A missing vector reads as empty: the profile manager then falls back to the default list.
  if (!ids) return {};
  return std::vector<int>(ids->begin(), ids->end());
}

}  // namespace

std::string SaveFilePath() { return DataFolder::PersistentDataPath() + k_savedDataPath; }

int64_t ToDateValue(const std::optional<UtcTime>& time) {
  if (!time) return 0;
  return (time->time_since_epoch().count() + k_epochTicks) | k_utcKind;
}

std::optional<UtcTime> FromDateValue(int64_t value) {
  if (value == 0) return std::nullopt;
  // Only UTC values are ever written; the kind bits of any other value are ignored alike.
  return UtcTime(Ticks((value & k_tickMask) - k_epochTicks));
}

std::vector<uint8_t> BuildBuffer(const UserSaveDataStruct& data) {
  flatbuffers::FlatBufferBuilder builder(1024);

  // Recent matches, then the record that holds them.
  std::vector<flatbuffers::Offset<fb::GameRecordRoundSaveData>> rounds;
  for (const auto& round : data.gameRecordData.gameRecordRoundSaveData) {
    fb::GameRecordRoundSaveDataBuilder table(builder);
    table.add_KillCount(round.killCount);
    table.add_IsWinCount(ToByte(round.isWin));
    rounds.push_back(table.Finish());
  }
  const auto roundData = builder.CreateVector(rounds);
  flatbuffers::Offset<fb::GameRecordSaveData> record;
  {
    fb::GameRecordSaveDataBuilder table(builder);
    table.add_PlayCount(data.gameRecordData.playCount);
    table.add_WinCount(data.gameRecordData.winCount);
    table.add_LoseCount(data.gameRecordData.loseCount);
    table.add_KillCount(data.gameRecordData.killCount);
    table.add_RoundData(roundData);
    record = table.Finish();
  }

  // Tournament.
  flatbuffers::Offset<fb::TournamentSaveData> tournament;
  {
    fb::TournamentSaveDataBuilder table(builder);
    table.add_TournamentLastRound(data.tournamentData.lastRound);
    table.add_TournamentIsLost(ToByte(data.tournamentData.isLost));
    table.add_TournamentLastEndTime(ToDateValue(data.tournamentData.lastEndTime));
    tournament = table.Finish();
  }

  // Name and owned lists.
  const auto name = builder.CreateString(data.name);
  const auto skins = builder.CreateVector(data.skinIDs);
  const auto bullets = builder.CreateVector(data.bulletIDs);

  // The root, fields in slot order.
  fb::UserSaveDataBuilder root(builder);
  root.add_Name(name);
  root.add_Reserved1(0);
  root.add_Reserved2(0);
  root.add_TotalExp(data.totalExp);
  root.add_SkinIDs(skins);
  root.add_BulletIDs(bullets);
  root.add_SelectedSkinID(data.selectedSkinID);
  root.add_SelectedBulletID(data.selectedBulletID);
  root.add_MuteSound(ToByte(data.muteSound));
  root.add_MuteVibration(ToByte(data.muteVibration));
  root.add_TournamentData(tournament);
  root.add_TutorialFirstView(ToByte(data.tutorialFirstView));
  root.add_GameRecord(record);
  builder.Finish(root.Finish(), k_identifier);

  return std::vector<uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

bool IsDamaged(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < k_minimumSize) return true;
  return HasIdentifier(bytes) && !Verifies(bytes);
}

std::optional<UserSaveDataStruct> ReadBuffer(const std::vector<uint8_t>& bytes) {
  if (!HasIdentifier(bytes) || !Verifies(bytes)) {
    LogInfo(k_identifierMessage);
    return std::nullopt;
  }
  const fb::UserSaveData* root = fb::GetUserSaveData(bytes.data());

  GameRecordSaveDataStruct record;
  if (const auto* saved = root->GameRecord()) {
    record.playCount = saved->PlayCount();
    record.winCount = saved->WinCount();
    record.loseCount = saved->LoseCount();
    record.killCount = saved->KillCount();
    if (const auto* rounds = saved->RoundData()) {
      for (const auto* round : *rounds)
        if (round) record.gameRecordRoundSaveData.push_back({FromByte(round->IsWinCount()), round->KillCount()});
    }
  }

  TournamentSaveDataStruct tournament;
  if (const auto* saved = root->TournamentData()) {
    tournament.lastRound = saved->TournamentLastRound();
    tournament.isLost = FromByte(saved->TournamentIsLost());
    tournament.lastEndTime = FromDateValue(saved->TournamentLastEndTime());
  }

  return UserSaveDataStruct(root->Name() ? root->Name()->str() : std::string(), false, false, root->TotalExp(),
                            ReadIds(root->SkinIDs()), ReadIds(root->BulletIDs()), root->SelectedSkinID(),
                            root->SelectedBulletID(), FromByte(root->MuteSound()), FromByte(root->MuteVibration()),
                            tournament, FromByte(root->TutorialFirstView()), record);
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temporary + ": " + Reason();
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  if (!ok) error = "cannot write " + temporary + ": " + Reason();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "cannot flush " + temporary + ": " + Reason();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot close " + temporary + ": " + Reason();
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = "cannot replace " + path + ": " + Reason();
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool SaveUserData(const UserSaveDataStruct& data) {
  const std::vector<uint8_t> bytes = BuildBuffer(data);
  const std::string path = SaveFilePath();
  std::string error;
  bool ok;
  {
    std::lock_guard<std::mutex> lock(s_userDataPadlock);
    ok = WriteFileAtomically(path, bytes, error);
  }
  if (!ok) LogError("[SaveDataFlatBuffer] Couldn't write the save file: ", error, "? Retrying at the next change.");
  return ok;
}

std::optional<UserSaveDataStruct> LoadUserData() {
  const std::string path = SaveFilePath();
  std::vector<uint8_t> bytes;
  {
    std::lock_guard<std::mutex> lock(s_userDataPadlock);
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    const auto content = ReadWholeFile(path);
    if (!content) {
      // Moved aside rather than overwritten by the default profile that follows.
      const std::string reason = Reason();
      const std::string broken = path + k_brokenSuffix;
      const bool moved = std::rename(path.c_str(), broken.c_str()) == 0;
      LogError("[LoadDataFlatBuffer] Couldn't read the save file ", path, ": ", reason,
               moved ? "? Moved it to " + broken : std::string("?"));
      return std::nullopt;
    }
    bytes.assign(content->begin(), content->end());
    if (IsDamaged(bytes)) {
      // Keep the player's data for recovery before a default profile overwrites it.
      std::string error;
      const std::string broken = path + k_brokenSuffix;
      if (WriteFileAtomically(broken, bytes, error)) {
        LogWarning("[LoadDataFlatBuffer] Damaged save file kept as ", broken, "?");
      } else {
        LogError("[LoadDataFlatBuffer] Couldn't keep the damaged save file: ", error, "?");
      }
    }
  }
  return ReadBuffer(bytes);
}

}  // namespace gf::PersistentUserData
