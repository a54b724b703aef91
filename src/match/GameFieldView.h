#pragma once
// GameFieldView: the match drawn — the characters with their name boards, the bullets and items
// from pools made at set-up, the turn arrow — as two consecutive states blended into one frame.
// Owned by the match driver, which keeps the public front; it publishes the deaths, shots, kills
// and armour pings the drawing reveals through the driver's streams.
#include <array>
#include <deque>
#include <map>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Object.h"
#include "engine/Resources.h"
#include "match/HitboxView.h"
#include "sim/GameState.h"

namespace gf {

class GameFieldController;
class GameObject;
class Transform;

class GameFieldView {
 public:
  // Makes every object of the match under the driver's object; the driver's participants are set.
  void Build(GameFieldController& field);
  // Draws prev blended toward next by t in [0, 1]; does nothing when prev is null.
  void Render(const GameState* prevState, const GameState* nextState, float t);

  // World height at a board point of floor logicZ, with the height change across its tile in dx
  // (horizontal corridors) or dy (vertical corridors); flat tiles give their own height and 0, 0.
  static float InterpolateHeight(std::span<const uint32_t> vertHeight, std::span<const uint32_t> heights,
                                 std::span<const int32_t> connections, float logicX, float logicY, int logicZ,
                                 float& dx, float& dy);

  const std::vector<Ref<GameObject>>& PlayerObjs() const { return m_playerObjs; }
  // Participant i's character, or null.
  GameObject* Character(int participant) const;
  // The object drawn for each bullet slot, or null.
  GameObject* BulletObject(int slot) const { return m_bulletObjs[slot].Get(); }
  GameObject* ItemObject(ItemType type, int slot) const;
  GameObject* ArrowObject() const { return m_arrowObj.Get(); }
  const HitboxView& Hitboxes() const { return m_hitboxes; }

 private:
  Transform& Root() const;
  void CreateCharacters();
  void InitBulletPool();
  void InitSpecialBulletPool(BulletType type, int count);
  GameObject* InstantiateBullet(int userIndex);
  GameObject* InstantiateSpecialBullet(BulletType type);
  GameObject* GetBulletObject(int userIndex, BulletType type);
  void ReleaseBulletObject(int userIndex, GameObject* object, BulletType type);
  void SetPlayerScreenPos();
  void RenderBullets(const GameState& prev, const GameState& next, float t, float u);
  void RenderItems(const GameState& prev, const GameState& next, float t, float u, float s);
  void RenderCharacters(const GameState& prev, const GameState& next, float t, float u, float s);
  void RenderArrow(const PlayerState& p, const PlayerState& n, float s, glm::vec3 at);

  GameFieldController* m_field = nullptr;
  std::vector<Ref<GameObject>> m_playerObjs;
  std::vector<bool> m_playerObjEnables;
  std::vector<TemplateRef> m_bulletPrefabs;
  std::array<TemplateRef, 5> m_specialBulletPrefabs{};
  std::map<int, std::deque<Ref<GameObject>>> m_bulletObjPool;
  std::map<int, std::deque<Ref<GameObject>>> m_specialBulletObjPool;
  // Every slot the state has, not only n × 4: a participant who fires often uses higher slots.
  std::array<Ref<GameObject>, GameState::k_MAX_BULLET_NUMBER> m_bulletObjs{};
  std::array<BulletType, GameState::k_MAX_BULLET_NUMBER> m_bulletObjTypes{};
  std::array<int, GameState::k_MAX_BULLET_NUMBER> m_bulletObjOwners{};
  std::array<TemplateRef, GameState::k_ITEM_TYPE_COUNT> m_itemPrefabs{};
  std::array<std::array<Ref<GameObject>, GameState::k_MAX_ITEM_NUMBER>, GameState::k_ITEM_TYPE_COUNT> m_itemObjs{};
  Ref<GameObject> m_arrowObj;
  HitboxView m_hitboxes;
};

}  // namespace gf
