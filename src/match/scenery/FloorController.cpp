/*
 * Lays a grid of large panels under the arena and breaks them in steps given by a per-board map.
 * Panels and map share one index, row × 13 + column, so a map entry, a panel slot and a crack test
 * all refer to the same place. A board's map has to be picked before a break step can have any
 * effect. Breaking a panel empties its slot, and routines running on this controller then sink it
 * and switch it off.
 */
#include "match/scenery/FloorController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"

namespace gf {

namespace {
// Rows from the nearest (row 0) to the farthest, each from column 0 to 12.
constexpr FloorController::BreakMap k_BOARD_0 = {
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1,  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1,  0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,
    0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,  0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,
    0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1};
// In the three farthest rows no entry is 0, so that whole part goes in two steps; in the four
// nearest rows columns 3 to 9 stay.
constexpr FloorController::BreakMap k_BOARD_1 = {
    2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,  2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
    2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,  2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1,  2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr FloorController::BreakMap k_BOARD_2 = {
    2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,  2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,  2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// All seven rows are alike: columns 0 to 2 break at 1, columns 3 to 8 at 2, and columns 9 to 12
// stay.
constexpr FloorController::BreakMap k_BOARD_3 = {
    1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,  1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,
    1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,  1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,
    1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,  1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,
    1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0};
constexpr FloorController::BreakMap k_BOARD_4 = {
    0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,  0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,
    0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,  0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,
    0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,  0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1,
    0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 1};
// Mirrored left to right: the two outer columns on either side break at 1, and the zeros lie only
// in the three nearest rows.
constexpr FloorController::BreakMap k_BOARD_5 = {
    1, 1, 0, 0, 0, 2, 2, 2, 0, 0, 0, 1, 1,  1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
    1, 1, 0, 0, 0, 2, 2, 2, 0, 0, 0, 1, 1,  1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1,
    1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1,  1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1,
    1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1};
}  // namespace

const std::map<int, FloorController::BreakMap>& FloorController::s_breakMaps() {
  static const std::map<int, BreakMap> k_MAPS = {{0, k_BOARD_0}, {1, k_BOARD_1}, {2, k_BOARD_2},
                                                 {3, k_BOARD_3}, {4, k_BOARD_4}, {5, k_BOARD_5}};
  return k_MAPS;
}

int FloorController::PanelColumn(int x) {
  // Works out as (x + 1) / 5 in whole numbers: x = 3 gives 52 / 65 = 0 and x = 4 gives 65 / 65 =
  // 1. The clamp keeps x = 64, which would give 13, in the last column.
  return std::clamp((k_gridCountX * x + k_logicOffsetX) / k_assumedLogicW, 0, k_gridCountX - 1);
}

int FloorController::PanelRow(int y) {
  // Works out as (y + 2) / 3: y = 0 falls in row 0, y = 1 in row 1, and y = 19 would give 7 but is
  // held at 6.
  return std::clamp((k_gridCountY * y + k_logicOffsetY) / k_assumedLogicH, 0, k_gridCountY - 1);
}

void FloorController::InitializeBreakMap(int boardNumber) {
  m_boardNumber = boardNumber;
  const auto it = s_breakMaps().find(boardNumber);
  // Clearing drops the previous board's map, and the break code treats an empty map as a floor
  // that stays whole.
  if (it == s_breakMaps().end()) m_breakMap.clear();
  else m_breakMap.assign(it->second.begin(), it->second.end());
}

const TemplateRef& FloorController::GetPrefab(int x, int y) const {
  const int last = k_gridCountY - 1;
  if (x == 0) return y == 0 ? m_cornerLBPrefab : y == last ? m_cornerLTPrefab : m_sideLPrefab;
  if (x == k_gridCountX - 1) return y == 0 ? m_cornerRBPrefab : y == last ? m_cornerRTPrefab : m_sideRPrefab;
  return y == 0 ? m_sideBPrefab : y == last ? m_sideTPrefab : m_innerPrefab;
}

void FloorController::SetSize(GameObject& panel, int x, int y) const {
  Transform& node = panel.GetTransform();
  if (node.ChildCount() == 0) return;
  const float sx = x == 0 ? m_sideSizeL : x == k_gridCountX - 1 ? m_sideSizeR : 1.0f;
  const float sz = y == 0 ? m_sideSizeB : y == k_gridCountY - 1 ? m_sideSizeT : 1.0f;
  Transform& child = *node.GetChild(0);
  // With a side size of 5, the leftmost child moves by 4 × -0.5 = -2 and spans -4.5 to 0.5, so its
  // inner edge is still at 0.5. At size 1 the shift is 0.
  child.SetLocalScale({sx, 1.0f, sz});
  // Outer panels grow outward only, so the grid's inner edges stay where the break map expects.
  child.SetLocalPosition({(sx - 1.0f) * (x == 0 ? -0.5f : 0.5f), 0.0f, (sz - 1.0f) * (y == 0 ? -0.5f : 0.5f)});
}

GameObject* FloorController::CreateFloorPanel(int x, int y) {
  const TemplateRef& model = GetPrefab(x, y);
  if (!model) return nullptr;
  GameObject* panel = Instantiate(model, &GetTransform());
  if (!panel) return nullptr;
  SetSize(*panel, x, y);
  if (!m_floorMaterials.empty()) {
    std::vector<MeshRenderer*> renderers;
    panel->GetComponentsInChildren(renderers, true);
    // Only the first material of the list is used, for renderers on inactive children too.
    for (MeshRenderer* r : renderers) r->SetSharedMaterial(m_floorMaterials.front());
  }
  Transform& node = panel->GetTransform();
  // Column 0 is centred on x = 1.5 and column 12 on 61.5; row 0 lies at z = -1.5 and row 6 at
  // 52.5.
  node.SetLocalPosition({1.5f + k_panelSizeX * x, -5.5f, -1.5f + k_panelSizeY * y});
  const glm::vec3 scale = node.LocalScale();
  // Only the vertical scale is replaced; the template's x and z extents are kept.
  node.SetLocalScale({scale.x, k_panelThickness, scale.z});
  return panel;
}

void FloorController::CreateFloorPanels() {
  // Slots are emptied along with the old panels, so a second layout does not leave two floors on
  // top of each other.
  for (auto& panel : m_floorPanels) {
    if (panel) Destroy(panel.Get());
    panel = nullptr;
  }
  for (int row = 0; row < k_gridCountY; ++row)
    for (int column = 0; column < k_gridCountX; ++column)
      m_floorPanels[row * k_gridCountX + column] = CreateFloorPanel(column, row);
}


// ---- Breaking -------------------------------------------------------------------------------------

int FloorController::CrackSides(const std::vector<int>& breakMap, int index) {
  if (breakMap.empty()) return 0;
  const int v = breakMap[index];
  const int column = index % k_gridCountX, row = index / k_gridCountX;
  // A neighbour counts as staying if it has value 0 or a higher step. Between a 1 and a 2 only the
  // panel with 1 gets a wall, and panels breaking together get none between them.
  auto stays = [&](int k) { return breakMap[k] == 0 || breakMap[k] > v; };
  int sides = 0;
  // The column tests stop index ± 1 from wrapping into another row. On board 0, index 10 has value
  // 1 with a 2 to its left and a 1 to its right and behind, so the result is 2.
  if (column < k_gridCountX - 1 && stays(index + 1)) sides |= 1;
  if (column > 0 && stays(index - 1)) sides |= 2;
  if (row > 0 && stays(index - k_gridCountX)) sides |= 4;
  if (row < k_gridCountY - 1 && stays(index + k_gridCountX)) sides |= 8;
  return sides;
}

void FloorController::BreakFloor(int mask) {
  if (m_breakMap.empty()) return;
  for (int k = 0; k < k_PANEL_COUNT; ++k) {
    // Compared as a whole value, not bit by bit, so a mask of 3 matches no panel.
    if (m_breakMap[k] != mask) continue;
    if (GameObject* panel = m_floorPanels[k].Get()) BreakPanel(*panel, k);
    // The emptied slot keeps a repeated step from breaking the same panel twice; the routines hold
    // their own references to it.
    m_floorPanels[k] = nullptr;
  }
}

void FloorController::BreakPanel(GameObject& panel, int index) {
  // Both routines belong to the controller, so they do not depend on the panel staying active. In
  // the 5 seconds before switch-off a panel sinks about 30 units.
  StartRoutine(Sink(panel.GetTransform()));
  StartRoutine(SwitchOffLater(&panel));
  if (!m_crackFieldPrefab) return;
  const int sides = CrackSides(m_breakMap, index);
  struct Side { int bit; glm::vec3 dir; bool turned; };
  static constexpr Side k_SIDES[] = {{1, {1, 0, 0}, false}, {2, {-1, 0, 0}, false},
                                     {4, {0, 0, -1}, true}, {8, {0, 0, 1}, true}};
  Transform& node = panel.GetTransform();
  for (const Side& side : k_SIDES) {
    if (!(sides & side.bit)) continue;
    // As a child of the panel, the wall sinks and is switched off with it.
    GameObject* crack = Instantiate(m_crackFieldPrefab, &node);
    if (!crack) continue;
    Transform& c = crack->GetTransform();
    // Set as a world position, so the panel's scale does not multiply the offset.
    c.SetPosition(node.Position() + side.dir * k_CRACK_OFFSET + glm::vec3(0.0f, k_CRACK_RISE, 0.0f));
    if (side.turned) c.SetLocalEulerAngles(c.LocalEulerAngles() + glm::vec3(0.0f, 90.0f, 0.0f));
    // The wall keeps its own size: the panel's stretch (turned a quarter for near and far walls)
    // is taken back out of its scale.
    const glm::vec3 ps = glm::max(node.LossyScale(), glm::vec3(1e-6f));
    // For a panel scaled (5, 10, 9) an unturned wall is divided by (5, 10, 9) and a turned one by
    // (9, 10, 5), as its local x then runs along the panel's z. The 1e-6 minimum avoids dividing
    // by zero.
    c.SetLocalScale(c.LocalScale() / (side.turned ? glm::vec3(ps.z, ps.y, ps.x) : ps));
  }
}

Routine FloorController::Sink(Transform& panel) {
  // The panel's own switch-off ends this routine only with the controller; the panel is gone then.
  Ref<GameObject> object = &panel.GetGameObject();
  for (;;) {
    // Tested after each wait and before the transform is touched, because the plain reference
    // would dangle once the panel is destroyed.
    if (!object) co_return;
    panel.SetPosition(panel.Position() - glm::vec3(0.0f, static_cast<float>(Time::DeltaTime()) * k_SINK_SPEED, 0.0f));
    co_await NextFrame();
  }
}

Routine FloorController::SwitchOffLater(Ref<GameObject> panel) {
  co_await WaitSeconds(k_PANEL_OFF_DELAY);
  // The panel may have been destroyed during the wait, for instance with the floor itself, and the
  // reference is then empty.
  if (panel) panel->SetActive(false);
}

}  // namespace gf
