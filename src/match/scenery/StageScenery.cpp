/*
 * Builds the arena around the roads: the theme's floor, scattered obstacles, the landscape and the
 * dynamite props, plus the colliders and bodies that let road pieces fall. InitializeStageModel
 * drives the first three in a fixed order, since the obstacles hang under the new floor root and
 * the landscape needs the floor's controller. AddDynamite and the block helpers are separate entry
 * points. Ground cells are numbered y * W + x and measure 1 unit in x by 3 in z. The blocked map
 * and current weights are static, so all instances share them and each obstacle pass rewrites
 * them. The scatter draws from this object's own stream, so a seed must be set before the stage is
 * built.
 */
#include "match/scenery/StageScenery.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"
#include "match/scenery/BlockDestroyController.h"
#include "match/scenery/DynamiteController.h"
#include "match/scenery/FloorController.h"
#include "match/scenery/LandscapeController.h"
#include "sim/GameState.h"
#include "sim/MathUtils.h"
#include "sim/Random.h"

namespace gf {

std::array<int, 2> StageScenery::s_curProbWeights{};
std::array<int, GameBoardShape::k_BOARD_LEN> StageScenery::s_blockedMap{};

namespace {
constexpr int W = GameBoardShape::k_BOARD_WIDTH;
constexpr int H = GameBoardShape::k_BOARD_HEIGHT;
constexpr float k_JITTER = 0.003125f;  // world units per step of the ±64 placement jitter
}  // namespace

// ---- Dynamite -------------------------------------------------------------------------------------

void StageScenery::AddDynamite(std::span<const int32_t> dynamitePos, float groundHeight, int boardNumber,
                               GamePlayEffectController* effects) {
  // A repeat call replaces the earlier props. This comes before the early returns, so a board
  // without a break map ends up with no props.
  for (auto& obj : m_dynamiteObjs)
    if (obj) Destroy(obj.Get());
  m_dynamiteObjs.clear();
  for (auto& step : m_dynamiteControllers) step.fill(nullptr);
  const auto maps = FloorController::s_breakMaps().find(boardNumber);
  if (maps == FloorController::s_breakMaps().end() || dynamitePos.size() < static_cast<size_t>(W * H)) return;
  const TemplateRef model = Resources::Exists(k_DYNAMITE_PATH) ? Resources::LoadTemplate(k_DYNAMITE_PATH) : nullptr;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      if (dynamitePos[y * W + x] != 1) continue;
      // The panel's value is a power of two whose exponent is the step: 1 gives step 0, 2 gives
      // step 1, 4 gives step 2. Zero means no step and has no logarithm, so it is dropped first; 8
      // would give step 3, past the last row of slots.
      const int v = maps->second[FloorController::PanelIndex(x, y)];
      if (v == 0) continue;
      const int step = MathUtils::Log2(v);
      if (step >= k_DYNAMITE_STEPS) continue;
      auto& slots = m_dynamiteControllers[step];
      // Slots fill in cell order, row by row, so a sixth mark for the same step finds none free
      // and gets no prop.
      auto free = std::find_if(slots.begin(), slots.end(), [](const Ref<DynamiteController>& d) { return !d; });
      if (free == slots.end()) continue;
      GameObject* prop = model ? Instantiate(model, &GetTransform()) : GameObject::Create("Dynamite", &GetTransform());
      if (!prop) continue;
      // Cell (10, 4) lands at x 10, z 12.
      prop->GetTransform().SetLocalPosition({static_cast<float>(x), groundHeight, 3.0f * y});
      DynamiteController* dynamite = prop->GetComponent<DynamiteController>();
      // The plain object made when there is no model has no controller yet; a model may bring its
      // own.
      if (!dynamite) dynamite = prop->AddComponent<DynamiteController>();
      dynamite->Initialize(effects);
      *free = dynamite;
      m_dynamiteObjs.push_back(prop);
    }
  }
}

// Out-of-range arguments give null, the same as an empty slot, so DynamiteCount returns 0 for a
// step that doesn't exist.
DynamiteController* StageScenery::Dynamite(int step, int slot) const {
  if (step < 0 || step >= k_DYNAMITE_STEPS || slot < 0 || slot >= k_MAX_DYNAMITE_PER_STEP) return nullptr;
  return m_dynamiteControllers[step][slot].Get();
}

int StageScenery::DynamiteCount(int step) const {
  int n = 0;
  for (int slot = 0; slot < k_MAX_DYNAMITE_PER_STEP; ++slot) n += Dynamite(step, slot) != nullptr;
  return n;
}

