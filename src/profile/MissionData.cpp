/*
 * Defines the missions that grant skins and tests them against a profile's rank ID. The table is
 * built once and owns its missions, so the pointers GetBySkinId hands out stay valid while the
 * program runs.
 */
#include "profile/MissionData.h"

#include <cctype>

#include "profile/RankData.h"
#include "profile/UserData.h"

namespace gf {

const std::vector<std::unique_ptr<MissionData>>& MissionData::MissionTable() {
  static const std::vector<std::unique_ptr<MissionData>> s_missionTable = [] {
    // (skin, rank ID needed), in table order; the mission id is the position.
    constexpr std::pair<int, int> k_MISSIONS[] = {{2, 3},   {3, 6},   {4, 8},   {5, 11}, {6, 13},
                                                  {7, 16},  {8, 18},  {9, 21},  {10, 23}, {11, 26},
                                                  {12, 28}, {13, 31}, {14, 40}, {15, 50}};
    std::vector<std::unique_ptr<MissionData>> table;
    int id = 0;
    // IDs count up from 0 in table order, so skin 2 has mission 0 and skin 15 has mission 13.
    for (const auto& [skinId, rankNeedId] : k_MISSIONS)
      table.push_back(std::make_unique<RankMissionData>(id++, skinId, rankNeedId));
    return table;
  }();
  return s_missionTable;
}

const MissionData* MissionData::GetBySkinId(int skinId) {
  for (const auto& mission : MissionTable())
    if (mission->skinId() == skinId) return mission.get();
  return nullptr;
}

bool RankMissionData::IsAccomplished(const UserData& userData) const {
  return userData.Rank.Value().ID >= m_rankNeedId;
}

std::string RankMissionData::Description() const {
  const RankData rank = RankData::GetById(m_rankNeedId);
  std::string tier = rank.Name;
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : tier) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The number shown is the row's Rank field, not the ID that IsAccomplished compares.
  return "Achieve " + tier + " rank " + std::to_string(rank.Rank);
}

std::pair<int, int> RankMissionData::Progress(const UserData& userData) const {
  return {userData.Rank.Value().ID, m_rankNeedId};
}

}  // namespace gf
