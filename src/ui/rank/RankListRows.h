#pragma once
// The rank list's rows and their scroll view: one row per rank of the table, with the reward skin
// (a live model in its own column, cut by the list's mask), a lock badge over the emblem of each
// rank still ahead and the player's own rank highlighted.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/render/Color.h"
#include "profile/RankData.h"

namespace gf {

class GameObject;
class Image;
class RankIconUIController;
class ScrollRect;
class Text;
class RectTransform;
class Transform;

class CommonRankUIController : public Component {
 public:
  static constexpr Color k_DEFAULT_PANEL_COLOR{0.0f, 0.25f, 0.0f, 1.0f};
  static constexpr Color k_TARGRT_PANEL_COLOR{1.0f, 0.6f, 0.0f, 1.0f};
  static constexpr float k_SKIN_MODEL_SCALE = 60.0f;  // canvas units per model unit, at most
  // How far a reward model may reach from where it stands (120 units left of the row's right
  // edge, 20 above its bottom): it shrinks to stay inside its 200-unit row, right of the texts.
  static constexpr float k_SKIN_TOP = 172.0f;
  static constexpr float k_SKIN_BOTTOM = 16.0f;
  static constexpr float k_SKIN_RIGHT = 112.0f;
  static constexpr float k_SKIN_LEFT = 100.0f;

  // Layout.
  Ref<Text> m_rankText;
  Ref<RankIconUIController> m_rankIcon;
  Ref<Text> m_rewardText;
  Ref<RectTransform> m_skinRoot;
  Ref<GameObject> m_lockPanel;
  Ref<Image> m_rankPanelImage;

  // Shows `rank` and, when a rank mission needs exactly this rank, its reward skin.
  void SetRank(const RankData& rank);
  // Lock and highlight against the player's current rank.
  void UpdateView();
  // Replaces the reward model with skin `skinId`'s, drawn only inside the list's mask.
  void GenerateSkinPrefab(int skinId);

  const RankData& Rank() const { return m_rankData; }
  int SkinId() const { return m_skinID; }
  GameObject* SkinModel() const { return m_skinPrefab.Get(); }

 private:
  Ref<GameObject> m_skinPrefab;
  RankData m_rankData;
  int m_skinID = 0;
};

class CommonRankScrollViewController : public Component {
 public:
  // Layout.
  TemplateRef m_scrollViewContentPrefab;  // a row with a CommonRankUIController
  Ref<RectTransform> m_contentRootTrans;      // with the grid layout
  Ref<ScrollRect> m_scrollRect;

  // Scrolls to the player's rank and refreshes every row.
  void UpdateView();
  // Scrolls so that rank ID `index` (1-based) is centred as far as the list allows; a list that
  // fits its view does not move.
  void SetScroll(int index);
  const std::vector<CommonRankUIController*>& Rows() const { return m_rankList; }

 protected:
  void Awake() override;  // one row per table rank

 private:
  std::vector<CommonRankUIController*> m_rankList;
};

// A row template (panel, emblem, texts, model root, lock).
TemplateRef RankRowTemplate();

}  // namespace gf
