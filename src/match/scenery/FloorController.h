#pragma once
// FloorController: the 13 × 7 large panels laid under the whole arena, and the board's break map
// that says at which fall stage each panel sinks. It rides on the stage theme's floor asset
// ("GameField/Prefabs/Stage<n>/Floor"), whose template fills in the panel templates and sizes.
//
// Panels are indexed row × 13 + column; row 0 is the nearest (smallest z), column 0 the leftmost.
// A panel template is a root scaled to the panel's extent (k_panelSizeX, 1, k_panelSizeY) with one
// unit-sized child that carries the visible slab; the vertical scale set here makes its depth, and
// the outer ring's children are stretched outward so the floor reaches the horizon.
#include <array>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"

namespace gf {

class FloorController : public Component {
 public:
  static constexpr int k_gridCountX = 13, k_gridCountY = 7;
  static constexpr int k_PANEL_COUNT = k_gridCountX * k_gridCountY;
  static constexpr float k_panelSizeX = 5.0f, k_panelSizeY = 9.0f;  // world units in x and z
  static constexpr float k_panelThickness = 10.0f;                   // vertical scale of a panel
  static constexpr int k_gridOffsetX = 1, k_gridOffsetY = 2;
  static constexpr int k_assumedLogicW = 65, k_assumedLogicH = 21;   // cells the grid is laid over
  static constexpr int k_logicOffsetX = 13, k_logicOffsetY = 14;
  using BreakMap = std::array<int, k_PANEL_COUNT>;

  // ---- Scene data (set by the floor asset before it starts) ----
  TemplateRef m_innerPrefab, m_sideLPrefab, m_sideRPrefab, m_sideBPrefab, m_sideTPrefab;
  TemplateRef m_cornerLBPrefab, m_cornerLTPrefab, m_cornerRBPrefab, m_cornerRTPrefab;
  TemplateRef m_crackFieldPrefab;                       // the crack wall of a breaking panel
  std::vector<std::shared_ptr<Material>> m_floorMaterials;  // when given, every panel renderer gets these
  float m_sideSizeL = 5, m_sideSizeR = 5, m_sideSizeT = 5, m_sideSizeB = 5;

  // Break maps by board: per panel, the block-step mask at which it breaks (1, 2) or 0 (never).
  static const std::map<int, BreakMap>& s_breakMaps();
  // The panel column of ground column x and the panel row of ground row y.
  static int PanelColumn(int x);
  static int PanelRow(int y);
  static int PanelIndex(int x, int y) { return PanelRow(y) * k_gridCountX + PanelColumn(x); }

  // Destroys old panels and lays the 91 panels out; runs once when the floor is created (Awake),
  // and again when called (after the scene data changed).
  void CreateFloorPanels();
  // Stores the board and picks its break map; a board without one leaves the map empty.
  void InitializeBreakMap(int boardNumber);

  // The template a panel at column x, row y is made from.
  const TemplateRef& GetPrefab(int x, int y) const;
  // Makes, sizes and places the panel of column x, row y; null without a template.
  GameObject* CreateFloorPanel(int x, int y);
  // Stretches the outer panels' child outward (the inner ones keep scale 1).
  void SetSize(GameObject& panel, int x, int y) const;

  int BoardNumber() const { return m_boardNumber; }
  // The break map, empty when the board has none.
  const std::vector<int>& GetBreakMap() const { return m_breakMap; }
  // The value of panel k, 0 without a map.
  int BreakValue(int panel) const { return m_breakMap.empty() ? 0 : m_breakMap[panel]; }
  GameObject* Panel(int index) const { return m_floorPanels[index].Get(); }

  static constexpr float k_SINK_SPEED = 6.0f;         // world units per second a broken panel sinks
  static constexpr double k_PANEL_OFF_DELAY = 5.0;    // seconds from the break to switched off
  static constexpr float k_CRACK_OFFSET = 2.5f, k_CRACK_RISE = 4.5f;  // a crack wall's place
  // Breaks every panel whose break-map value equals `mask`; nothing without a break map.
  void BreakFloor(int mask);
  // One panel's break: it sinks and is switched off later, with crack walls toward the neighbours
  // that stay longer (value 0, or breaking at a later step).
  void BreakPanel(GameObject& panel, int index);
  // The sides of panel `index` that get a crack wall: bit 0 right, 1 left, 2 near, 3 far.
  static int CrackSides(const std::vector<int>& breakMap, int index);

 protected:
  void Awake() override { CreateFloorPanels(); }

 private:
  Routine Sink(Transform& panel);
  Routine SwitchOffLater(Ref<GameObject> panel);

  std::array<Ref<GameObject>, k_PANEL_COUNT> m_floorPanels{};
  int m_boardNumber = -1;
  std::vector<int> m_breakMap;
};

}  // namespace gf
