#pragma once
// One participant's panel in the match's name strip: rank, name, kill count and crown while the
// participant is in; once eliminated it slides out and returns as a small results row (place medal,
// name, rank) that the strip parks at its end.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/render/Color.h"
#include "profile/RankData.h"
#include "profile/ResultData.h"

namespace gf {

class GameObject;
class RankBadgeUIController;
class RectTransform;
class Text;
class Image;

// The results row a panel turns into: medal with the place, the name, the rank.
struct NamePanelLoserRow {
  Ref<GameObject> m_root;
  Ref<Image> m_rankMedalImage;
  Ref<Text> m_rankText;
  Ref<Text> m_playerNameText;
  Ref<RankBadgeUIController> m_rankIcon;
};

class UserNamePanelUIController : public Component {
 public:
  // Layout.
  Ref<Text> m_playerNameText;
  Color m_ownNameColor = Color::White();
  Color m_otherNameColor = Color::White();
  Ref<RectTransform> m_plate;  // the backing plate; its right edge follows the name's
  Color m_followedPlateColor = Color::White();  // a replay: the plate of the participant followed
  Color m_otherPlateColor = Color::White();     // … and of everyone else
  NamePanelLoserRow m_loserDisplay;
  Ref<GameObject> m_killCountRoot;
  Ref<Text> m_killCountText;
  Ref<GameObject> m_crown;
  Ref<RankBadgeUIController> m_rank;
  std::vector<Color> m_rankMedalColors;  // by place, the last for every worse place

  // Shows participant `userName` (empty: "Player") at strip position `screenIndex`, its text area
  // pulled back by `offsetX` (strip units) so that the names of the staircase end together.
  void Set(int screenIndex, float offsetX, const std::string& userName, const RankData& rank, bool isOwn);
  // Marks the participant out with `resultData`'s place, slides the panel out over `duration`
  // seconds and, when it is gone, shows the results row and calls `complete`.
  void Lose(const ResultData& resultData, float duration, std::function<void()> complete);
  // Raises the kill count to `killCount` (never lowers it) and shows it when positive.
  void SetKillCount(int killCount);
  void SetCrown(bool visible);
  // No kill count, no crown.
  void Hide();
  // A replay: the whole panel takes taps (calling `onTap`), the plate catching them.
  void MakeTappable(std::function<void()> onTap);
  // A replay: the plate in the followed participant's colour, or everyone else's.
  void SetFollowed(bool followed);
  // Takes position `screenIndex`; with `needMove`, glides to local (x, y) over `duration` and returns
  // that tween (otherwise an empty one).
  Tween SetScreenIndex(int screenIndex, float offsetX, float offsetY, float duration, bool needMove = false);
  // Takes loser position `screenIndex`: jumps to local y, shrinks to the losers' scale and glides
  // to local x over `duration`. Returns the tween.
  Tween SetLoserScreenIndex(int screenIndex, float offsetX, float offsetY, float duration);

  bool IsLose() const { return m_isLose; }
  // Position in the strip; −1 before the first placement.
  int ScreenIndex() const { return m_screenIndex; }
  // Final place, once eliminated.
  int Rank() const { return m_rankPlace; }
  int KillCount() const { return m_killCount; }

  static constexpr float k_losersScale = 0.7f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RefreshKillCount();
  void AdjustTextArea(float offsetX);
  void ShowLoserRow(const ResultData& result);

  Ref<RectTransform> m_rectTransform;
  glm::vec2 m_firstOffsetMax{0.0f};       // the name text's right/top edge offsets as laid out
  float m_plateExtra = 0.0f;              // how far the plate's right edge lies past the name's
  bool m_isLose = false;
  int m_screenIndex = -1;
  int m_rankPlace = 0;
  int m_killCount = 0;
  Tween m_move;
  Tween m_slide;
};

}  // namespace gf
