/*
 * Sorts the outer ring's panels into groups that break together, merges the scenery pieces into
 * one mesh per group, and then moves each merged chunk with the floor. RingPanels fixes the
 * walking order, RingGroups turns it into groups, and Start uses those groups to build the chunks
 * and the follow list that LateUpdate works through. Start reads the floor's break map once, so
 * the floor pointer must be set and its map filled before then. Group order carries through: it
 * decides the chunk order and which panel a chunk follows.
 */
#include "match/scenery/LandscapeController.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "match/scenery/FloorController.h"

namespace gf {

namespace {
constexpr int NX = FloorController::k_gridCountX, NY = FloorController::k_gridCountY;

// One chunk: a new child of `parent` drawing `mesh`.
GameObject* MakeChunk(Transform& parent, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material) {
  GameObject* chunk = GameObject::Create("LandscapeChunk", &parent);
  auto* renderer = chunk->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  // Far from the key light's focus: the shadow pass would pay for pieces whose shadows fall
  // outside its map.
  renderer->m_castShadows = false;
  return chunk;
}
}  // namespace

// The two rows include the corners and the two columns leave them out, so no panel comes twice: 13
// + 5 + 13 + 5 = 36. With 13 columns the right column begins at panel 25 (row 1, column 12).
std::vector<int> LandscapeController::RingPanels() {
  std::vector<int> ring;
  for (int c = 0; c < NX; ++c) ring.push_back(c);
  for (int r = 1; r < NY - 1; ++r) ring.push_back(r * NX + NX - 1);
  for (int c = NX - 1; c >= 0; --c) ring.push_back((NY - 1) * NX + c);
  for (int r = NY - 2; r >= 1; --r) ring.push_back(r * NX);
  return ring;
}

// A map that isn't empty is indexed unchecked, so it must reach the highest ring panel.
std::vector<std::vector<int>> LandscapeController::RingGroups(std::span<const int> breakMap) {
  std::vector<std::vector<int>> groups;
  std::map<std::pair<int, bool>, size_t> index;
  for (int panel : RingPanels()) {
    const std::pair<int, bool> key{breakMap.empty() ? 0 : breakMap[panel], panel % NX >= k_SPLIT_COLUMN};
    // The size is read before the group is added, so it is the new group's index; for a known key,
    // emplace changes nothing and gives back the stored one. With an empty map, panel 0 opens
    // group 0 and panel 7 opens group 1.
    auto [it, fresh] = index.emplace(key, groups.size());
    if (fresh) groups.emplace_back();
    groups[it->second].push_back(panel);
  }
  return groups;
}

void LandscapeController::Start() {
  // Each ring panel's pieces go to its group's chunk; beyond pieces to their own group's.
  std::vector<int> empty;
  const std::vector<int>& breakMap = m_floor ? m_floor->GetBreakMap() : empty;
  const auto groups = RingGroups(breakMap);
  // Inner panels keep -1, which is how their pieces are told apart below.
  std::vector<int> groupOfPanel(FloorController::k_PANEL_COUNT, -1);
  for (size_t i = 0; i < groups.size(); ++i)
    for (int panel : groups[i]) groupOfPanel[panel] = static_cast<int>(i);
  std::vector<std::shared_ptr<Mesh>> ringMeshes(groups.size());
  std::map<int, std::shared_ptr<Mesh>> beyondMeshes;
  for (const Piece& piece : m_pieces) {
    if (!piece.mesh) continue;
    std::shared_ptr<Mesh>* target = nullptr;
    if (piece.panel == k_BEYOND) target = &beyondMeshes[piece.group];
    else if (piece.panel >= 0 && piece.panel < FloorController::k_PANEL_COUNT && groupOfPanel[piece.panel] >= 0)
      target = &ringMeshes[groupOfPanel[piece.panel]];
    if (!target) continue;  // an inner panel: the board covers it
    // Made only when a first piece arrives, so a group without pieces keeps a null mesh and gets
    // no chunk.
    if (!*target) *target = std::make_shared<Mesh>();
    (*target)->Append(*piece.mesh);
  }

  // Ring chunks follow the first panel of their group; the whole group sinks together.
  for (size_t i = 0; i < groups.size(); ++i) {
    if (!ringMeshes[i]) continue;
    GameObject* chunk = MakeChunk(GetTransform(), ringMeshes[i], m_material);
    m_chunks.push_back(chunk);
    GameObject* panel = m_floor ? m_floor->Panel(groups[i].front()) : nullptr;
    if (panel) m_follows.push_back({chunk, panel, panel->GetTransform().Position().y});
  }
  // The map is sorted, so these chunks come in ascending group number, whatever the order of the
  // pieces.
  for (auto& [group, mesh] : beyondMeshes) m_chunks.push_back(MakeChunk(GetTransform(), mesh, m_material));
}

void LandscapeController::LateUpdate() {
  for (Follow& f : m_follows) {
    GameObject* chunk = f.chunk.Get();
    // Once a panel has gone its chunk is never touched again, even if the panel were switched back
    // on.
    if (!chunk || !f.following) continue;
    GameObject* panel = f.panel.Get();
    if (!panel || panel->IsDestroying() || !panel->ActiveInHierarchy()) {
      chunk->SetActive(false);
      f.following = false;
      continue;
    }
    glm::vec3 at = chunk->GetTransform().LocalPosition();
    // Only the drop since Start is applied, not the panel's own height: a panel that rested at
    // -0.5 and is now at -3.5 puts the chunk at -3.
    at.y = panel->GetTransform().Position().y - f.restY;
    chunk->GetTransform().SetLocalPosition(at);
  }
}

}  // namespace gf
