#include "ui/namestrip/UserNamePanelParentUIController.h"

#include <algorithm>

#include "core/Scheduler.h"
#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "match/GameFieldController.h"
#include "ui/namestrip/UserNamePanelUIController.h"

namespace gf {

float UserNamePanelParentUIController::ScaleForActiveCount(int n) const {
  float t = 0.0f;
  if (n < k_activeCountScale3_userCount) t = k_activeCountScale3;
  else if (n < k_activeCountScale2_userCount) t = k_activeCountScale2;
  else if (n < k_activeCountScale1_userCount) t = k_activeCountScale1;
  return m_minSize + (m_maxSize - m_minSize) * t;
}

void UserNamePanelParentUIController::Start() {
  GameFieldController* field = GameFieldController::Current();
  m_gameField = field;
  if (!field) {
    GetGameObject().SetActive(false);
    return;
  }

  // 1. One panel per participant; the slots beyond stay hidden.
  const int panels = static_cast<int>(m_userNamePanels.size());
  const int shown = std::min(static_cast<int>(field->m_userInfos.size()), panels);
  for (int i = 0; i < panels; ++i) {
    UserNamePanelUIController* panel = m_userNamePanels[i].Get();
    if (!panel) continue;
    if (i >= shown) {
      panel->GetGameObject().SetActive(false);
      continue;
    }
    const IUserInfo& user = *field->m_userInfos[i];
    panel->GetTransform().SetLocalPosition({i * m_xOffset, i * m_yOffset, 0.0f});
    panel->Set(i, i * m_xOffset, user.GetName(), user.GetRank(), i == 0);
    ++m_activeCount;
  }
  GetTransform().SetLocalScale({ScaleForActiveCount(m_activeCount), ScaleForActiveCount(m_activeCount), 1.0f});

  // A replay: a tap on a panel has the camera follow that participant, its plate marking it.
  if (field->PlaysBack()) {
    for (int i = 0; i < shown; ++i) {
      UserNamePanelUIController* panel = m_userNamePanels[i].Get();
      if (!panel) continue;
      panel->SetFollowed(i == field->Focus());
      panel->MakeTappable([this, i] {
        GameFieldController* driver = m_gameField.Get();
        if (!driver) return;
        driver->SetFocus(i);
        for (int j = 0; j < m_activeCount; ++j)
          if (UserNamePanelUIController* p = m_userNamePanels[j].Get()) p->SetFollowed(j == driver->Focus());
      });
    }
  }

  // 2. Eliminations, once per participant; the last one standing is never eliminated.
  auto onResult = [this](const ResultData& entry) {
    if (m_resultsSeen >= m_activeCount - 1) return;
    const int index = entry.PlayerIndex;
    if (index < 0 || index >= static_cast<int>(m_userNamePanels.size()) || index >= m_activeCount) return;
    UserNamePanelUIController* panel = m_userNamePanels[index].Get();
    if (!panel || panel->IsLose()) return;
    ++m_resultsSeen;
    panel->Lose(entry, k_ANIMATION_SECONDS, [this] { m_needRefresh = true; });
  };
  for (const ResultData& entry : field->ResultDatas) onResult(entry);
  field->ResultDatas.ObserveAdd()
      .Subscribe([onResult](const CollectionAddEvent<ResultData>& added) { onResult(added.value); })
      .AddTo(Subscriptions());

  // 3. The ranking. Every notice counts, not only new orders: a kill that keeps the order still
  // changes a count and maybe the crowns.
  field->RankedPlayersList.AsObservable()
      .Subscribe([this](const std::vector<int>& ranked) {
        m_rankedPlayerIds = ranked;
        m_needRefresh = true;
      })
      .AddTo(Subscriptions());

  // 4. Pending re-arrangements are served on the tick, one animation at a time.
  Scheduler::Main()
      .Interval(k_TICK_SECONDS)
      .Subscribe([this](int64_t) {
        // A panel's glide cut short by its own slide-out never completes; it ends the animation too.
        if (m_inAnimation && !m_lastTween.IsActive()) m_inAnimation = false;
        if (m_inAnimation || !m_needRefresh) return;
        m_needRefresh = false;
        AdjustNamePanels(k_ANIMATION_SECONDS);
      })
      .AddTo(Subscriptions());
}

void UserNamePanelParentUIController::OnDestroy() { m_lastTween.Kill(); }

void UserNamePanelParentUIController::AdjustNamePanels(float duration) {
  GameFieldController* field = m_gameField.Get();
  if (!field) return;
  m_inAnimation = true;
  const std::vector<int> leaders = field->WinningPlayers();
  Tween last;

  // Panels still in take the positions from the top, in ranking order; the eliminated wait in
  // order of place (then index) for the end of the strip.
  std::map<int, UserNamePanelUIController*> losers;
  int s = 0;
  float x = 0.0f, y = 0.0f;
  for (int id : m_rankedPlayerIds) {
    if (id < 0 || id >= m_activeCount || id >= static_cast<int>(m_userNamePanels.size())) continue;
    UserNamePanelUIController* p = m_userNamePanels[id].Get();
    if (!p) continue;
    const int kills = field->m_userInfos[id]->GetKillCountForBattle();
    if (kills > p->KillCount()) p->SetKillCount(kills);
    p->SetCrown(!p->IsLose() && std::find(leaders.begin(), leaders.end(), id) != leaders.end());
    if (p->IsLose()) {
      p->Hide();
      if (m_isDisplayLosers) losers[id + p->Rank() * 100] = p;
      continue;
    }
    if (p->ScreenIndex() != s) {
      if (Tween t = p->SetScreenIndex(s, x, y, duration, true)) last = t;
    }
    ++s;
    x += m_xOffset;
    y += m_yOffset;
  }
  const int active = s;

  if (m_isDisplayLosers) {
    int k = 0;
    for (const auto& [key, p] : losers) {
      last = p->SetLoserScreenIndex(s + k, x, y, duration);
      ++k;
      x += m_xOffset;
      y += m_yOffset * k_losersScale;
    }
  }

  const float scale = ScaleForActiveCount(active);
  if (GetTransform().LocalScale().x != scale) {
    m_lastTween.Kill();
    last = TweenScale(GetTransform(), {scale, scale, 1.0f}, duration).SetEase(Ease::OutBack);
    last.SetTarget(&GetGameObject());
  }

  if (!last) {
    m_inAnimation = false;
    return;
  }
  m_lastTween = last;
  last.OnComplete([this] { m_inAnimation = false; });
}

}  // namespace gf
