#pragma once
// Missions: goals whose accomplishment grants a skin. Every skin but the first has one; the only kind
// is the rank mission ("reach rank N"). The table is built once, on first use.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gf {

class UserData;

class MissionData {
 public:
  MissionData(int id, int skinId) : m_id(id), m_skinId(skinId) {}
  virtual ~MissionData() = default;
  MissionData(const MissionData&) = delete;
  MissionData& operator=(const MissionData&) = delete;

  virtual bool IsAccomplished(const UserData& userData) const = 0;
  // The text shown as the description of the skin it grants.
  virtual std::string Description() const = 0;
  // (current, needed).
  virtual std::pair<int, int> Progress(const UserData& userData) const = 0;

  int id() const { return m_id; }
  int skinId() const { return m_skinId; }

  // The 14 missions in table order (skins 2 … 15).
  static const std::vector<std::unique_ptr<MissionData>>& MissionTable();
  // The mission that grants this skin, or null when the skin has none.
  static const MissionData* GetBySkinId(int skinId);

 private:
  int m_id;
  int m_skinId;
};

class RankMissionData : public MissionData {
 public:
  RankMissionData(int id, int skinId, int rankNeedId) : MissionData(id, skinId), m_rankNeedId(rankNeedId) {}

  // The profile's rank ID has reached rankNeedId.
  bool IsAccomplished(const UserData& userData) const override;
  // "Achieve bronze rank 3".
  std::string Description() const override;
  // (the profile's rank ID, rankNeedId).
  std::pair<int, int> Progress(const UserData& userData) const override;

  int GetRankNeedId() const { return m_rankNeedId; }

 private:
  int m_rankNeedId;
};

}  // namespace gf
