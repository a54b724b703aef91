/*
 * Keeps the skin and bullet catalogues as tables built on first use, with each entry caching its
 * own model after a successful load. Both kinds share the helpers for paths, quiet loading and
 * text. Skins also depend on the mission table, which supplies their descriptions and decides in
 * GetSkinByRank which ones a profile has earned.
 */
#include <cstdio>

#include "profile/BulletData.h"
#include "profile/MissionData.h"
#include "profile/SkinData.h"
#include "profile/UserData.h"
#include "profile/UserTempData.h"

namespace gf {
namespace {

// Quiet when nothing is registered yet: a missing model is retried at the next call.
TemplateRef LoadIfRegistered(const std::string& path) {
  return Resources::Exists(path) ? Resources::LoadTemplate(path) : nullptr;
}

// "<base>07": the ID with at least two digits.
std::string PathWithId(const char* base, int id) {
  // Two digits are a minimum, not a limit: 7 gives "07" and 123 gives "123". The buffer holds any
  // 32-bit int with its sign and terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", id);
  return std::string(base) + digits;
}

template <typename Entry>
std::string EntryText(const Entry& entry) {
  return "[Id:" + std::to_string(entry.Id()) + ",Name:" + entry.Name() + ",Description:" + entry.Description() +
         "]";
}

}  // namespace

const std::vector<SkinData>& SkinData::Table() {
  static const std::vector<SkinData> s_table = [] {
    std::vector<SkinData> table = {
        {1, "Dog", "Your first having"}, {2, "Cat", ""},           {3, "Rabbit", ""},
        {4, "PolarBear", ""},            {5, "Lion", ""},          {6, "Panda", ""},
        {7, "Hippopotamus", ""},         {8, "Crocodile", ""},     {9, "Chicken", ""},
        {10, "Elelphant", ""},           {11, "Deer", ""},         {12, "Giraffe", ""},
        {13, "Donkey", ""},              {14, "Holstein", ""},     {15, "Penguin", ""},
    };
    // Preloading fills the caches while the table is built; an entry whose model is not registered
    // yet stays null and can still load later through LoadPrefab.
    for (const auto& skin : table) skin.LoadPrefab();
    return table;
  }();
  return s_table;
}

TemplateRef SkinData::LoadPrefab() const {
  if (!m_prefab) m_prefab = LoadIfRegistered(PrefabPath());
  return m_prefab;
}

std::string SkinData::Description() const {
  // The mission's text wins over the stored one. Skin 1 has no mission, so it shows its own
  // description.
  if (const MissionData* mission = MissionData::GetBySkinId(m_id)) return mission->Description();
  return m_description;
}

std::string SkinData::PrefabPath() const { return PathWithId(k_prefabPathBase, m_id); }
std::string SkinData::ToString() const { return EntryText(*this); }

void SkinData::GetSkinByRank(UserData& userData) {
  for (const auto& mission : MissionData::MissionTable()) {
    // Other kinds of mission are left alone here.
    if (!dynamic_cast<const RankMissionData*>(mission.get())) continue;
    // Owned skins are skipped before the grant, so a repeated call does not report the same skin
    // as new again.
    if (userData.HasSkin(mission->skinId())) continue;
    if (!mission->IsAccomplished(userData)) continue;
    userData.GetSkin(mission->skinId());
    UserTempDataManager::AddSkinIdGot(mission->skinId());
  }
}

const std::vector<BulletData>& BulletData::Table() {
  static const std::vector<BulletData> s_table = [] {
    std::vector<BulletData> table = {{1, "Normal Bullet", ""}};
    for (const auto& bullet : table) bullet.LoadPrefab();
    return table;
  }();
  return s_table;
}

const std::array<TemplateRef, 5>& BulletData::SpecialBulletPrefabs() {
  static std::array<TemplateRef, 5> s_specialBulletPrefab{};
  // Runs at every call but loads only the gaps. Entry 0 has a null path, which must be tested
  // before it is turned into a string.
  for (size_t i = 0; i < s_specialBulletPrefab.size(); ++i)
    if (!s_specialBulletPrefab[i] && k_specialBulletPaths[i])
      s_specialBulletPrefab[i] = LoadIfRegistered(k_specialBulletPaths[i]);
  return s_specialBulletPrefab;
}

TemplateRef BulletData::LoadPrefab() const {
  if (!m_prefab) m_prefab = LoadIfRegistered(PrefabPath());
  return m_prefab;
}

std::string BulletData::PrefabPath() const { return PathWithId(k_prefabPathBase, m_id); }
std::string BulletData::ToString() const { return EntryText(*this); }

}  // namespace gf
