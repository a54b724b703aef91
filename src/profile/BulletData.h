#pragma once
// The bullet catalogue (one kind) and the models of the special bullet kinds that items give.
#include <array>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace gf {

class BulletData {
 public:
  static constexpr const char* k_prefabPathBase = "Prefabs/Bullets/Bullet_";
  // Resource paths of the special models by the simulation's BulletType (NORMAL, SLOW, SUPER, FAST,
  // DOUBLE); NORMAL has none: the shooter's own bullet model is used.
  static constexpr std::array<const char*, 5> k_specialBulletPaths = {
      nullptr, "Prefabs/Bullets/Bullet_SP_B", "Prefabs/Bullets/Bullet_SP", "Prefabs/Bullets/Bullet_SP",
      "Prefabs/Bullets/Bullet_SP_C"};

  BulletData(int id, std::string name, std::string description)
      : m_id(id), m_name(std::move(name)), m_description(std::move(description)) {}

  // The entries; Table()[id - 1] has that id. Built, with models loaded, on first use.
  static const std::vector<BulletData>& Table();
  // The five special models by BulletType, loaded on first use (entry 0 always null). Entries the
  // resource store did not have are tried again at the next call.
  static const std::array<TemplateRef, 5>& SpecialBulletPrefabs();

  TemplateRef LoadPrefab() const;

  int Id() const { return m_id; }
  const std::string& Name() const { return m_name; }
  const std::string& Description() const { return m_description; }
  // "Prefabs/Bullets/Bullet_01".
  std::string PrefabPath() const;
  // "[Id:1,Name:Normal Bullet,Description:]".
  std::string ToString() const;

 private:
  int m_id;
  std::string m_name;
  std::string m_description;
  mutable TemplateRef m_prefab;
};

}  // namespace gf
