/*
 * Draws the match by blending two successive simulation states into scene objects. Build has to
 * run first: it stores the links, then makes the characters, the bullet pools, the item templates
 * and the turn arrow. Render then takes the earlier state, the later one and the fraction t
 * between them, and updates bullets, items and characters in that order. Objects stay bound to
 * their state slots between frames, and those bindings also decide when a shot, kill or death is
 * reported. Logic x maps to world x and logic y to world z times 3, with heights read from the
 * earlier state's board.
 */
#include "match/GameFieldView.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "match/CameraController.h"
#include "match/FieldSpace.h"
#include "match/MatchEvents.h"
#include "match/MatchSettings.h"
#include "match/death/DeadMoveController.h"
#include "match/PlayerSignboardController.h"
#include "profile/IUserInfo.h"
#include "profile/SkinData.h"
#include "profile/BulletData.h"
#include "sim/MathUtils.h"

namespace gf {

namespace {
constexpr float k_RAD_TO_DEG = 57.2957795f;
constexpr float k_BULLET_HEIGHT = 2.0f;       // bullets fly this far above the road
constexpr float k_ITEM_HEIGHT = 0.4f;         // items rest this far above it
constexpr float k_ITEM_GRAVITY = 0.026665f;   // world units per frame² of a dropped item's arc
constexpr float k_HOP_HEIGHT = 16.5f;         // a stunned hop peaks at a quarter of this
constexpr float k_ARROW_HEIGHT = 1.25f;
constexpr float k_NO_TURN_PLAYER_SCALE = 1.3f;  // a trapped character is drawn larger
// Start sizes of the special bullet queues by BulletType (SUPER grows on demand).
constexpr std::array<int, 5> k_SPECIAL_POOL_SIZES{0, 4, 0, 4, 8};

// Relies on the numeric values of Direction being successive quarter turns: value 3 gives 270
// degrees.
float Yaw(Direction d) { return 90.0f * static_cast<float>(static_cast<int>(d)); }

// Blends two yaws the short way round.
float BlendYaw(float from, float to, float s) {
  // Raises the smaller yaw by a full turn: from 270 to 0 becomes 270 to 360, so halfway is 315 and
  // not 135. The result may reach 360.
  if (std::fabs(from - to) > 180.0f) (from < to ? from : to) += 360.0f;
  return (1.0f - s) * from + s * to;
}

// Nose-up pitch (negative) of a record facing d on a tile whose height changes by (dx, dy).
float Pitch(Direction d, float dx, float dy) {
  // A tile is 3 world units deep along y but 1 wide along x, hence the two divisors. Facing UP
  // with dy = 3 gives -45 degrees, and so does facing RIGHT with dx = 1.
  switch (d) {
    case Direction::UP: return std::atan2(-dy, 3.0f) * k_RAD_TO_DEG;
    case Direction::RIGHT: return std::atan2(-dx, 1.0f) * k_RAD_TO_DEG;
    case Direction::DOWN: return std::atan2(dy, 3.0f) * k_RAD_TO_DEG;
    case Direction::LEFT: return std::atan2(dx, 1.0f) * k_RAD_TO_DEG;
  }
  return 0.0f;
}

// The turn a record has queued, if it is a real turn (not straight on, not back).
bool PendingTurn(const PlayerState& r, Direction& turn) {
  // On false `turn` is left unwritten, so callers must test the result before reading it.
  if (r.m_nextRotation == r.m_direction || r.m_nextRotation == GameState::TurnAround(r.m_direction)) return false;
  turn = r.m_nextRotation;
  return true;
}

// Holds views into the board shape and owns nothing, so it must not outlive the state it was made
// from.
struct Heights {
  std::span<const uint32_t> vert, tile;
  std::span<const int32_t> conn;
  float At(float x, float y, int z, float& dx, float& dy) const {
    return GameFieldView::InterpolateHeight(vert, tile, conn, x, y, z, dx, dy);
  }
  float At(float x, float y, int z) const {
    float dx, dy;
    return At(x, y, z, dx, dy);
  }
};

Heights HeightsOf(const GameState& state) {
  // The state must have a shape; the pointer is not tested.
  const GameBoardShape& shape = *state.m_shape;
  return Heights{shape.m_vertHeight, shape.m_height, shape.m_connections};
}

void SetActiveIfNeeded(GameObject* object, bool active) {
  // Null is accepted, and SetActive is called only on a real change.
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}
}  // namespace

// ---- Heights --------------------------------------------------------------------------------------

float GameFieldView::InterpolateHeight(std::span<const uint32_t> vertHeight, std::span<const uint32_t> heights,
                                             std::span<const int32_t> connections, float logicX, float logicY,
                                             int logicZ, float& dx, float& dy) {
  constexpr int W = GameBoardShape::k_BOARD_WIDTH;
  // The upper limits keep the cell within columns 0 to 62 and rows 0 to 16, the same bounds the
  // neighbour tests below use.
  const float x = std::clamp(logicX, 0.0f, 62.5f);
  const float y = std::clamp(logicY, 0.0f, 16.5f);
  const int cx = static_cast<int>(std::floor(x));
  const int cy = static_cast<int>(std::floor(y));
  const int i = logicZ * GameBoardShape::k_BOARD_LEN + cy * W + cx;
  dx = dy = 0.0f;
  // A floor outside the board reads as height 0 with no slope.
  if (i < 0 || static_cast<size_t>(i) >= connections.size()) return 0.0f;
  const int c = connections[i];
  // Does no bounds check of its own, so each use tests the neighbour's coordinate first.
  auto connected = [&](int nx, int ny) { return connections[logicZ * GameBoardShape::k_BOARD_LEN + ny * W + nx] != 0; };

  // Straight corridors blend between the heights of their two edges; everything else is flat.
  int nearX = cx, nearY = cy, farX = cx, farY = cy;
  float f;
  // The match is exact: a tile with a third opening, a corner or a dead end falls through to the
  // flat branch, where dx and dy stay 0.
  if (c == (FieldSpace::k_UP | FieldSpace::k_DOWN)) {
    if (cy >= 1 && connected(cx, cy - 1)) nearY = cy - 1;
    if (cy + 1 <= 16 && connected(cx, cy + 1)) farY = cy + 1;
    f = y - static_cast<float>(cy);
  } else if (c == (FieldSpace::k_LEFT | FieldSpace::k_RIGHT)) {
    if (cx >= 1 && connected(cx - 1, cy)) nearX = cx - 1;
    if (cx + 1 <= 62 && connected(cx + 1, cy)) farX = cx + 1;
    f = x - static_cast<float>(cx);
  } else {
    return static_cast<float>(heights[i]) * FieldSpace::k_HEIGHT_MULT;
  }
  auto edge = [&](int nx, int ny) {
    // With no connected neighbour on that side, the tile's own height stands in for the edge
    // height.
    if (nx == cx && ny == cy) return static_cast<float>(heights[i]) * FieldSpace::k_HEIGHT_MULT;
    return static_cast<float>(vertHeight[GameBoardShape::GetEdgeIndex(cx, nx, cy, ny, logicZ)]) * FieldSpace::k_HEIGHT_MULT;
  };
  const float m = edge(nearX, nearY);
  const float o = edge(farX, farY);
  if (c == (FieldSpace::k_UP | FieldSpace::k_DOWN)) dy = o - m; else dx = o - m;
  // f runs from 0 at the near edge to 1 at the far one. With edges at 1.0 and 2.0 and y = 4.25, f
  // is 0.25, the height 1.25 and dy 1.0.
  return f * o + (1.0f - f) * m;
}

void GameFieldView::Build(FieldViewLinks links) {
  m_links = std::move(links);
  // The creation steps below size their arrays and loops by this count, so it is set before them.
  m_participants = static_cast<int>(m_links.participants.size());
  CreateCharacters();
  InitBulletPool();
  // A pool size of 0 still loads the type's prefab, which GetBulletObject needs to grow the queue
  // later. k_SPECIAL_POOL_SIZES must have an entry for each type below MAX.
  for (int type = 1; type < static_cast<int>(BulletType::MAX); ++type)
    InitSpecialBulletPool(static_cast<BulletType>(type), k_SPECIAL_POOL_SIZES[type]);
  // A kind without a resource keeps a null template, and RenderItems then makes a bare node for
  // it.
  for (int type = 0; type < GameState::k_ITEM_TYPE_COUNT; ++type)
    m_itemPrefabs[type] = Resources::Exists(FieldSpace::k_ITEM_PATH + std::to_string(type))
                              ? Resources::LoadTemplate(FieldSpace::k_ITEM_PATH + std::to_string(type))
                              : nullptr;
  if (Resources::Exists(FieldSpace::k_ARROW_PATH)) {
    m_arrowObj = Instantiate(Resources::LoadTemplate(FieldSpace::k_ARROW_PATH), &Root());
    if (m_arrowObj) m_arrowObj->SetActive(false);
  }
}

void GameFieldView::CreateCharacters() {
  m_playerObjs.assign(m_participants, nullptr);
  // All start as not shown, so RenderCharacters switches a character on at the first step whose
  // two records both have it active.
  m_playerObjEnables.assign(m_participants, false);
  const auto& skins = SkinData::Table();
  for (int i = 0; i < m_participants; ++i) {
    // Skin ids count from 1 while the table counts from 0: id 0 is raised to 1 and reads skins[0].
    const int skinId = std::clamp(m_links.participants[i]->GetSkinIdForNextBattle(), 1, static_cast<int>(skins.size()));
    TemplateRef model = skins[skinId - 1].LoadPrefab();
    // Without a model the participant still needs a node for the camera and the HUD to follow.
    GameObject* character = model ? Instantiate(model, &Root()) : nullptr;
    if (!character) {
      LogWarning("[Character] No model at ", skins[skinId - 1].PrefabPath(), "?");
      character = GameObject::Create("Character_" + std::to_string(skinId), &Root());
    }
    character->SetActive(false);
    m_playerObjs[i] = character;
    if (m_links.signboardPrefab) {
      // As a child of the character, the board moves and hides with it.
      GameObject* board = Instantiate(m_links.signboardPrefab, &character->GetTransform());
      if (PlayerSignboardController* sign = board ? board->GetComponent<PlayerSignboardController>() : nullptr) {
        sign->SetText(m_links.participants[i]->GetName());
        sign->SetPlayerId(i);
      } else if (board) {
        board->SetActive(false);
        LogError("[Character] Couldn't get PlayerSignboardController?");
      }
      if (board) m_links.events->signboardMade.OnNext({board, m_links.participants[i]->GetName(), i});
    }
  }
}

// ---- Bullet and item objects ----------------------------------------------------------------------

GameObject* GameFieldView::InstantiateBullet(int userIndex) {
  GameObject* object = m_bulletPrefabs[userIndex] ? Instantiate(m_bulletPrefabs[userIndex], &Root()) : nullptr;
  // Falls back to an empty node, so a missing prefab costs the looks of the bullet but not its
  // slot handling or its events.
  if (!object) object = GameObject::Create("Bullet", &Root());
  object->SetActive(false);
  return object;
}

GameObject* GameFieldView::InstantiateSpecialBullet(BulletType type) {
  const TemplateRef& prefab = m_specialBulletPrefabs[static_cast<int>(type)];
  GameObject* object = prefab ? Instantiate(prefab, &Root()) : nullptr;
  if (!object) object = GameObject::Create("SpecialBullet", &Root());
  object->SetActive(false);
  return object;
}

void GameFieldView::InitBulletPool() {
  m_bulletPrefabs.assign(m_participants, nullptr);
  const auto& bullets = BulletData::Table();
  for (int i = 0; i < m_participants; ++i) {
    // Ids count from 1 here too, so id 3 reads bullets[2]; ids out of range go to the nearest end
    // of the table.
    const int id = std::clamp(m_links.participants[i]->GetBulletIdForNextBattle(), 1, static_cast<int>(bullets.size()));
    m_bulletPrefabs[i] = bullets[id - 1].LoadPrefab();
    auto& queue = m_bulletObjPool[i];
    for (int k = 0; k < GameState::k_BULLET_PER_PLAYER; ++k) queue.push_back(InstantiateBullet(i));
  }
}

void GameFieldView::InitSpecialBulletPool(BulletType type, int count) {
  m_specialBulletPrefabs[static_cast<int>(type)] = BulletData::SpecialBulletPrefabs()[static_cast<int>(type)];
  auto& queue = m_specialBulletObjPool[static_cast<int>(type)];
  for (int k = 0; k < count; ++k) queue.push_back(InstantiateSpecialBullet(type));
}

namespace {
// A bullet's trail and glow start afresh each time it is handed out and end when it goes back.
void SetParticlesPlaying(GameObject& object, bool playing) {
  std::vector<ParticleSystem*> systems;
  object.GetComponentsInChildren(systems, true);
  for (ParticleSystem* system : systems) {
    // Stop and Clear come first in both cases, so a reused bullet shows no particles left over
    // from its last flight.
    system->Stop();
    system->Clear();
    if (playing) system->Play();
  }
}
}  // namespace

GameObject* GameFieldView::GetBulletObject(int userIndex, BulletType type) {
  const bool normal = type == BulletType::NORMAL;
  // Normal bullets are pooled per participant, since each has a prefab of its own; special ones
  // are shared by type.
  auto& queue = normal ? m_bulletObjPool[userIndex] : m_specialBulletObjPool[static_cast<int>(type)];
  GameObject* object = nullptr;
  // Entries whose object no longer exists come out null and are dropped until a live one is found.
  while (!object && !queue.empty()) {
    object = queue.front().Get();
    queue.pop_front();
  }
  // An empty queue grows by one; objects come back through ReleaseBulletObject.
  if (!object) {
    object = normal && userIndex >= 0 && userIndex < m_participants ? InstantiateBullet(userIndex)
                                                                    : InstantiateSpecialBullet(type);
  }
  if (object) SetParticlesPlaying(*object, true);
  // The object is handed out still inactive; RenderBullets switches it on and takes that as the
  // moment of firing.
  return object;
}

// Owner and type must be those the object was taken with, or it ends up in a queue of bullets that
// look different.
void GameFieldView::ReleaseBulletObject(int userIndex, GameObject* object, BulletType type) {
  object->SetActive(false);
  SetParticlesPlaying(*object, false);
  if (type == BulletType::NORMAL) m_bulletObjPool[userIndex].push_back(object);
  else m_specialBulletObjPool[static_cast<int>(type)].push_back(object);
}

// Needs the links from Build, as the pointer is dereferenced unchecked.
Transform& GameFieldView::Root() const { return *m_links.root; }

GameObject* GameFieldView::Character(int participant) const {
  return participant >= 0 && participant < static_cast<int>(m_playerObjs.size()) ? m_playerObjs[participant].Get()
                                                                                   : nullptr;
}

GameObject* GameFieldView::ItemObject(ItemType type, int slot) const {
  const int t = static_cast<int>(type);
  if (t < 0 || t >= GameState::k_ITEM_TYPE_COUNT || slot < 0 || slot >= GameState::k_MAX_ITEM_NUMBER) return nullptr;
  // Null until RenderItems has first needed this kind in this slot.
  return m_itemObjs[t][slot].Get();
}

// ---- One frame ------------------------------------------------------------------------------------

void GameFieldView::SetPlayerScreenPos() {
  for (int i = 0; i < m_participants; ++i) {
    GameObject* character = m_playerObjs[i].Get();
    if (!character) continue;
    glm::vec3 viewport;
    // When the projection fails, the participant's previous screen position stays in place.
    if (CameraController::WorldToViewport(character->GetTransform().Position(), viewport))
      (*m_links.screenPositions)[i] = glm::vec2(viewport);
  }
}

void GameFieldView::Render(const GameState* prev, const GameState* next, float t) {
  if (!prev || !next) return;
  const float u = 1.0f - t;
  // t drives movement at constant speed, while the eased s is for turning and for shrinking taken
  // items.
  const float s = MathUtils::SmoothStep(t);
  SetPlayerScreenPos();  // before the characters move: last frame's positions
  RenderBullets(*prev, *next, t, u);
  RenderItems(*prev, *next, t, u, s);
  RenderCharacters(*prev, *next, t, u, s);
  m_hitboxes.Render(Root(), *prev, *next, t, MatchSettings::Current().showHitboxes);
}

void GameFieldView::RenderBullets(const GameState& prev, const GameState& next, float t, float u) {
  const Heights heights = HeightsOf(prev);
  MatchEvents& out = *m_links.events;
  // Every slot the state can use: a participant who fires often fills slots beyond n × 4.
  for (int b = 0; b < GameState::k_MAX_BULLET_NUMBER; ++b) {
    const BulletState& P = prev.m_bulletStates[b];
    const BulletState& N = next.m_bulletStates[b];
    GameObject* O = m_bulletObjs[b].Get();

    // A slot counts as in flight by its earlier record, so a bullet that ends during this step is
    // still drawn until the step is over. With no active later record it stands still at P.
    if (P.m_active && !P.m_hitting) {
      // In flight: appear, move, face along the bullet.
      const BulletState& S = N.m_active ? N : P;
      bool justFired = false;
      if (!O) {
        O = GetBulletObject(P.m_parent, P.m_type);
        m_bulletObjs[b] = O;
        // Owner and type are kept beside the object because the slot's record may describe another
        // bullet by the time this one is released.
        m_bulletObjOwners[b] = P.m_parent;
        m_bulletObjTypes[b] = P.m_type;
        justFired = true;
      }
      if (!O->ActiveSelf()) {
        O->SetActive(true);
        justFired = true;
      }
      const float wx = t * S.m_x.ToFloat() + u * P.m_x.ToFloat();
      const float wy = t * S.m_y.ToFloat() + u * P.m_y.ToFloat();
      // The height is sampled at the blended place, so the bullet follows the slope within a tile.
      const float h = heights.At(wx, wy, P.m_z) + k_BULLET_HEIGHT;
      O->GetTransform().SetLocalPosition({wx, h, 3.0f * wy});
      O->GetTransform().SetLocalEulerAngles({0.0f, Yaw(S.m_direction), 0.0f});
      if (justFired) {
        GameObject* shooter = P.m_parent >= 0 && P.m_parent < m_participants ? m_playerObjs[P.m_parent].Get() : nullptr;
        out.fired.OnNext({P.m_parent, shooter});
      }
      continue;
    }
    // Release below empties the slot, so later frames of the same step leave here and a kill is
    // not credited twice.
    if (!O) continue;

    // Ended: credit a kill (once, as the object goes back) or ping the armour of a survivor.
    if (N.m_hitting && N.m_hitPlayerId >= 0 && N.m_hitPlayerId < GameState::k_MAX_PLAYER_NUMBER) {
      const PlayerState& hit = next.m_playerStates[N.m_hitPlayerId];
      if (hit.m_deadReason == PlayerDeadReason::BULLET_HIT || hit.m_deadReason == PlayerDeadReason::SPECIAL_HIT) {
        m_links.creditKill(P.m_parent, N.m_hitPlayerId);
      } else if (hit.m_deadReason == PlayerDeadReason::NONE) {
        GameObject* target = N.m_hitPlayerId < m_participants ? m_playerObjs[N.m_hitPlayerId].Get() : nullptr;
        out.pingArmour.OnNext({O, target, hit.m_direction, N.m_direction});
      }
    }
    if (O->ActiveSelf()) {
      // The slot is cleared before the object returns to its pool, so the next bullet in this slot
      // draws a fresh one.
      m_bulletObjs[b] = nullptr;
      ReleaseBulletObject(m_bulletObjOwners[b], O, m_bulletObjTypes[b]);
    }
  }
}

void GameFieldView::RenderItems(const GameState& prev, const GameState& next, float t, float u, float s) {
  const Heights heights = HeightsOf(prev);
  for (int i = 0; i < GameState::k_MAX_ITEM_NUMBER; ++i) {
    const ItemState& P = prev.m_itemStates[i];
    const ItemState& Nraw = next.m_itemStates[i];
    const int type = static_cast<int>(P.m_type);
    // The type indexes the prefab and object arrays, so records with a kind outside them are
    // skipped.
    if (type < 0 || type >= GameState::k_ITEM_TYPE_COUNT) continue;
    Ref<GameObject>& slot = m_itemObjs[type][i];

    if (!P.m_active) {
      SetActiveIfNeeded(slot.Get(), false);
      continue;
    }
    // Made on first need per (kind, slot), then switched on and off.
    if (!slot) {
      GameObject* object = m_itemPrefabs[type] ? Instantiate(m_itemPrefabs[type], &Root()) : nullptr;
      slot = object ? object : GameObject::Create("Item", &Root());
    }
    SetActiveIfNeeded(slot.Get(), true);

    // A taken item shrinks away where it was.
    float k = Nraw.m_active ? 1.0f : 1.0f - s;
    // A taken item has no valid later place, so both ends of the blend use P and it shrinks on the
    // spot.
    const ItemState& N = Nraw.m_active ? Nraw : P;
    float x, y, h;
    if (prev.m_gameTime < P.m_activeTime) {
      // Still flying in along an arc from where it was dropped.
      const float G = static_cast<float>(std::max(1, P.m_activeTime - P.m_createdTime));
      const float D = static_cast<float>(prev.m_gameTime - P.m_createdTime);
      const float C = static_cast<float>(std::min(P.m_activeTime, next.m_gameTime) - P.m_createdTime);
      const float p = t * C / G + u * D / G;
      const float sx = P.m_sourceX.ToFloat(), sy = P.m_sourceY.ToFloat();
      const float tx = P.m_x.ToFloat(), ty = P.m_y.ToFloat();
      const float hS = heights.At(sx, sy, P.m_sourceZ) + k_ITEM_HEIGHT;
      const float hT = heights.At(tx, ty, P.m_z) + k_ITEM_HEIGHT;
      // This start speed makes arc(G) equal hT exactly, as the gravity terms cancel. On level
      // ground with G = 20 it is 0.5333, and the item peaks about 2.67 up at frame 10.
      const float v = (hT - hS) / G + k_ITEM_GRAVITY * G;
      auto arc = [&](float f) { return hS + v * f - k_ITEM_GRAVITY * f * f; };
      h = t * arc(C) + u * arc(D);
      x = sx + (tx - sx) * p;
      y = sy + (ty - sy) * p;
      // Uses the upper half of the easing curve, so the item grows to full size as it lands. It
      // multiplies k, so an item taken in mid-air shrinks as well.
      k *= MathUtils::SmoothStep(0.5f + 0.5f * p);
    } else {
      x = t * N.m_x.ToFloat() + u * P.m_x.ToFloat();
      y = t * N.m_y.ToFloat() + u * P.m_y.ToFloat();
      h = heights.At(x, y, P.m_z) + k_ITEM_HEIGHT;
    }
    Transform& node = slot->GetTransform();
    node.SetLocalPosition({x, h, 3.0f * y});
    node.SetLocalScale(glm::vec3(k));
  }
}

void GameFieldView::RenderCharacters(const GameState& prev, const GameState& next, float t, float u, float s) {
  const Heights heights = HeightsOf(prev);
  GameObject* arrow = m_arrowObj.Get();
  for (int i = 0; i < m_participants; ++i) {
    const PlayerState& P = prev.m_playerStates[i];
    const PlayerState& N = next.m_playerStates[i];
    GameObject* C = m_playerObjs[i].Get();
    if (!C) continue;
    Transform& node = C->GetTransform();

    // While the two records disagree, the shown flag is left alone; the switch below waits for the
    // step in which both agree.
    if (P.m_active != N.m_active) {
      // Appearing grows in; dying within this step still walks to its last place.
      if (N.m_active) node.SetLocalScale(glm::vec3(t));
    } else {
      // The flag remembers what is on screen, so a change is handled on the first frame that sees
      // it and not on the later frames of the step.
      if (m_playerObjEnables[i] != P.m_active) {
        if (m_playerObjEnables[i]) {
          // The death becomes visible: the character is no longer moved here but thrown by its
          // dead-move, and the death is told once.
          if (!AddDeadMove(*C, N.m_deadReason, m_links.effects)) C->SetActive(false);
          LogInfo("[GameField] participant ", i, " out (reason ", static_cast<int>(N.m_deadReason), ") at match frame ",
                  next.m_gameTime);
          if (m_links.deaths) m_links.deaths->OnNext(PlayerDeadEvent{N, i, N.m_deadReason});
        } else {
          C->SetActive(true);
        }
        // Updated on both paths; without it the death would be announced again on each frame.
        m_playerObjEnables[i] = P.m_active;
      }
      if (!P.m_active) {
        // The turn arrow belongs to participant 0, so it goes away with that character alone.
        if (i == 0) SetActiveIfNeeded(arrow, false);
        continue;
      }
      // Trapped (no turning) characters are drawn larger.
      if (P.m_noTurnEndTime != N.m_noTurnEndTime) node.SetLocalScale(glm::vec3(k_NO_TURN_PLAYER_SCALE));
      else if (next.m_gameTime >= P.m_noTurnEndTime) node.SetLocalScale(glm::vec3(1.0f));
    }

    // Place between the two records, on P's floor.
    float dxP, dyP, dxN, dyN;
    // The slopes found here and on the next line are used again for the pitch below.
    const float hP = heights.At(P.m_x.ToFloat(), P.m_y.ToFloat(), P.m_z, dxP, dyP);
    const float hN = heights.At(N.m_x.ToFloat(), N.m_y.ToFloat(), P.m_z, dxN, dyN);
    const float wx = t * N.m_x.ToFloat() + u * P.m_x.ToFloat();
    const float wz = 3.0f * (t * N.m_y.ToFloat() + u * P.m_y.ToFloat());
    float h = t * hN + u * hP;

    if (N.m_stunEndTime >= next.m_gameTime) {
      // Stunned: a hop that starts part-way up, peaks at a quarter of k_HOP_HEIGHT and lands.
      if (i == 0) SetActiveIfNeeded(arrow, false);
      const float inv = GameState::k_INV_STUN_FRAMES;
      // Stun progress at the later state: 1 minus the remaining frames times the inverse stun
      // length, so 1 when the stun ends on that frame.
      const float rN = 1.0f - static_cast<float>(N.m_stunEndTime - next.m_gameTime) * inv;
      // If the stun begins within this step, the earlier state has no progress of its own, and rN
      // serves for both ends.
      const float rP = prev.m_gameTime < P.m_stunEndTime ? 1.0f - static_cast<float>(P.m_stunEndTime - prev.m_gameTime) * inv : rN;
      float q = 0.25f + 0.75f * (u * rP + t * rN);
      q = q * q * (3.0f - 2.0f * q);
      // q(1 - q) is largest at q = 0.5. Progress 0 gives q = 0.25, eased to 0.156 and a lift of
      // about 2.18; progress 1/3 gives the peak of 4.125; progress 1 gives 0.
      h += k_HOP_HEIGHT * q * (1.0f - q);
    } else if (i == 0 && arrow) {
      RenderArrow(P, N, s, {wx, h, wz});
    }

    node.SetLocalPosition({wx, h, wz});
    // The camera takes logic coordinates, so the factor 3 in wz is undone.
    if (i == 0) CameraController::SetPlayerXY(wx, wz * 0.33333334f);

    // Tilt with the slope, turn smoothly.
    float aP = Pitch(P.m_direction, dxP, dyP);
    float aN = Pitch(N.m_direction, dxN, dyN);
    if (aN - aP > 180.0f) aN -= 360.0f;
    if (aP - aN > 180.0f) aP -= 360.0f;
    const float pitch = u * aP + t * aN;
    // Yaw uses the eased s and takes the short way round, while pitch follows t together with the
    // position.
    const float yaw = BlendYaw(Yaw(P.m_direction), Yaw(N.m_direction), s);
    node.SetLocalEulerAngles({pitch, yaw, 0.0f});
  }
}

void GameFieldView::RenderArrow(const PlayerState& P, const PlayerState& N, float s, glm::vec3 at) {
  // The caller has already checked that the arrow exists; the position below is set without
  // another test.
  GameObject* arrow = m_arrowObj.Get();
  Direction fromP, toN;
  const bool hasP = PendingTurn(P, fromP);
  const bool hasN = PendingTurn(N, toN);
  if (!hasP && !hasN) {
    SetActiveIfNeeded(arrow, false);
    return;
  }
  // If only one record has a queued turn, it serves as both ends and the arrow points there
  // without sweeping. With RIGHT queued in N alone, from and to are both RIGHT. This also keeps an
  // unwritten direction from being read.
  const Direction from = hasP ? fromP : toN;
  const Direction to = hasN ? toN : fromP;
  SetActiveIfNeeded(arrow, true);
  arrow->GetTransform().SetLocalPosition({at.x, at.y + k_ARROW_HEIGHT, at.z});
  arrow->GetTransform().SetLocalEulerAngles({0.0f, BlendYaw(Yaw(from), Yaw(to), s), 0.0f});
}

}  // namespace gf
