/*
 * Checks the skin and bullet catalogues row by row, and how their entries find models through the
 * Resources registry. A static initialiser registers four models before the tests run; other
 * models are missing at first, and some are added inside a test to show that a failed lookup is
 * tried again. The registry is shared and nothing here undoes a registration, so each test uses
 * paths of its own for models it expects to be missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "profile/BulletData.h"
#include "profile/SkinData.h"

namespace gf {
namespace {

// Models registered the way the asset library does it, before any test touches a table, so that the
// first Table() call meets them.
TemplateRef Registered(const std::string& path) {
  // Asks the registry as it is now and gives null for an unknown path instead of attempting the
  // load.
  return Resources::Exists(path) ? Resources::LoadTemplate(path) : nullptr;
}
// The bool exists only to make the lambda run during static initialisation.
const bool s_registered = [] {
  for (const char* path : {"Prefabs/Characters/Character_01", "Prefabs/Bullets/Bullet_01", "Prefabs/Bullets/Bullet_SP",
                           "Prefabs/Bullets/Bullet_SP_B"})
    Resources::AddTemplate(path, [](GameObject&) {});
  return true;
}();

TEST(SkinDataTest, PathsNamesAndDescriptions) {
  const auto& table = SkinData::Table();
  ASSERT_EQ(table.size(), 15u);
  // IDs are the row index plus one, so table[6] below is skin 7 and its path ends in 07.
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
  const TemplateRef dog = Registered("Prefabs/Characters/Character_01");
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(table[0].LoadPrefab(), dog);
  // The stored entry keeps the model it loaded, even when the registry changes later.
  Resources::AddTemplate("Prefabs/Characters/Character_01", [](GameObject&) {});
  EXPECT_EQ(table[0].LoadPrefab(), dog);
  // The copy is made after the registry entry was replaced, so getting the old model shows that
  // the loaded reference is copied along.
  const SkinData copy = table[0];
  EXPECT_EQ(copy.LoadPrefab(), dog);

  const std::string path = "Prefabs/Characters/Character_05";
  LogCapture log;
  // The null result must not be remembered as final: the same entry finds the model once it is
  // registered.
  EXPECT_EQ(table[4].LoadPrefab(), nullptr);
  EXPECT_TRUE(log.Lines().empty());  // a missing model is no error
  const TemplateRef lion = Resources::AddTemplate(path, [](GameObject&) {});
  EXPECT_EQ(table[4].LoadPrefab(), lion);
}

TEST(BulletDataTest, OneBulletAndTheSpecialModels) {
  const auto& table = BulletData::Table();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].PrefabPath(), "Prefabs/Bullets/Bullet_01");
  EXPECT_EQ(table[0].ToString(), "[Id:1,Name:Normal Bullet,Description:]");
  EXPECT_EQ(table[0].LoadPrefab(), Registered("Prefabs/Bullets/Bullet_01"));

  const auto& special = BulletData::SpecialBulletPrefabs();
  ASSERT_EQ(special.size(), 5u);
  EXPECT_EQ(special[0], nullptr);
  EXPECT_EQ(special[1], Registered("Prefabs/Bullets/Bullet_SP_B"));
  // Without this check, the equality on the next line would also hold for two empty slots.
  EXPECT_NE(special[2], nullptr);
  EXPECT_EQ(special[2], special[3]);
  EXPECT_EQ(special[4], nullptr);  // not registered yet
  const TemplateRef doubled = Resources::AddTemplate("Prefabs/Bullets/Bullet_SP_C", [](GameObject&) {});
  // Fetching the list again gives the empty slot another lookup, so slot 4 is filled without a
  // restart.
  EXPECT_EQ(BulletData::SpecialBulletPrefabs()[4], doubled);
}

}  // namespace
}  // namespace gf
