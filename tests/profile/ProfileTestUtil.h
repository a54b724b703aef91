#pragma once
#include <memory>
#include <vector>

#include "profile/UserData.h"

namespace gf::test {

// A fresh profile as the profile manager would build it from a default record, at `totalExp`.
inline std::unique_ptr<UserData> MakeUser(int totalExp, std::vector<int> skins = {1, 16},
                                          std::vector<int> bullets = {1}, bool muteVibration = false) {
  return std::make_unique<UserData>("Player", totalExp, std::move(skins), std::move(bullets), 1, 1, false,
                                    muteVibration, std::make_unique<TournamentData>(0, false, std::nullopt), true,
                                    std::make_unique<GameRecordData>(0, 0, 0, 0));
}

}  // namespace gf::test
