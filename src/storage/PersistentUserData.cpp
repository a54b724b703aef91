/*
 * Converts the player's profile between its in-memory struct and a FlatBuffers save file, and
 * moves a file it cannot use out of the way. Saving runs BuildBuffer, then an atomic write;
 * loading reads the file, passes the bytes through ReadBuffer's checks, and repairs out-of-range
 * values with ClampValues before returning the record. One mutex covers the file operations of
 * both directions, while building the buffer needs no lock. A refused or unreadable file is
 * renamed with a UTC stamp, and the load result tells the caller whether that worked.
 */
#include "storage/PersistentUserData.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

#include "core/Log.h"
#include "core/Utf8.h"
#include "engine/platform/Platform.h"
#include "profile/TournamentData.h"
#include "storage/DataFolder.h"
#include "storage/UserSaveData_generated.h"

namespace gf::PersistentUserData {
namespace {

namespace fb = PersistentStorage;

// Serialises every access to the save file.
std::mutex s_userDataPadlock;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t k_epochTicks = 621355968000000000LL;
// Bit 62 marks a stored date as UTC and the bits below it hold the ticks. k_maxTicks is about
// 3.16e18 and 2^62 about 4.61e18, so a storable tick count never reaches the marker bit.
constexpr int64_t k_utcKind = int64_t{1} << 62;
constexpr int64_t k_tickMask = k_utcKind - 1;
// 9999-12-31T23:59:59.9999999 in ticks since 0001-01-01: the last instant a date can print as.
constexpr int64_t k_maxTicks = 3155378975999999999LL;
constexpr size_t k_minimumSize = 8;  // root offset + identifier

int8_t ToByte(bool value) { return value ? 1 : 0; }
// Exactly 1 reads as true; a stray 2 or -1 in the file reads as false.
bool FromByte(int8_t value) { return value == 1; }

// The size test must come first: the identifier sits in bytes 4 to 7, and a shorter buffer would
// be read past its end.
bool HasIdentifier(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= k_minimumSize && flatbuffers::BufferHasIdentifier(bytes.data(), k_identifier);
}

// Bounds-checks the offsets in the buffer, so the generated accessors can follow them afterwards
// without checks of their own.
bool Verifies(const std::vector<uint8_t>& bytes) {
  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  return fb::VerifyUserSaveDataBuffer(verifier);
}

// One flipped bit in the root offset can land on a table whose vtable lists no field; it verifies,
// and would load as an empty profile that the next save writes over the player's file.
bool RootHasFields(const std::vector<uint8_t>& bytes) {
  // Follows the root and vtable offsets unchecked, so it may run only after Verifies has accepted
  // the same bytes.
  const auto* root = flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
  const uint8_t* vtable = root->GetVTable();
  const auto size = flatbuffers::ReadScalar<flatbuffers::voffset_t>(vtable);
  // A vtable begins with two 16-bit sizes, its own and the table's, so field entries start at byte
  // 4. With a size of 8 the loop looks at entries 4 and 6 and stops; with a size of 4 there are
  // none. An entry of 0 means the field is absent.
  for (flatbuffers::voffset_t field = 4; field + sizeof(flatbuffers::voffset_t) <= size; field += 2)
    if (root->GetOptionalFieldOffset(field) != 0) return true;
  return false;
}

// The note is built before the value changes, so it reports the number found: a totalExp of -5
// gives "totalExp -5 is negative; using 0".
template <typename T>
void AtLeastZero(T& value, const char* what, std::vector<std::string>& notes) {
  if (value >= 0) return;
  notes.push_back(std::string(what) + " " + std::to_string(value) + " is negative; using 0");
  value = 0;
}

// "20261225T045647Z": the moment a refused file was moved aside.
std::string CompactUtc(UtcTime time) {
  // The stamp resolves to one second, so two files refused within the same second get the same
  // text; Load adds a numeric suffix to tell them apart.
  const CivilTime c = Clock::ToUtcCivil(time);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  return text;
}

std::vector<int> ReadIds(const flatbuffers::Vector<int32_t>* ids) {
  // A missing vector reads as empty: the profile manager then falls back to the default list.
  if (!ids) return {};
  return std::vector<int>(ids->begin(), ids->end());
}

}  // namespace

// Empty when there is no data folder (no home): the save's name alone would be a file at the root.
std::string SaveFilePath() {
  // The folder comes without a trailing separator, so k_savedDataPath has to bring its own.
  const std::string folder = DataFolder::PersistentDataPath();
  return folder.empty() ? folder : folder + k_savedDataPath;
}

// True when the time lies between the first instant of year 1 and the last of year 9999. The
// bounds are shifted to the 1970 epoch instead of shifting the time, so an extreme count cannot
// overflow here.
bool IsStorableTime(UtcTime time) {
  const int64_t ticks = time.time_since_epoch().count();
  return ticks >= -k_epochTicks && ticks <= k_maxTicks - k_epochTicks;
}

// 0 is kept for "no time"; even the first instant of year 1 differs from it, because the UTC bit
// is set. 1970-01-01 has count 0 and becomes 621355968000000000 + 2^62 = 5233041986427387904. The
// time must satisfy IsStorableTime, or its ticks could run into the kind bits.
int64_t ToDateValue(const std::optional<UtcTime>& time) {
  if (!time) return 0;
  return (time->time_since_epoch().count() + k_epochTicks) | k_utcKind;
}

// The mask clears the sign bit along with the kind bits, so the ticks are at least 0 and the
// result is never before year 1.
std::optional<UtcTime> FromDateValue(int64_t value) {
  if (value == 0) return std::nullopt;
  // Only UTC values are ever written; the kind bits of any other value are ignored alike. Ticks past
  // year 9999 are left for ClampValues, which reports them.
  return UtcTime(Ticks((value & k_tickMask) - k_epochTicks));
}

// A FlatBuffer is written from the leaves up: strings, vectors and child tables must be finished
// before the table that refers to them is started, because the builder cannot nest them. Hence
// each child is completed first and only its offset goes into the parent.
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
  // The name, lists and child tables are added even when empty, so the root of a blank profile
  // still lists fields and passes RootHasFields on loading.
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

