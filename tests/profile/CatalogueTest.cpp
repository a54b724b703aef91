#include <gtest/gtest.h>

#include <map>
#include <string>

#include "profile/BulletData.h"
#include "profile/SkinData.h"

namespace gf {
namespace {

// Stands in for the engine's resource store: knows the paths it was given, counts the lookups.
class FakePrefabStore : public IPrefabLoader {
 public:
  PrefabRef LoadPrefab(const std::string& path) override {
    ++m_loads[path];
    auto found = m_known.find(path);
    return found == m_known.end() ? nullptr : reinterpret_cast<PrefabRef>(&found->second);
  }
  void Know(const std::string& path) { m_known[path] = path; }
  PrefabRef Ref(const std::string& path) { return reinterpret_cast<PrefabRef>(&m_known.at(path)); }
  int Loads(const std::string& path) { return m_loads[path]; }

 private:
  std::map<std::string, std::string> m_known;
  std::map<std::string, int> m_loads;
};

// Installed before any test touches a table, so the first Table() call meets it.
FakePrefabStore& Store() {
  static FakePrefabStore s_store = [] {
    FakePrefabStore store;
    store.Know("Prefabs/Characters/Character_01");
    store.Know("Prefabs/Bullets/Bullet_01");
    store.Know("Prefabs/Bullets/Bullet_SP");
    store.Know("Prefabs/Bullets/Bullet_SP_B");
    return store;
  }();
  return s_store;
}
const bool s_installed = (PrefabLoader::SetLoader(&Store()), true);

TEST(SkinDataTest, PathsNamesAndDescriptions) {
  const auto& table = SkinData::Table();
  ASSERT_EQ(table.size(), 15u);
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].Id(), static_cast<int>(i) + 1);
  EXPECT_EQ(table[0].PrefabPath(), "Prefabs/Characters/Character_01");
  EXPECT_EQ(table[6].PrefabPath(), "Prefabs/Characters/Character_07");
  EXPECT_EQ(table[11].PrefabPath(), "Prefabs/Characters/Character_12");
  EXPECT_EQ(table[14].PrefabPath(), "Prefabs/Characters/Character_15");
  EXPECT_EQ(table[0].Description(), "Your first having");
  EXPECT_EQ(table[1].Description(), "Achieve bronze rank 3");
  EXPECT_EQ(table[14].Description(), "Achieve legend rank 20");
  EXPECT_EQ(table[9].Name(), "Elelphant");
  EXPECT_EQ(table[0].ToString(), "[Id:1,Name:Dog,Description:Your first having]");
}

TEST(SkinDataTest, ModelsLoadWithTheTableAndMissingOnesAreRetried) {
  const auto& table = SkinData::Table();
  EXPECT_EQ(table[0].LoadPrefab(), Store().Ref("Prefabs/Characters/Character_01"));
  EXPECT_EQ(Store().Loads("Prefabs/Characters/Character_01"), 1);  // loaded once, at the table build
  const SkinData copy = table[0];
  EXPECT_EQ(copy.LoadPrefab(), Store().Ref("Prefabs/Characters/Character_01"));

  const std::string path = "Prefabs/Characters/Character_05";
  EXPECT_EQ(table[4].LoadPrefab(), nullptr);
  const int before = Store().Loads(path);
  Store().Know(path);
  EXPECT_EQ(table[4].LoadPrefab(), Store().Ref(path));
  EXPECT_EQ(table[4].LoadPrefab(), Store().Ref(path));
  EXPECT_EQ(Store().Loads(path), before + 1);
}

TEST(BulletDataTest, OneBulletAndTheSpecialModels) {
  const auto& table = BulletData::Table();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].PrefabPath(), "Prefabs/Bullets/Bullet_01");
  EXPECT_EQ(table[0].ToString(), "[Id:1,Name:Normal Bullet,Description:]");
  EXPECT_EQ(table[0].LoadPrefab(), Store().Ref("Prefabs/Bullets/Bullet_01"));

  const auto& special = BulletData::SpecialBulletPrefabs();
  ASSERT_EQ(special.size(), 5u);
  EXPECT_EQ(special[0], nullptr);
  EXPECT_EQ(special[1], Store().Ref("Prefabs/Bullets/Bullet_SP_B"));
  EXPECT_EQ(special[2], Store().Ref("Prefabs/Bullets/Bullet_SP"));
  EXPECT_EQ(special[2], special[3]);
  EXPECT_EQ(special[4], nullptr);  // not in the store yet
  Store().Know("Prefabs/Bullets/Bullet_SP_C");
  EXPECT_EQ(BulletData::SpecialBulletPrefabs()[4], Store().Ref("Prefabs/Bullets/Bullet_SP_C"));
}

}  // namespace
}  // namespace gf
