#pragma once
// The in-memory mirror of the save file: what PersistentUserData writes and reads.
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"

namespace gf {

struct TournamentSaveDataStruct {
  int lastRound = 0;
  bool isLost = false;
  std::optional<UtcTime> lastEndTime;
  bool operator==(const TournamentSaveDataStruct&) const = default;
};

struct GameRecordRoundSaveDataStruct {
  bool isWin = false;
  int killCount = 0;
  bool operator==(const GameRecordRoundSaveDataStruct&) const = default;
};

struct GameRecordSaveDataStruct {
  int playCount = 0;
  int winCount = 0;
  int loseCount = 0;
  int killCount = 0;
  // The recent matches, oldest first (at most 10). Written even when empty.
  std::vector<GameRecordRoundSaveDataStruct> gameRecordRoundSaveData;
  bool operator==(const GameRecordSaveDataStruct&) const = default;
};

struct UserSaveDataStruct {
  // Every field as given, nothing filtered (the inspector's encode builds records this way).
  UserSaveDataStruct() = default;
  // The default record: "Player", no experience, the given lists with their first entries selected,
  // sound and vibration on, the tournament at its start, the tutorial still to show, an empty record.
  UserSaveDataStruct(std::vector<int> defaultSkins, std::vector<int> defaultBullets);
  // Every field; keeps only the skin and bullet IDs of the catalogues, in their order. The reader
  // builds every loaded record through it.
  UserSaveDataStruct(std::string name, bool reserved1, bool reserved2, int totalExp, std::vector<int> skinIDs,
                     std::vector<int> bulletIDs, int selectedSkinID, int selectedBulletID, bool muteSound,
                     bool muteVibration, TournamentSaveDataStruct tournamentData, bool tutorialFirstView,
                     GameRecordSaveDataStruct gameRecordData);

  std::string name = "Player";
  bool reserved1 = false;  // file slot 1, always false
  bool reserved2 = false;  // file slot 2, always false
  int totalExp = 0;
  std::vector<int> skinIDs;
  std::vector<int> bulletIDs;
  int selectedSkinID = 0;
  int selectedBulletID = 0;
  bool muteSound = false;
  bool muteVibration = false;
  TournamentSaveDataStruct tournamentData;
  bool tutorialFirstView = true;
  GameRecordSaveDataStruct gameRecordData;

  bool operator==(const UserSaveDataStruct&) const = default;
};

}  // namespace gf