  // Copied out because the builder owns its memory and frees it on return.
  return std::vector<uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

// Returns nullopt for bytes that cannot be used and sets `why`, if given, only then. The checks
// run from cheapest to deepest and each relies on the ones before it, so their order matters.
// Values that are merely out of range do not refuse the file; they are repaired at the end.
std::optional<UserSaveDataStruct> ReadBuffer(const std::vector<uint8_t>& bytes, std::string* why) {
  const char* refusal = nullptr;
  if (bytes.size() < k_minimumSize) {
    refusal = "shorter than 8 bytes";
  } else if (!HasIdentifier(bytes)) {
    refusal = "wrong identifier (bytes 4 to 7 are not \"BACK\")";
  } else if (!Verifies(bytes)) {
    refusal = "failed verification (damaged content)";
  } else if (!RootHasFields(bytes)) {
    refusal = "damaged: the root table has no fields";
  }
  if (refusal) {
    LogInfo(k_identifierMessage);
    if (why) *why = refusal;
    return std::nullopt;
  }
  // The root points into `bytes`; everything below is copied into plain structs, so the returned
  // record does not depend on the buffer.
  const fb::UserSaveData* root = fb::GetUserSaveData(bytes.data());

  // An absent child table or round list leaves the struct's defaults in place.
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

  // The two false arguments stand in for the reserved slots, whose stored contents are not read.
  UserSaveDataStruct data(root->Name() ? root->Name()->str() : std::string(), false, false, root->TotalExp(),
                          ReadIds(root->SkinIDs()), ReadIds(root->BulletIDs()), root->SelectedSkinID(),
                          root->SelectedBulletID(), FromByte(root->MuteSound()), FromByte(root->MuteVibration()),
                          tournament, FromByte(root->TutorialFirstView()), record);
  for (const std::string& note : ClampValues(data)) LogWarning("[LoadDataFlatBuffer] ", note, "?");
  return data;
}

// Repairs the record in place and returns one note per repair, so an empty result means nothing
// changed. The owned lists and the selected ids are not checked here.
std::vector<std::string> ClampValues(UserSaveDataStruct& data) {
  std::vector<std::string> notes;
  if (data.name.size() > k_maxNameBytes || !IsValidUtf8(data.name)) {
    notes.push_back("name is not valid UTF-8 of at most " + std::to_string(k_maxNameBytes) + " bytes; cut");
    data.name = SanitizedUtf8(data.name, k_maxNameBytes);
  }
  // Runs on the name as already cut above, so one bad name can produce both notes.
  if (std::string shown = WithoutControls(data.name); shown != data.name) {
    notes.push_back("name holds control characters; dropped");
    data.name = std::move(shown);
  }
  AtLeastZero(data.totalExp, "totalExp", notes);
  auto& record = data.gameRecordData;
  AtLeastZero(record.playCount, "playCount", notes);
  AtLeastZero(record.winCount, "winCount", notes);
  AtLeastZero(record.loseCount, "loseCount", notes);
  AtLeastZero(record.killCount, "killCount", notes);
  for (auto& round : record.gameRecordRoundSaveData) AtLeastZero(round.killCount, "a round's killCount", notes);

  auto& tournament = data.tournamentData;
  constexpr int k_lastRoundMax = TournamentData::k_tournamentRoundCount - 1;
  if (tournament.lastRound < 0 || tournament.lastRound > k_lastRoundMax) {
    notes.push_back("lastRound " + std::to_string(tournament.lastRound) + " is outside 0 … " +
                    std::to_string(k_lastRoundMax) + "; clamped");
    // A lastRound of -3 becomes 0, and one past the end becomes the last round's index.
    tournament.lastRound = std::clamp(tournament.lastRound, 0, k_lastRoundMax);
  }
  // For a time read by FromDateValue only the upper bound can fail, which is why the note speaks
  // of year 9999.
  if (tournament.lastEndTime && !IsStorableTime(*tournament.lastEndTime)) {
    notes.push_back("lastEndTime is past year 9999; clamped");
    tournament.lastEndTime = UtcTime(Ticks(k_maxTicks - k_epochTicks));
  }
  return notes;
}

// Returns false on failure without changing the record, so the caller still holds the profile and
// can try again.
bool SaveUserData(const UserSaveDataStruct& data) {
  const std::vector<uint8_t> bytes = BuildBuffer(data);
  const std::string path = SaveFilePath();
  if (path.empty()) {
    LogError("[SaveDataFlatBuffer] Couldn't write the save file: there is no data folder? The profile stays in memory.");
    return false;
  }
  FileResult written;
  {
    // Held for the write alone. The mutex is not recursive, so nothing that already holds it, such
    // as Load, may call this function.
    std::lock_guard<std::mutex> lock(s_userDataPadlock);
    written = Platform::Current().WriteFileAtomically(path, bytes);
  }
  if (!written)
    LogError("[SaveDataFlatBuffer] Couldn't write the save file: ", written.error, "? Retrying at the next change.");
  return written.ok;
}

// Without a folder or a file, the result comes back as constructed, with no record and no reason.
// Otherwise the outcome is Loaded, KeptAside or NotKept. The lock stays held from the read through
// the renaming, so a save from another thread cannot put a new file at the path in between and
// have it moved aside.
LoadResult Load() {
  Platform& platform = Platform::Current();
  const std::string path = SaveFilePath();
  LoadResult result;
  if (path.empty()) return result;  // no folder: as if no file (DataFolder has said why)
  std::lock_guard<std::mutex> lock(s_userDataPadlock);

  // Read: only a regular file of bounded size, opened without blocking.
  const FileRead read = platform.ReadFile(path);
  if (read.status == ReadStatus::Missing) return result;
  if (read.Ok()) {
    // On refusal the reason is filled in and control falls through to the renaming, the same route
    // a failed read takes.
    result.record = ReadBuffer(read.bytes, &result.reason);
    if (result.record) {
      result.outcome = LoadOutcome::Loaded;
      return result;
    }
  } else {
    result.reason = read.error;
  }

  // Not a usable save file: moved aside under a new name, never overwritten.
  const std::string stem = path + k_brokenSuffix + CompactUtc(platform.UtcNow());
  // Starts as a failure so that the loop runs; its text is replaced by the first attempt's result.
  FileResult moved = FileResult::Failed("no free name");
  // The first attempt uses the bare stem, later ones append "-2" up to "-100", and the loop ends
  // at the first success.
  for (int attempt = 1; attempt <= 100 && !moved; ++attempt) {
    result.keptAs = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
    moved = platform.MoveAside(path, result.keptAs);
  }
  if (moved) {
    result.outcome = LoadOutcome::KeptAside;
    LogWarning("[LoadDataFlatBuffer] The save file ", path, " is not usable (", result.reason, "); kept as ",
               result.keptAs, "?");
  } else {
    result.outcome = LoadOutcome::NotKept;
    // Still holds the last name tried, where nothing was put.
    result.keptAs.clear();
    result.reason += "; it could not be moved aside: " + moved.error;
    LogError("[LoadDataFlatBuffer] The save file ", path, " is not usable (", result.reason,
             ")? It stays as it is; this run's profile is kept in memory only.");
  }
  return result;
}

// Drops the outcome and reason, so a missing file and a refused one both give nullopt; a refused
// file is still moved aside.
std::optional<UserSaveDataStruct> LoadUserData() { return Load().record; }

}  // namespace gf::PersistentUserData
