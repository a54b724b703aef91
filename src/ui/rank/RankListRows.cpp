#include "ui/rank/RankListRows.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "profile/MissionData.h"
#include "profile/SkinData.h"
#include "storage/UserDataManager.h"
#include "ui/Widgets.h"
#include "ui/rank/RankIconUIController.h"

namespace gf {

void CommonRankUIController::SetRank(const RankData& rank) {
  m_rankData = rank;
  if (Text* text = m_rankText.Get()) text->m_text = rank.Name + " Rank " + std::to_string(rank.Rank);
  if (RankIconUIController* icon = m_rankIcon.Get()) icon->SetRank(rank);
  // The search counts on rank missions standing in ascending order of the rank they need, because
  // the first one beyond this rank ends it. With missions for ranks 3 and 6, rank 4 passes over 3
  // and stops at 6 with no reward.
  for (const auto& mission : MissionData::MissionTable()) {
    const auto* rankMission = dynamic_cast<const RankMissionData*>(mission.get());
    // The table holds missions of other types too; the cast yields null for those and they are
    // passed over.
    if (!rankMission) continue;
    if (rankMission->GetRankNeedId() > rank.ID) {
      if (Text* reward = m_rewardText.Get()) reward->m_text = "Reward None";
      return;
    }
    if (rankMission->GetRankNeedId() == rank.ID) {
      if (Text* reward = m_rewardText.Get()) reward->m_text = "Reward";
      GenerateSkinPrefab(rankMission->skinId());
      return;
    }
  }
}

void CommonRankUIController::GenerateSkinPrefab(int skinId) {
  if (GameObject* old = m_skinPrefab.Get()) Destroy(old);
  m_skinPrefab = nullptr;
  m_skinID = 0;
  const auto& table = SkinData::Table();
  Transform* root = m_skinRoot.Get() ? &m_skinRoot.Get()->GetTransform() : nullptr;
  if (skinId < 1 || skinId > static_cast<int>(table.size()) || !root) return;
  m_skinID = skinId;
  GameObject* model = Instantiate(table[static_cast<size_t>(skinId - 1)].LoadPrefab(), root);
  if (!model) return;
  m_skinPrefab = model;
  model->GetTransform().SetLocalEulerAngles(glm::vec3(10.0f, 200.0f, 0.0f));
  model->GetTransform().SetLocalScale(glm::vec3(1.0f));
  std::vector<MeshRenderer*> renderers;
  model->GetComponentsInChildren(renderers, true);
  // A tall or wide character shrinks to its column: clear of the texts, the row's edges and the
  // rows above and below.
  glm::vec2 lo(0.0f), hi(0.0f);
  const glm::mat4 toRoot = root->WorldToLocal();
  for (const MeshRenderer* r : renderers) {
    if (!r->m_mesh || !r->GetGameObject().ActiveInHierarchy()) continue;
    const glm::mat4 m = toRoot * r->GetTransform().LocalToWorld();
    for (const auto& v : r->m_mesh->vertices) {
      const glm::vec2 p(m * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  float scale = k_SKIN_MODEL_SCALE;
  if (hi.y > 0.0f) scale = std::min(scale, k_SKIN_TOP / hi.y);
  if (lo.y < 0.0f) scale = std::min(scale, k_SKIN_BOTTOM / -lo.y);
  if (hi.x > 0.0f) scale = std::min(scale, k_SKIN_RIGHT / hi.x);
  if (lo.x < 0.0f) scale = std::min(scale, k_SKIN_LEFT / -lo.x);
  model->GetTransform().SetLocalScale(glm::vec3(scale));
  for (MeshRenderer* r : renderers) {
    Material* material = r->GetMaterial();
    if (!material) continue;
    if (material->HasProperty("_StencilRef")) material->SetFloat("_StencilRef", 1);
    if (material->HasProperty("_StencilComp")) material->SetFloat("_StencilComp", 3);
  }
}

// Compares rank IDs, so it relies on them rising with the ranks. With the player at 5, row 6 is
// locked, row 5 highlighted and row 4 plain.
void CommonRankUIController::UpdateView() {
  const int current = UserDataManager::GetUserData().GetRankId();
  const int id = m_rankData.ID;
  if (GameObject* lock = m_lockPanel.Get()) lock->SetActive(id > current);
  if (Image* panel = m_rankPanelImage.Get()) panel->m_color = id == current ? k_TARGRT_PANEL_COLOR : k_DEFAULT_PANEL_COLOR;
  // A model in a list stays quiet: its effects would spill over the rows.
  if (GameObject* model = m_skinPrefab.Get()) {
    std::vector<ParticleSystem*> particles;
    model->GetComponentsInChildren(particles, true);
    for (ParticleSystem* p : particles) {
      p->Stop();
      p->Clear();
    }
  }
}

void CommonRankScrollViewController::Awake() {
  Transform* content = m_contentRootTrans.Get() ? &m_contentRootTrans.Get()->GetTransform() : nullptr;
  if (!content) return;
  for (const RankData& rank : RankData::Table()) {
    GameObject* row = Instantiate(m_scrollViewContentPrefab, content);
    CommonRankUIController* controller = row ? row->GetComponent<CommonRankUIController>() : nullptr;
    // A copy without the controller is not listed, so it adds nothing to the content height worked
    // out below.
    if (!controller) continue;
    controller->SetRank(rank);
    m_rankList.push_back(controller);
  }
  // The content grows to hold every row.
  if (auto* grid = content->GetGameObject().GetComponent<GridLayoutGroup>())
    if (auto* rect = content->GetGameObject().GetComponent<RectTransform>())
      rect->m_layout.sizeDelta.y = (grid->m_cellSize.y + grid->m_spacing.y) * static_cast<float>(m_rankList.size());
}

void CommonRankScrollViewController::UpdateView() {
  SetScroll(UserDataManager::GetUserData().GetRankId());
  for (CommonRankUIController* row : m_rankList) row->UpdateView();
}

void CommonRankScrollViewController::SetScroll(int index) {
  ScrollRect* scroll = m_scrollRect.Get();
  Transform* content = m_contentRootTrans.Get() ? &m_contentRootTrans.Get()->GetTransform() : nullptr;
  // The check for an empty list also guards the divisions by count further down.
  if (!scroll || !content || m_rankList.empty()) return;
  const auto* grid = content->GetGameObject().GetComponent<GridLayoutGroup>();
  const auto* view = scroll->GetGameObject().GetComponent<RectTransform>();
  if (!grid || !view) return;
  const float count = static_cast<float>(m_rankList.size());
  // The view's own height: while the popup grows in, its laid-out rectangle is still scaled down.
  const float a = view->m_layout.anchorMin.y == view->m_layout.anchorMax.y ? view->m_layout.sizeDelta.y : view->WorldRect().size.y;
  const float b = (grid->m_cellSize.y + grid->m_spacing.y) * count;
  // Besides leaving a list that fits alone, this keeps 1 − a / b above zero in the next step.
  if (a >= b) return;
  // Converts a point in the list, given as a share of its height, into a share of the scrollable
  // distance b − a that brings the point to the middle of the view. With a = 1160 and b = 4240, a
  // point at 0.525 gives about 0.534, an offset of 1646; the view's middle is then at 1646 + 580 =
  // 2226, which is 0.525 of 4240. The clamp stops the list at its ends.
  const float y = std::clamp(((static_cast<float>(index) + 0.5f) / count - 0.5f * a / b) / (1.0f - a / b), 0.0f, 1.0f);
  // Position 1 is the top of the list (Bronze 1 is drawn first, at the top). The content hangs
  // from the view's top, so the position is its offset in layout units: set directly, it holds
  // while the popup still grows in (the scroll view's own setter works in the scaled rectangles).
  if (auto* rect = content->GetGameObject().GetComponent<RectTransform>()) rect->m_layout.anchoredPosition.y = y * (b - a);
}

TemplateRef RankRowTemplate() {
  return MakeTemplate("RankRow", [](GameObject& root) {
    root.AddComponent<RectTransform>();
    Image* panel = Panel(root, CommonRankUIController::k_DEFAULT_PANEL_COLOR, 30);
    GameObject* iconNode = UiNode("RankIcon", root.GetTransform(), RectLayout::At({0.0f, 0.5f}, {100, 0}, {150, 150}));
    RankIconUIController* icon = MakeRankIcon(*iconNode);
    // The texts from the emblem to the reward's column; the reward model stands in the last
    // 220 units of the row, clear of them ("Platinum Rank 5" is the longest name).
    GameObject* nameNode = UiNode("RankText", root.GetTransform(), RectLayout::At({0.0f, 0.5f}, {415, 30}, {450, 80}));
    Text* name = Label(*nameNode, "", 60.0f);
    name->m_alignment = TextAnchor::MiddleLeft;
    GameObject* rewardNode = UiNode("RewardText", root.GetTransform(), RectLayout::At({0.0f, 0.5f}, {415, -40}, {450, 60}));
    Text* reward = Label(*rewardNode, "", 44.0f, Color::Hex(0xFFE8A0));
    reward->m_alignment = TextAnchor::MiddleLeft;
    GameObject* skinRoot = UiNode("SkinRoot", root.GetTransform(), RectLayout::At({1.0f, 0.5f}, {-120, -80}, {10, 10}));
    // The lock dims the row and lies across the emblem as a badge, leaving the reward model whole.
    GameObject* lock = UiNode("LockPanel", root.GetTransform(), RectLayout::Fill());
    Panel(*lock, Color(0.05f, 0.05f, 0.1f, 0.6f), 30);
    GameObject* badge = UiNode("LockBadge", lock->GetTransform(), RectLayout::At({0.0f, 0.5f}, {100, 0}, {170, 62}));
    Panel(*badge, Color(0.08f, 0.08f, 0.14f, 0.92f), 31);
    GameObject* lockText = UiNode("LockText", badge->GetTransform(), RectLayout::Fill());
    Label(*lockText, "ＬＯＣＫ", 36.0f);
    auto* row = root.AddComponent<CommonRankUIController>();
    row->m_rankText = name;
    row->m_rankIcon = icon;
    row->m_rewardText = reward;
    row->m_skinRoot = skinRoot->GetComponent<RectTransform>();
    row->m_lockPanel = lock;
    row->m_rankPanelImage = panel;
  });
}

}  // namespace gf