// ---- Floor and obstacles --------------------------------------------------------------------------

void StageScenery::InitializeStageModel(int stageNum, int boardNumber, const GameBoardShape& shape) {
  m_stagePath = std::string(k_STAGE_PATH) + std::to_string(stageNum) + "/";
  if (m_stageParent) Destroy(m_stageParent.Get());
  m_stageParent = GameObject::Create("FloorRoot", &GetTransform());
  // A plain pointer into the old floor, which goes with the old root; it must not outlive it when
  // the new theme has no floor.
  m_floorController = nullptr;
  const std::string floorPath = m_stagePath + "Floor";
  if (Resources::Exists(floorPath)) {
    if (GameObject* floor = Instantiate(Resources::LoadTemplate(floorPath), &m_stageParent->GetTransform()))
      m_floorController = floor->GetComponentInChildren<FloorController>(true);
  }
  // The break map has to be in place before the landscape starts, because LandscapeController
  // groups its ring pieces by it.
  if (m_floorController) m_floorController->InitializeBreakMap(boardNumber);
  else LogWarning("[GameField] no floor at ", floorPath, "?");
  InitializeObstacles(shape);
  InitializeLandscape();
}

void StageScenery::InitializeLandscape() {
  if (m_landscape) Destroy(m_landscape.Get());
  m_landscape = nullptr;
  // Beside "FloorRoot", not under it: the floor's meshes get colliders, and a hull round a
  // chunk of trees would stop falling pieces in mid-air.
  const std::string path = m_stagePath + k_LANDSCAPE_NAME;
  if (!Resources::Exists(path)) return;
  GameObject* landscape = Instantiate(Resources::LoadTemplate(path), &GetTransform());
  if (!landscape) return;
  // Set straight after creation, ahead of the controller's Start. It may be null, and then the
  // ring pieces stay still.
  if (auto* controller = landscape->GetComponent<LandscapeController>()) controller->m_floor = m_floorController;
  m_landscape = landscape;
}

bool StageScenery::CheckEmptySpace(int w, int h, int x, int y) {
  // The last covered cell must be on the board: with W = 63, a 3-wide area fits at x = 60 (60 to
  // 62) but not at 61.
  if (x < 0 || y < 0 || x + w - 1 > W - 1 || y + h - 1 > H - 1) return false;
  if (h <= 0) return true;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (s_blockedMap[j * W + i]) return false;
  return true;
}

