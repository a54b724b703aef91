#pragma once
// The skin catalogue: the 15 animal characters. Entries are plain values; the table is built on first
// use and every stored entry then loads its model, so later copies carry it.
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace gf {

class UserData;

class SkinData {
 public:
  static constexpr const char* k_prefabPathBase = "Prefabs/Characters/Character_";

  SkinData(int id, std::string name, std::string description)
      : m_id(id), m_name(std::move(name)), m_description(std::move(description)) {}

  // The 15 entries; Table()[id - 1] has that id.
  static const std::vector<SkinData>& Table();
  // Grants the skins whose rank missions the profile has accomplished and queues them for the
  // new-skin announcement. Run after every rank change.
  static void GetSkinByRank(UserData& userData);

  // The model template, loaded from the engine's resources at PrefabPath on first need; null, without
  // a message, while nothing is registered there (the next call tries again).
  TemplateRef LoadPrefab() const;

  int Id() const { return m_id; }
  const std::string& Name() const { return m_name; }
  // The mission text of the skin's mission ("Achieve silver rank 1"), else its own text.
  std::string Description() const;
  // "Prefabs/Characters/Character_07".
  std::string PrefabPath() const;
  // "[Id:1,Name:Dog,Description:Your first having]".
  std::string ToString() const;

 private:
  int m_id;
  std::string m_name;
  std::string m_description;
  mutable TemplateRef m_prefab;
};

}  // namespace gf
