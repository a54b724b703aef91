#pragma once
// StageScenery: the parts of a match's arena beyond the roads — the theme's floor with its panels,
// the obstacles scattered over free ground, the dynamite props that mark the regions that fall,
// and the block components that make road pieces droppable. It rides on the match driver's
// object; the driver builds it once per match, after the state and theme exist.
//
// Beside the floor stands the theme's landscape beyond the board (LandscapeController), when the
// theme has one.
//
// Obstacles draw from the shared random stream (the scatter is random each match and has no
// effect on play, but it moves the stream's later draws).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "sim/GameBoardShape.h"
#include "sim/Random.h"

namespace gf {

class DynamiteController;
class FloorController;
class GamePlayEffectController;

class StageScenery : public Component {
 public:
  static constexpr int k_ROAD_EXTRA_WIDTH = 1;       // cells blocked left and right of a tile
  static constexpr int k_MAX_DYNAMITE_PER_STEP = 5;  // props per block step; extra marks get none
  static constexpr int k_DYNAMITE_STEPS = 3;
  static constexpr int k_OBSTACLE_TRIES = 20;        // placement attempts per match
  static constexpr std::array<int, 2> k_PROB_WEIGHTS = {2, 1};  // 1 × 1 and 2 × 2 size classes
  static constexpr const char* k_STAGE_PATH = "GameField/Prefabs/Stage";  // + theme + "/"
  static constexpr const char* k_DYNAMITE_PATH = "GameField/Prefabs/Dynamite";
  static constexpr const char* k_LANDSCAPE_NAME = "Landscape";  // under the stage path

  // Weights of the classes that have models in the current theme.
  static std::array<int, 2> s_curProbWeights;
  // Ground cells that obstacles must avoid (1 = blocked), by y × 63 + x.
  static std::array<int, GameBoardShape::k_BOARD_LEN> s_blockedMap;

  // One placed obstacle: its size class n (1 or 2) and the corner cell of its 3n × n cells.
  struct Placement {
    int n = 1;
    int cell = 0;  // y × 63 + x
    Ref<GameObject> object;
  };

  // Dynamite props for every ground cell marked 1 in `dynamitePos` (a board's m_dynamitePos, by
  // y × 63 + x; empty on reduced shapes) whose panel breaks at a step, at most
  // k_MAX_DYNAMITE_PER_STEP per step in cell order, under this object at `groundHeight` (world
  // units); each gets `effects`.
  void AddDynamite(std::span<const int32_t> dynamitePos, float groundHeight, int boardNumber,
                   GamePlayEffectController* effects);
  // The floor of theme `stageNum` under a new "FloorRoot", its break map for `boardNumber`, and
  // the obstacle scatter around `shape`'s tiles, then the landscape.
  void InitializeStageModel(int stageNum, int boardNumber, const GameBoardShape& shape);
  // Seeds the scatter's own stream (the match seed makes a replay show the same obstacles); the
  // match's shared stream is never drawn from here, so the scenery cannot move the simulation.
  void SetScatterSeed(int32_t seed) { m_scatterRandom.SetSeed(seed); }
  // Fills s_blockedMap from `shape`, loads the theme's models and scatters the obstacles.
  void InitializeObstacles(const GameBoardShape& shape);
  // The theme's landscape (m_stagePath + k_LANDSCAPE_NAME) beside "FloorRoot", following the floor;
  // nothing when the theme has none.
  void InitializeLandscape();
  // Whether the w × h ground cells from (x, y) lie inside the board and are free in s_blockedMap.
  static bool CheckEmptySpace(int w, int h, int x, int y);
  // Makes every mesh below `root` a droppable block: its convex hull as collider, a kinematic body
  // and a BlockDestroyController.
  static void AddBlockComponents(Transform& blockRoot);
  // Gives every mesh below `root` without a collider its convex hull as one (static where the
  // object has no body), so rays and falling bodies meet the scenery.
  static void AddMeshColliders(Transform& root);

  FloorController* Floor() const { return m_floorController; }
  GameObject* StageParent() const { return m_stageParent.Get(); }
  GameObject* Landscape() const { return m_landscape.Get(); }
  const std::string& StagePath() const { return m_stagePath; }
  const std::vector<Placement>& Obstacles() const { return m_obstacles; }
  // The prop in slot `slot` of block step `step`, or null.
  DynamiteController* Dynamite(int step, int slot) const;
  int DynamiteCount(int step) const;

 private:
  std::array<std::array<Ref<DynamiteController>, k_MAX_DYNAMITE_PER_STEP>, k_DYNAMITE_STEPS> m_dynamiteControllers{};
  std::vector<Ref<GameObject>> m_dynamiteObjs;
  Ref<GameObject> m_stageParent;
  Ref<GameObject> m_landscape;
  std::string m_stagePath;
  std::array<std::vector<TemplateRef>, 2> m_obsList;
  FloorController* m_floorController = nullptr;
  std::vector<Placement> m_obstacles;
  StandaloneRandom m_scatterRandom{0};
};

}  // namespace gf