void StageScenery::InitializeObstacles(const GameBoardShape& shape) {
  // Clears the records only; the objects themselves hang under the floor root and go when
  // InitializeStageModel replaces it.
  m_obstacles.clear();
  // 1. Tiles of the ground floor and dynamite marks keep a lane free on either side.
  s_blockedMap.fill(0);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const int c = y * W + x;
      const bool tile = shape.m_data[c] != GameBoardShape::BLOCKED;
      const bool mark = !shape.m_dynamitePos.empty() && shape.m_dynamitePos[c] == 1;
      if (!tile && !mark) continue;
      // The test is on x, not on the cell index: at x = 0, c - 1 would be the last cell of the row
      // before.
      for (int dx = -k_ROAD_EXTRA_WIDTH; dx <= k_ROAD_EXTRA_WIDTH; ++dx)
        if (x + dx >= 0 && x + dx < W) s_blockedMap[c + dx] = 1;
    }
  }

  // 2. The theme's models of each size class, numbered from 1 until one is missing.
  int sum = 0;
  for (int k = 0; k < 2; ++k) {
    m_obsList[k].clear();
    s_curProbWeights[k] = 0;
    if (k_PROB_WEIGHTS[k] <= 0) continue;
    const std::string n = std::to_string(k + 1);
    const std::string folder = m_stagePath + n + "x" + n + "/";
    // Numbering must have no gaps: if model 3 is missing, model 4 is never found.
    for (int i = 1; Resources::Exists(folder + std::to_string(i)); ++i)
      m_obsList[k].push_back(Resources::LoadTemplate(folder + std::to_string(i)));
    // A class without models keeps weight 0, so the draw below can't choose it and then index an
    // empty list.
    if (!m_obsList[k].empty()) s_curProbWeights[k] = k_PROB_WEIGHTS[k];
    sum += s_curProbWeights[k];
  }
  if (sum < 1 || !m_stageParent) return;

  // 3. A fixed number of tries; each takes the nearest free spot to a random start.
  Transform& root = m_stageParent->GetTransform();
  for (int attempt = 0; attempt < k_OBSTACLE_TRIES; ++attempt) {
    // Weighted pick: with weights 2 and 1 the sum is 3, so 0 and 1 choose class 0 and 2 chooses
    // class 1. The loop ends inside the array because e stays below the sum of the weights.
    const int e = m_scatterRandom.Range(0, sum);
    int k = 0;
    for (int running = s_curProbWeights[0]; running <= e; running += s_curProbWeights[++k]) {}
    const int n = k + 1;
    const int startX = m_scatterRandom.Range(0, W);
    const int startY = m_scatterRandom.Range(0, H);
    // The footprint is 3n × n cells because a cell is three times as deep as wide, which makes it
    // square in world units: n = 2 takes 6 × 2 cells, 6 by 6 units. A negative result means no
    // room, and the attempt is spent.
    const int f = GameState::FindEmptySpace(3 * n, n, startX, startY,
                                            [](int w, int h, int x, int y) { return CheckEmptySpace(w, h, x, y); });
    if (f < 0) continue;
    const int fx = f % W, fy = f / W;
    // Taken cells are marked at once so that later attempts can't overlap this one. Unlike tiles,
    // obstacles get no free lane at their sides.
    for (int j = fy; j < fy + n; ++j)
      for (int i = fx; i < fx + 3 * n; ++i) s_blockedMap[j * W + i] = 1;
    const auto& models = m_obsList[k];
    const TemplateRef& model = models[m_scatterRandom.Range(0, static_cast<int>(models.size()))];
    GameObject* obstacle = Instantiate(model, &root);
    if (!obstacle) continue;
    Transform& node = obstacle->GetTransform();
    // Centre of the footprint plus up to 64 × 0.003125 = 0.2 units either way. For n = 2 at cell
    // (10, 4) the centre is x 13, z 15. The draws from here on must keep their order, or the same
    // seed gives another scatter.
    const float px = fx + 1.5f * n + (m_scatterRandom.Range(0, 129) - 64) * k_JITTER;
    const float pz = (fy + 0.5f * n) * 3.0f + (m_scatterRandom.Range(0, 129) - 64) * k_JITTER;
    // The height stays the model's own.
    node.SetLocalPosition({px, node.LocalPosition().y, pz});
    glm::vec3 euler = node.LocalEulerAngles();
    euler.y += static_cast<float>(m_scatterRandom.Range(0, 360));
    node.SetLocalEulerAngles(euler);
    const bool grow = m_scatterRandom.Range(0, 2) == 0;
    // h runs from 1 to 1.25; using it or its inverse keeps the scale between 0.8 and 1.25 times
    // the model's.
    const float h = 1.0f + m_scatterRandom.Range(0, 65) / 256.0f;
    node.SetLocalScale(node.LocalScale() * (grow ? h : 1.0f / h));
    m_obstacles.push_back({n, f, obstacle});
  }
}

// ---- Droppable blocks -----------------------------------------------------------------------------

void StageScenery::AddMeshColliders(Transform& root) {
  std::vector<MeshRenderer*> meshes;
  root.GetGameObject().GetComponentsInChildren(meshes, true);
  // Objects that already have a collider are passed over, so a second call on the same root adds
  // nothing. The merged batch object is skipped too, since one hull round all its pieces would
  // fill the gaps between them.
  for (MeshRenderer* mesh : meshes)
    if (mesh->m_mesh && mesh->GetGameObject().Name() != StaticBatch::k_BATCH_NAME &&
        !mesh->GetGameObject().GetComponent<Collider>())
      mesh->GetGameObject().AddComponent<ConvexMeshCollider>(mesh->m_mesh);
}

void StageScenery::AddBlockComponents(Transform& blockRoot) {
  // Shapes first, so each body is made with its hull.
  AddMeshColliders(blockRoot);
  std::vector<MeshRenderer*> meshes;
  blockRoot.GetGameObject().GetComponentsInChildren(meshes, true);
  for (MeshRenderer* mesh : meshes) {
    GameObject& object = mesh->GetGameObject();
    // The merged draw of the still pieces is no block.
    if (object.Name() == StaticBatch::k_BATCH_NAME || object.GetComponent<BlockDestroyController>()) continue;
    BlockDestroyController::MakeBody(object);
    object.AddComponent<BlockDestroyController>();
  }
}

}  // namespace gf
