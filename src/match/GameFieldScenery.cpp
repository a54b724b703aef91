/*
 * Turns a board's shape tables into placed road pieces and poles, then takes the falling parts
 * away as the match clock advances. Templates are loaded first, because building only instantiates
 * what that step found. Building fills a list indexed by tile, and the later fall steps look their
 * pieces up in it by that same index. The still objects hang under one parent and are drawn as a
 * merged batch, so a change of material or the loss of a piece has to be followed by merging
 * again. Dropped pieces move to a second parent, outside the batch.
 */
#include "match/GameFieldScenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"
#include "match/FieldSpace.h"
#include "match/scenery/BlockDestroyController.h"
#include "match/scenery/BlockWarningManager.h"
#include "match/scenery/DynamiteController.h"
#include "match/scenery/FloorController.h"
#include "match/scenery/StageScenery.h"
#include "sim/GameState.h"

namespace gf {

namespace {
constexpr float k_RAD_TO_DEG = 57.2957795f;
constexpr float k_POSITION_EPSILON = 0.001f;  // world units; poles and pieces share cell centres

// The theme's material on the first mesh of a piece.
void ApplyMaterial(GameObject& object, const std::shared_ptr<Material>& material) {
  // With no theme material the piece keeps the one its template came with.
  if (!material) return;
  if (MeshRenderer* renderer = object.GetComponentInChildren<MeshRenderer>(true)) renderer->SetSharedMaterial(material);
}
}  // namespace

// The array index is the sum of the connection bits: U + R = 3 gives "UR", U + D = 5 gives "V", R
// + L = 10 gives "H". Masks 0, 1, 2, 4 and 8, with fewer than two connections, have an empty name
// and so get no model.
const std::array<const char*, 16>& GameFieldScenery::RoadPieceNames() {
  // By connection mask: U = 1, R = 2, D = 4, L = 8.
  static const std::array<const char*, 16> k_NAMES = {
      "", "", "", "UR", "", "V", "RD", "URD", "", "UL", "H", "URL", "DL", "UDL", "RDL", "All"};
  return k_NAMES;
}

void GameFieldScenery::LoadTemplates() {
  const auto& names = RoadPieceNames();
  for (int mask = 0; mask < 16; ++mask) {
    // Both entries are cleared first, so a mask without a name or a resource ends up null even
    // when templates are loaded a second time.
    m_roadMap[mask] = m_roadUpMap[mask] = nullptr;
    if (!*names[mask]) continue;
    const std::string ground = std::string(FieldSpace::k_ROAD_PATH) + "Road_" + names[mask];
    const std::string raised = std::string(FieldSpace::k_ROAD_PATH) + "RoadUp_" + names[mask];
    if (Resources::Exists(ground)) m_roadMap[mask] = Resources::LoadTemplate(ground);
    if (Resources::Exists(raised)) m_roadUpMap[mask] = Resources::LoadTemplate(raised);
  }
  m_pole = Resources::Exists(FieldSpace::k_POLE_PATH) ? Resources::LoadTemplate(FieldSpace::k_POLE_PATH) : nullptr;
}

// On false, pose is left as the caller passed it. Only the two straight masks are tilted, because
// they alone run between two opposite edges whose heights may differ.
bool GameFieldScenery::ComputeRoadPose(const GameBoardShape& shape, int z, int x, int y, RoadPose& pose) {
  constexpr int W = GameBoardShape::k_BOARD_WIDTH;
  const int i = z * GameBoardShape::k_BOARD_LEN + y * W + x;
  const int c = shape.m_connections[i];
  if (c == 0 || shape.m_data[i] != GameBoardShape::OPEN) return false;
  pose = RoadPose{};
  pose.mask = c;
  auto edge = [&](int nx, int ny) {
    return static_cast<float>(shape.m_vertHeight[GameBoardShape::GetEdgeIndex(x, nx, y, ny, z)]) * FieldSpace::k_HEIGHT_MULT;
  };
  if (c == (FieldSpace::k_UP | FieldSpace::k_DOWN)) {
    // Along z: pitched and stretched to span its two edges.
    const float I = edge(x, y - 1), J = edge(x, y + 1);
    // A cell is 3 units long in z. For edges at 0 and 1.5 the pitch is atan2(1.5, 3) = 26.57°,
    // stored as 333.43° because the road rises with y, and the z scale is sqrt(1 + 0.25) = 1.118,
    // so the tilted piece still covers the whole cell.
    const float delta = std::fabs(J - I);
    const float a = std::atan2(delta, 3.0f) * k_RAD_TO_DEG;
    pose.euler = {I <= J ? 360.0f - a : a, 0.0f, 0.0f};
    pose.scale = {1.0f, 1.0f, std::sqrt(1.0f + (delta / 3.0f) * (delta / 3.0f))};
    pose.height = (I + J) * 0.5f;
  } else if (c == (FieldSpace::k_LEFT | FieldSpace::k_RIGHT)) {
    // Along x: rolled and stretched likewise.
    const float I = edge(x - 1, y), J = edge(x + 1, y);
    // A cell is 1 unit wide in x, and the angle here is negative. Edges at 0 and 1 give a = -45,
    // stored as 405°, which is a roll of +45°; the reverse slope keeps -45°. The x scale is 1.414
    // in both cases.
    const float delta = std::fabs(J - I);
    const float a = std::atan2(-delta, 1.0f) * k_RAD_TO_DEG;
    pose.euler = {0.0f, 0.0f, I <= J ? 360.0f - a : a};
    pose.scale = {std::sqrt(1.0f + delta * delta), 1.0f, 1.0f};
    pose.height = (I + J) * 0.5f;
  } else {
    // Bends and junctions lie flat at the tile's own height instead of an average of edges.
    pose.height = static_cast<float>(shape.m_height[i]) * FieldSpace::k_HEIGHT_MULT;
  }
  return true;
}

// Needs LoadTemplates to have run and boardNumber to be a valid index into k_BOARDS, which is not
// checked here. The board number and material are kept for the fall steps.
void GameFieldScenery::Build(Transform& parent, int boardNumber, int stageNum) {
  const std::string materialPath = std::string(FieldSpace::k_ROAD_MATERIAL_PATH) + std::to_string(stageNum);
  // Shared by every piece; the renderers only read it.
  const std::shared_ptr<Material> material =
      Resources::Exists(materialPath) ? std::const_pointer_cast<Material>(Resources::Load<Material>(materialPath)) : nullptr;
  const GameBoardShape& shape = GameBoardShape::k_BOARDS[boardNumber];
  // Pieces are only forgotten here, not destroyed one by one: they hang under the two parents that
  // are replaced below. The list always spans the full board, with null for a tile without a
  // piece.
  if (static_cast<int>(m_roadObjs.size()) != shape.k_FULL_BOARD_LEN) m_roadObjs.assign(shape.k_FULL_BOARD_LEN, nullptr);
  else std::fill(m_roadObjs.begin(), m_roadObjs.end(), nullptr);
  for (auto& pole : m_poleObjs) Destroy(pole.Get());
  m_poleObjs.clear();
  if (m_roadParent) Destroy(m_roadParent.Get());
  m_roadParent = GameObject::Create("Roads", &parent);
  if (m_fallingParent) Destroy(m_fallingParent.Get());
  m_fallingParent = GameObject::Create("FallingRoads", &parent);
  m_material = material;
  m_boardNumber = boardNumber;
  Transform& roads = m_roadParent->GetTransform();

  // One piece per open tile, raised pieces above the ground.
  for (int z = 0; z < shape.k_NUM_FLOORS; ++z) {
    for (int y = 0; y < GameBoardShape::k_BOARD_HEIGHT; ++y) {
      for (int x = 0; x < GameBoardShape::k_BOARD_WIDTH; ++x) {
        RoadPose pose;
        if (!ComputeRoadPose(shape, z, x, y, pose)) continue;
        // The pose height, not the floor number, picks the raised model, so a ramp on the ground
        // floor uses it too. A missing model leaves the tile's entry null.
        const TemplateRef& model = pose.height > 0 ? m_roadUpMap[pose.mask] : m_roadMap[pose.mask];
        GameObject* piece = model ? Instantiate(model, &roads) : nullptr;
        if (!piece) continue;
        ApplyMaterial(*piece, material);
        Transform& node = piece->GetTransform();
        // The template's own offset is kept and the cell's is added: tile (4, 2) at height 1 adds
        // (4, 1, 6). Rotation and scale, in contrast, replace the template's.
        node.SetLocalPosition(node.LocalPosition() + glm::vec3(x, pose.height, 3.0f * y));
        node.SetLocalEulerAngles(pose.euler);
        node.SetLocalScale(pose.scale);
        m_roadObjs[z * GameBoardShape::k_BOARD_LEN + y * GameBoardShape::k_BOARD_WIDTH + x] = piece;
      }
    }
  }

  // Poles stand on the ground under the bridges and reach up to the piece above them.
  if (m_pole) {
    for (int c = 0; c < static_cast<int>(shape.m_polePoints.size()); ++c) {
      if (shape.m_polePoints[c] != 1) continue;
      const int x = c % GameBoardShape::k_BOARD_WIDTH, y = c / GameBoardShape::k_BOARD_WIDTH;
      GameObject* pole = Instantiate(m_pole, &roads);
      if (!pole) continue;
      ApplyMaterial(*pole, material);
      // This is the middle of the cell in world space: cell (4, 2) gives (4.5, 0, 7.5). Poles are
      // paired with pieces by comparing world x and z.
      pole->GetTransform().SetPosition({x + 0.5f, 0.0f, 3.0f * y + 1.5f});
      m_poleObjs.push_back(pole);
    }
  }
  for (auto& poleRef : m_poleObjs) {
    Transform& pole = poleRef->GetTransform();
    const glm::vec3 at = pole.Position();
    // The first piece in index order wins, lower floors before upper ones. A piece at
    // k_FLOOR_HEIGHT gives a y scale of 1, one at half that height 0.5; with no match the
    // template's scale stays.
    for (const auto& pieceRef : m_roadObjs) {
      GameObject* piece = pieceRef.Get();
      if (!piece) continue;
      const glm::vec3 p = piece->GetTransform().Position();
      if (std::fabs(p.x - at.x) > k_POSITION_EPSILON || std::fabs(p.z - at.z) > k_POSITION_EPSILON) continue;
      const glm::vec3 scale = pole.LocalScale();
      pole.SetLocalScale({scale.x, p.y / FieldSpace::k_FLOOR_HEIGHT, scale.z});
      break;
    }
  }
  // Hundreds of still pieces in one material: one draw instead of one each.
  StaticBatch::Combine(roads.GetGameObject());
}

// Merging takes over the drawing from the pieces' own renderers, so these are switched back on
// before merging again. Merged objects are left out by name. Only renderers are enabled, so a pole
// whose object was deactivated stays hidden.
void GameFieldScenery::Rebatch() {
  if (!m_roadParent) return;
  std::vector<MeshRenderer*> renderers;
  m_roadParent->GetComponentsInChildren(renderers, true);
  for (MeshRenderer* r : renderers)
    if (r->GetGameObject().Name() != StaticBatch::k_BATCH_NAME) r->SetEnabled(true);
  StaticBatch::Combine(*m_roadParent);
}

// A fall at frame 1800 warns at 1200. One at frame 400 would give -200, and the lower bound moves
// it to 1 so that an early fall still gets its warning.
int GameFieldScenery::WarningFrame(int fallFrame) { return std::max(1, fallFrame - k_WARNING_FRAMES); }

// Frames are compared for equality, so a gameTime that is skipped loses its event. For a fall at
// 1800 the warning is at 1200 and the blast at 1704. The results are bits because a blast can
// share a frame with a warning: a fall at 97 has both at frame 1. If warning and fall coincide,
// the fall wins.
int GameFieldScenery::EventsAt(int gameTime, int step) {
  const int T = GameState::k_BLOCK_TIMES_FRAMES[step];
  int events = gameTime == T - k_EXPLOSION_FRAMES ? k_EXPLOSION : k_NO_EVENT;
  if (gameTime == T) events |= k_FALL;
  else if (gameTime == WarningFrame(T)) events |= k_WARNING;
  return events;
}

void GameFieldScenery::UpdateRoadsForTime(int gameTime, GameObject& owner, StageScenery* stage) {
  const GameBoardShape& shape = GameBoardShape::k_BOARDS[m_boardNumber];
  for (int i = 0; i < static_cast<int>(GameState::k_BLOCK_TIMES_FRAMES.size()); ++i) {
    const int events = EventsAt(gameTime, i);
    if (events == k_NO_EVENT) continue;
    // Steps 0, 1 and 2 have bits 1, 2 and 4. Tiles are matched by equality, so one whose period is
    // 0 or a mix of bits never drops.
    const int mask = 1 << i;
    LogInfo("[GameField] fall step ", i, (events & k_FALL) ? " drops" : (events & k_WARNING) ? " warns" : " explodes",
            " at match frame ", gameTime, " (engine frame ", Time::FrameCount(), ")");
    // Tested apart from the fall and warning branches because it can occur together with one of
    // them. Without a stage the dynamite and panels are skipped, but the road pieces still follow
    // the schedule.
    if ((events & k_EXPLOSION) && stage) {
      for (int slot = 0; slot < StageScenery::k_MAX_DYNAMITE_PER_STEP; ++slot)
        if (DynamiteController* dynamite = stage->Dynamite(i, slot)) dynamite->ExplodeDynamite();
    }
    if (events & k_FALL) {
      if (BlockWarningManager* warning = owner.GetComponent<BlockWarningManager>()) Destroy(warning);
      std::vector<glm::vec3> dropped;
      for (int j = 0; j < static_cast<int>(m_roadObjs.size()) && j < static_cast<int>(shape.m_blockPeriod.size()); ++j) {
        GameObject* piece = m_roadObjs[j].Get();
        if (!piece || shape.m_blockPeriod[j] != mask) continue;
        // Noted before the blocks start to fall, since the pole check below needs the place where
        // the piece stood.
        dropped.push_back(piece->GetTransform().Position());
        std::vector<BlockDestroyController*> blocks;
        piece->GetComponentsInChildren(blocks, true);
        for (BlockDestroyController* block : blocks) block->DestroyBlock();
        if (blocks.empty()) piece->SetActive(false);  // nothing to fall: it simply goes
        // A falling piece is drawn on its own, out of the still roads' batch.
        if (m_fallingParent) piece->GetTransform().SetParent(&m_fallingParent->GetTransform(), true);
        std::vector<MeshRenderer*> renderers;
        piece->GetComponentsInChildren(renderers, true);
        for (MeshRenderer* r : renderers) r->SetEnabled(true);
        // Later steps skip the tile, and RoadObject returns null for it from now on.
        m_roadObjs[j] = nullptr;
      }
      // A pole has nothing left to hold once the piece above it drops.
      for (auto& poleRef : m_poleObjs) {
        GameObject* pole = poleRef.Get();
        if (!pole || !pole->ActiveSelf()) continue;
        const glm::vec3 at = pole->GetTransform().Position();
        for (const glm::vec3& p : dropped) {
          // The height test keeps a ground piece at y = 0 from removing a pole in its cell.
          if (std::fabs(p.x - at.x) < k_POSITION_EPSILON && std::fabs(p.z - at.z) < k_POSITION_EPSILON && p.y > k_POSITION_EPSILON) {
            pole->SetActive(false);
            break;
          }
        }
      }
      Rebatch();
      if (stage && stage->Floor()) stage->Floor()->BreakFloor(mask);
    } else if (events & k_WARNING) {
      BlockWarningManager* warning = owner.AddComponent<BlockWarningManager>();
      // A copy, so that blinking it leaves the roads of the other steps unchanged. With no theme
      // material a default one is used.
      warning->sharedMaterial = std::make_shared<Material>(m_material ? *m_material : Material());
      for (int j = 0; j < static_cast<int>(m_roadObjs.size()) && j < static_cast<int>(shape.m_blockPeriod.size()); ++j)
        if (GameObject* piece = m_roadObjs[j].Get(); piece && shape.m_blockPeriod[j] == mask)
          ApplyMaterial(*piece, warning->sharedMaterial);
      // The blinking pieces share their own material, so they form a batch of their own.
      Rebatch();
      if (stage)
        for (int slot = 0; slot < StageScenery::k_MAX_DYNAMITE_PER_STEP; ++slot)
          if (DynamiteController* dynamite = stage->Dynamite(i, slot)) dynamite->StartWarning();
    }
  }
}

bool GameFieldScenery::CheckEmptySpace(int w, int h, int x, int y) {
  return StageScenery::CheckEmptySpace(w, h, x, y);
}

}  // namespace gf
