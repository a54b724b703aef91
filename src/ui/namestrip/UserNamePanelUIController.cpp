/*
 * Takes one panel through two phases. While the participant is in, Set fills the panel and the
 * strip controller feeds it kills, crowns and positions; Lose ends that phase, slides the panel
 * aside and swaps the live view for the results row, which SetLoserScreenIndex places. Awake must
 * see the untouched layout, because AdjustTextArea derives later right edges from the offsets
 * measured there. m_move holds the current glide and m_slide the slide-out, both acting on the
 * panel's local position.
 */
#include "ui/namestrip/UserNamePanelUIController.h"

#include <algorithm>
#include <string>

#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "ui/namestrip/RankBadgeUIController.h"

namespace gf {
namespace {

// A stretched rectangle's right/top edge offsets from its anchors.
glm::vec2 OffsetMax(const RectLayout& r) { return r.anchoredPosition + r.sizeDelta * (glm::vec2(1.0f) - r.pivot); }

// Moves the right edge to `offsetMaxX`, the left edge staying where it is.
void SetOffsetMaxX(RectLayout& r, float offsetMaxX) {
  // Growing the size moves both edges apart around the pivot, so the position shifts by the
  // pivot's share to hold the left edge. Going from -66 to -76 takes 10 off the width; at pivot 0
  // the position stays, at 0.5 it would move by -5.
  const float delta = offsetMaxX - OffsetMax(r).x;
  r.sizeDelta.x += delta;
  r.anchoredPosition.x += delta * r.pivot.x;
}

void SetShown(GameObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void UserNamePanelUIController::Awake() {
  m_rectTransform = GetGameObject().GetComponent<RectTransform>();
  if (Text* name = m_playerNameText.Get())
    if (RectTransform* rt = name->GetGameObject().GetComponent<RectTransform>()) m_firstOffsetMax = OffsetMax(rt->m_layout);
  // Needs m_firstOffsetMax from the line before. With the plate ending at 0 and the name at -66
  // this is 66, the room the plate keeps for the kill count.
  if (RectTransform* plate = m_plate.Get()) m_plateExtra = OffsetMax(plate->m_layout).x - m_firstOffsetMax.x;
  m_isLose = false;
  m_screenIndex = -1;
  m_killCount = 0;
  RefreshKillCount();
  SetShown(m_loserDisplay.m_root.Get(), false);
  SetShown(m_crown.Get(), false);
}

void UserNamePanelUIController::OnDestroy() {
  // The slide's completion captures this panel, so it must not run once the panel is gone.
  m_move.Kill();
  m_slide.Kill();
}

void UserNamePanelUIController::Set(int screenIndex, float offsetX, const std::string& userName, const RankData& rank,
                                    bool isOwn) {
  m_screenIndex = screenIndex;
  AdjustTextArea(offsetX);
  if (Text* name = m_playerNameText.Get()) {
    name->m_text = userName.empty() ? "Player" : userName;
    name->m_color = isOwn ? m_ownNameColor : m_otherNameColor;
  }
  RefreshKillCount();
  if (RankBadgeUIController* icon = m_rank.Get()) icon->SetRank(rank);
}

void UserNamePanelUIController::MakeTappable(std::function<void()> onTap) {
  Image* plate = m_plate.Get() ? m_plate.Get()->GetGameObject().GetComponent<Image>() : nullptr;
  // The Button doubles as the mark that the panel is already tappable: a second call changes
  // nothing and the first onTap stays.
  if (!plate || GetGameObject().GetComponent<Button>()) return;
  plate->m_raycastTarget = true;
  Button* tap = GetGameObject().AddComponent<Button>();
  tap->m_targetGraphic = plate;
  tap->OnClick().Subscribe([onTap = std::move(onTap)](const Unit&) { onTap(); }).AddTo(Subscriptions());
}

void UserNamePanelUIController::SetFollowed(bool followed) {
  if (Image* plate = m_plate.Get() ? m_plate.Get()->GetGameObject().GetComponent<Image>() : nullptr)
    plate->m_color = followed ? m_followedPlateColor : m_otherPlateColor;
}

void UserNamePanelUIController::Lose(const ResultData& resultData, float duration, std::function<void()> complete) {
  // Flag and place are set before the slide starts, so a re-arrangement during it already counts
  // the panel among the eliminated and sorts it by its place.
  m_isLose = true;
  m_rankPlace = resultData.BattleRank;
  const float width = m_rectTransform ? m_rectTransform->m_layout.sizeDelta.x : 0.0f;
  // A glide still running would pull the local x against the slide-out.
  m_move.Kill();
  m_slide = TweenLocalPositionX(GetTransform(), width, duration)
                .SetEase(Ease::InBack)
                .OnComplete([this, resultData, complete = std::move(complete)] {
                  // The row is in place before the strip hears of the completion and asks for a
                  // new arrangement. The result is captured by value because this runs long after
                  // Lose has returned.
                  ShowLoserRow(resultData);
                  if (complete) complete();
                });
  m_slide.SetTarget(&GetGameObject());
}

void UserNamePanelUIController::ShowLoserRow(const ResultData& result) {
  // The kill count is a child of the name node in the strip's layout, so it disappears with the
  // name.
  if (Text* name = m_playerNameText.Get()) SetShown(&name->GetGameObject(), false);
  if (RankBadgeUIController* icon = m_rank.Get()) icon->SetVisible(false);
  NamePanelLoserRow& row = m_loserDisplay;
  SetShown(row.m_root.Get(), true);
  if (Text* place = row.m_rankText.Get()) place->m_text = std::to_string(result.BattleRank);
  if (Image* medal = row.m_rankMedalImage.Get(); medal && !m_rankMedalColors.empty()) {
    const int last = static_cast<int>(m_rankMedalColors.size()) - 1;
    // Place 1 takes colour 0; with four colours, place 7 gives index 6, held at 3.
    medal->m_color = m_rankMedalColors[std::clamp(result.BattleRank - 1, 0, last)];
  }
  if (Text* name = row.m_playerNameText.Get()) {
    name->m_text = result.UserName.empty() ? "Player" : result.UserName;
    name->m_color = result.PlayerIndex == 0 ? m_ownNameColor : m_otherNameColor;
  }
  if (RankBadgeUIController* icon = row.m_rankIcon.Get()) icon->SetRank(result.GetUserRank());
}

void UserNamePanelUIController::SetKillCount(int killCount) {
  m_killCount = std::max(m_killCount, killCount);
  RefreshKillCount();
}

void UserNamePanelUIController::RefreshKillCount() {
  const bool shown = m_killCount > 0;
  if (Text* text = m_killCountText.Get()) {
    if (shown) text->m_text = std::to_string(m_killCount);
    SetShown(&text->GetGameObject(), shown);
  }
  SetShown(m_killCountRoot.Get(), shown);
}

void UserNamePanelUIController::SetCrown(bool visible) { SetShown(m_crown.Get(), visible); }

void UserNamePanelUIController::Hide() {
  // Written directly, since SetKillCount keeps the larger value and could not bring it back to
  // zero.
  m_killCount = 0;
  RefreshKillCount();
  SetCrown(false);
}

Tween UserNamePanelUIController::SetScreenIndex(int screenIndex, float offsetX, float offsetY, float duration,
                                                bool needMove) {
  m_screenIndex = screenIndex;
  AdjustTextArea(offsetX);
  // The empty tween tests as false, which tells the caller there is nothing to wait for.
  if (!needMove) return {};
  m_move.Kill();
  m_move = TweenLocalPosition(GetTransform(), glm::vec3(offsetX, offsetY, 0.0f), duration).SetEase(Ease::InOutSine);
  m_move.SetTarget(&GetGameObject());
  return m_move;
}

Tween UserNamePanelUIController::SetLoserScreenIndex(int screenIndex, float offsetX, float offsetY, float duration) {
  m_screenIndex = screenIndex;
  Transform& transform = GetTransform();
  const glm::vec3 at = transform.LocalPosition();
  transform.SetLocalPosition({at.x, offsetY, at.z});
  // The scale has to be set before AdjustTextArea, which divides by it. At offset 40 and scale 0.7
  // the name is cut by about 57 panel units, which are 40 strip units again, so the rows end
  // together.
  transform.SetLocalScale({k_losersScale, k_losersScale, 1.0f});
  AdjustTextArea(offsetX);
  m_move.Kill();
  m_move = TweenLocalPositionX(transform, offsetX, duration).SetEase(Ease::InBack);
  m_move.SetTarget(&GetGameObject());
  return m_move;
}

// The strip's staircase shifts later panels right; their names (and the plates behind them) end
// where the first one's does. The strip's own scale reaches panels and offsets alike, so only the
// panel's own scale is divided out.
void UserNamePanelUIController::AdjustTextArea(float offsetX) {
  // The edge is worked out from the measured offset each time, so repeated calls don't add up. At
  // full scale an offset of 30 puts the names at -96 and the plate at -30. A scale of zero is
  // replaced by 1 to avoid the division.
  const float ownScale = GetTransform().LocalScale().x;
  const float right = m_firstOffsetMax.x - offsetX / (ownScale != 0.0f ? ownScale : 1.0f);
  auto adjust = [right](Text* text) {
    if (!text) return;
    if (RectTransform* rt = text->GetGameObject().GetComponent<RectTransform>()) SetOffsetMaxX(rt->m_layout, right);
  };
  adjust(m_playerNameText.Get());
  adjust(m_loserDisplay.m_playerNameText.Get());
  if (RectTransform* plate = m_plate.Get()) SetOffsetMaxX(plate->m_layout, right + m_plateExtra);
}

}  // namespace gf
