/*
 * Mirrors the tournament data on the screen and on the main panel's button, and starts the match.
 * Status changes redraw everything through OnStatus, while ticks of the remaining time normally
 * redraw only the texts. OnStart sets up the match watch and then requests GAMEPLAY.
 */
#include "ui/tournament/TournamentUIController.h"

#include <cstdio>

#include "app/StateController.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "profile/UserData.h"
#include "storage/UserDataManager.h"
#include "ui/tournament/TournamentMatchWatch.h"

namespace gf {

std::string TournamentUIController::FormatRemaining(Ticks remaining) {
  if (remaining <= Ticks(0)) return k_NOW_AVAILABLE;
  // Fractions of a second are cut off and hours do not wrap at 24: 3661 seconds give "01:01:01"
  // and 100 hours give "100:00:00".
  const long long total = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buffer;
}

void TournamentUIController::Show() {
  if (GameObject* screen = m_screen.Get()) screen->SetActive(true);
}

void TournamentUIController::Hide() {
  if (GameObject* screen = m_screen.Get()) screen->SetActive(false);
}

void TournamentUIController::Awake() {
  m_tournamentData = &UserDataManager::GetUserData().GetTournamentData();
  m_tournamentData->CurrentStatus.AsObservable()
      .DistinctUntilChanged()
      .Subscribe([this](const TournamentData::Status& status) { OnStatus(status); })
      .AddTo(Subscriptions());
  m_tournamentData->RemainingTime.AsObservable()
      .DistinctUntilChanged()
      .Subscribe([this](const Ticks& remaining) {
        // The tournament recomputes its status only when played; once the window or lock-out
        // has run out, the screen shows the status as it stands now.
        if (remaining <= Ticks(0) && m_status.m_remainingTime > Ticks(0)) {
          // m_status keeps the time left when the status was taken, not the latest tick. A status
          // taken with 10 seconds left therefore still passes the test above when the ticks reach
          // zero, and is then replaced.
          OnStatus(m_tournamentData->GetStatus());
          return;
        }
        RefreshTimes(remaining);
      })
      .AddTo(Subscriptions());
  // Bound once, so the layout must have set the button before Awake.
  if (Button* close = m_closeButton.Get()) close->OnClick().Subscribe([this](const Unit&) { Hide(); }).AddTo(Subscriptions());
}

void TournamentUIController::Start() {
  if (Button* start = m_startButton.Get()) {
    start->m_interactable = m_status.m_isPlayable;
    start->OnClick().Subscribe([this](const Unit&) { OnStart(); }).AddTo(Subscriptions());
  }
}

void TournamentUIController::OnStatus(const TournamentData::Status& status) {
  m_status = status;
  // Set before RefreshTimes, which reads it to choose the lock-out wording.
  m_tournamentState = status.m_state;
  RefreshRounds(status);
  RefreshTimes(status.m_remainingTime);
}

void TournamentUIController::RefreshRounds(const TournamentData::Status& status) {
  // m_starting keeps the button off even if a playable status arrives while the match is starting.
  if (Button* start = m_startButton.Get()) start->m_interactable = status.m_isPlayable && !m_starting;
  // `r` counts from 1. With r = 3, panels 0 and 1 are won, 2 is current and the rest are grey; win
  // marks and arrows 0 and 1 are on.
  const int r = status.m_round;
  for (int i = 0; i < static_cast<int>(m_roundPanel.size()); ++i)
    if (Image* panel = m_roundPanel[static_cast<size_t>(i)].Get())
      panel->m_color = i < r - 1 ? m_panelWonColor : i + 1 == r ? m_panelEnableColor : m_panelDisableColor;
  for (int i = 0; i < static_cast<int>(m_roundWinTexture.size()); ++i)
    if (GameObject* mark = m_roundWinTexture[static_cast<size_t>(i)].Get()) mark->SetActive(i < r - 1);
  for (int i = 0; i < static_cast<int>(m_arrow.size()); ++i)
    if (Image* arrow = m_arrow[static_cast<size_t>(i)].Get()) arrow->m_color = i < r - 1 ? m_arrowEnableColor : m_arrowDisableColor;
}

void TournamentUIController::RefreshTimes(Ticks remaining) {
  const std::string time = FormatRemaining(remaining);
  const bool losed = m_tournamentState == TournamentData::State::Losed;
  // The start button carries the prefix in its own text; the main panel's button has a separate
  // node for it.
  if (Text* t = m_startButtonTimeText.Get()) t->m_text = losed ? k_NEXT_PREFIX + time : time;
  if (Text* prefix = m_tournamentButtonTimePrefixText.Get()) prefix->GetGameObject().SetActive(losed);
  if (Text* t = m_tournamentButtonTimeText.Get()) t->m_text = time;
}

void TournamentUIController::OnStart() {
  if (m_starting || !m_status.m_isPlayable) return;
  m_starting = true;
  if (Button* start = m_startButton.Get()) start->m_interactable = false;
  StateController* states = StateController::Current();
  if (!states) {
    m_starting = false;
    StateController::TransitionTo(State::GAMEPLAY);  // logs the missing controller
    return;
  }
  // The watch ignores the state it finds on subscribing. Started after the transition, it could
  // miss GAMEPLAY and never report the match's start.
  TournamentMatchWatch::Start(*states);
  StateController::TransitionTo(State::GAMEPLAY);
}

}  // namespace gf
