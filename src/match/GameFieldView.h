#pragma once
// GameFieldView: the match drawn — the characters with their name boards, the bullets and items
// from pools made at set-up, the turn arrow — as two consecutive states blended into one frame.
// Owned by the match driver, which keeps the public front; the view sees the driver only through
// the FieldViewLinks it is built with, and tells the deaths, shots, kills and armour pings the
// drawing reveals through the driver's outlets there.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Reactive.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "match/HitboxView.h"
#include "sim/GameState.h"

namespace gf {

class GamePlayEffectController;
class GameObject;
class IUserInfo;
class Transform;
struct MatchEvents;

// One death as the field view shows it: the participant's state, its index and the reason.
struct PlayerDeadEvent {
  PlayerState player;
  int index = 0;
  PlayerDeadReason reason = PlayerDeadReason::NONE;
};

// The match driver as its drawing sees it: a read-only view of the match's set-up, and the
// driver's outlets for what the drawing reveals, told in the order the drawing finds it. The driver
// fills it before Build; what it points to lives as long as the driver.
struct FieldViewLinks {
  // ---- Read ----
  Transform* root = nullptr;                    // the driver's object: everything drawn hangs here
  std::span<IUserInfo* const> participants;     // 0 = the local player; read at Build only
  TemplateRef signboardPrefab;                  // a name board under each character, or null
  GamePlayEffectController* effects = nullptr;  // handed to the dead-moves, or null
  // ---- Told ----
  MatchEvents* events = nullptr;                      // name boards made, shots, armour pings
  Subject<PlayerDeadEvent>* deaths = nullptr;         // each death once it shows, or null
  std::vector<glm::vec2>* screenPositions = nullptr;  // viewport position per participant
  std::function<void(int killer, int dead)> creditKill;  // a fatal hit shown: counted and ranked
};

class GameFieldView {
 public:
  // Makes every object of the match under `links.root`, one character per participant.
  void Build(FieldViewLinks links);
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

  FieldViewLinks m_links;
  int m_participants = 0;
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
