#pragma once
// The match's name strip: one panel per participant, re-ordered by the driver's kill ranking on a
// 0.3 s tick, crowns on the leaders, shrinking while many are still in, the eliminated parked as
// results rows at the end in order of place. In a replay a tap on a panel has the camera follow
// that participant. Lives with the gameplay group, behind the results screen too.
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace gf {

class GameFieldController;
class UserNamePanelUIController;

class UserNamePanelParentUIController : public Component {
 public:
  // Layout.
  std::vector<Ref<UserNamePanelUIController>> m_userNamePanels;  // one per participant slot, in order
  float m_maxSize = 1.0f;   // the strip's scale with few participants in
  float m_minSize = 0.7f;   // … and with many
  float m_xOffset = 3.0f;   // step from one panel to the next, strip units
  float m_yOffset = -23.0f;
  bool m_isDisplayLosers = true;  // eliminated participants stay, as rows at the end

  static constexpr float k_losersScale = 0.7f;
  // Scale steps by the number of panels still in: from 9 the minimum, 7 and 8 a third of the way,
  // 5 and 6 two thirds, fewer the maximum.
  static constexpr int k_activeCountScale1_userCount = 9;
  static constexpr float k_activeCountScale1 = 0.33f;
  static constexpr int k_activeCountScale2_userCount = 7;
  static constexpr float k_activeCountScale2 = 0.66f;
  static constexpr int k_activeCountScale3_userCount = 5;
  static constexpr float k_activeCountScale3 = 1.0f;
  static constexpr double k_TICK_SECONDS = 0.3;       // how often pending re-arrangements are served
  static constexpr float k_ANIMATION_SECONDS = 0.3f;  // one re-arrangement, one slide-out

  // The strip scale for `activePanels` panels still in.
  float ScaleForActiveCount(int activePanels) const;
  int ActiveCount() const { return m_activeCount; }
  bool InAnimation() const { return m_inAnimation; }
  bool NeedRefresh() const { return m_needRefresh; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void AdjustNamePanels(float duration);

  Ref<GameFieldController> m_gameField;
  bool m_needRefresh = false;
  bool m_inAnimation = false;
  int m_activeCount = 0;
  int m_resultsSeen = 0;
  std::vector<int> m_rankedPlayerIds;
  Tween m_lastTween;
};

}  // namespace gf
