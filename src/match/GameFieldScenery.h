#pragma once
// GameFieldScenery: what stands on the board around the participants — a road piece for every open
// tile and poles under the bridges, in the theme's material — and how it follows the falling
// floor. Owned by the match driver, which keeps the public front; panels, obstacles and the falling
// floor's own effects join it here.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Object.h"
#include "engine/Resources.h"

namespace gf {

class GameBoardShape;
class GameObject;
class GameState;
class Material;
class StageScenery;
class Transform;

class GameFieldScenery {
 public:
  // Pose of the road piece of tile (x, y) on floor z: local position offset (x, height, 3y), rotation
  // in degrees and scale.
  struct RoadPose {
    int mask = 0;
    float height = 0;
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
  };

  // Looks up the road and pole templates under their resource paths (FieldSpace; missing ones draw
  // nothing).
  void LoadTemplates();
  // Replaces what was built before with the pieces and poles of board `boardNumber` in theme
  // `stageNum` (1 … 4), under a "Roads" object made under `parent`.
  void Build(Transform& parent, int boardNumber, int stageNum);
  static constexpr int k_WARNING_FRAMES = 600;    // the warning starts this long before a fall
  static constexpr int k_EXPLOSION_FRAMES = 96;   // the dynamite's blast comes this long before
  // The falling floor after the step that reached `gameTime`: at a fall step's warning frame a
  // BlockWarningManager on `owner` blinks the step's pieces and `stage`'s dynamite pulses; at its
  // blast frame the dynamite explodes; at its fall frame the pieces drop (and are forgotten), the
  // poles under them go, the panels break and the warning ends. Each happens on that frame only.
  void UpdateRoadsForTime(int gameTime, GameObject& owner, StageScenery* stage);
  // The warning frame of a fall at frame t: max(1, t − k_WARNING_FRAMES).
  static int WarningFrame(int fallFrame);
  // What the schedule does for fall step `step` (0 … 2) after the step that reached `gameTime`.
  enum FloorEvent : int { k_NO_EVENT = 0, k_WARNING = 1, k_EXPLOSION = 2, k_FALL = 4 };
  static int EventsAt(int gameTime, int step);

  // The piece of tile index z · k_BOARD_LEN + y · k_BOARD_WIDTH + x, or null.
  GameObject* RoadObject(int tileIndex) const {
    return tileIndex >= 0 && tileIndex < static_cast<int>(m_roadObjs.size()) ? m_roadObjs[tileIndex].Get() : nullptr;
  }
  const std::vector<Ref<GameObject>>& PoleObjs() const { return m_poleObjs; }

  // False when the tile gets no piece.
  static bool ComputeRoadPose(const GameBoardShape& shape, int z, int x, int y, RoadPose& pose);
  // Whether the w × h ground cells from (x, y) lie inside the board and are free for obstacles.
  static bool CheckEmptySpace(int w, int h, int x, int y);
  // Piece names by connection mask (empty for masks without a piece).
  static const std::array<const char*, 16>& RoadPieceNames();

 private:
  std::array<TemplateRef, 16> m_roadMap{};
  std::array<TemplateRef, 16> m_roadUpMap{};
  TemplateRef m_pole;
  // Merges the still pieces again (after materials changed or pieces left).
  void Rebatch();

  Ref<GameObject> m_roadParent;
  Ref<GameObject> m_fallingParent;  // pieces that dropped, drawn one by one
  std::vector<Ref<GameObject>> m_roadObjs;
  std::vector<Ref<GameObject>> m_poleObjs;
  std::shared_ptr<Material> m_material;  // the theme's road material
  int m_boardNumber = 0;
};

}  // namespace gf
