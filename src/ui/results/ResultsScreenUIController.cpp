/*
 * Fills the table of places after a match, takes the local player's result from it and pays out
 * the experience before the screen may be left. FillTable finds the local entry and hands it to
 * SetOwn, which settles title, kills and profile counts; the routine started in Start waits for
 * that, then runs ApplyGetExp. The end of the award goes through MarkCompleted, whose property
 * enables the buttons and opens the gate in Leave. Retry, quit and replay leave through Leave,
 * which lets one of them through. m_afterReplay, read once in Awake, keeps the profile out of
 * these steps.
 */
#include "ui/results/ResultsScreenUIController.h"

#include <algorithm>
#include <string>

#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "match/GameFieldController.h"
#include "match/ReplayWatch.h"
#include "services/SoundController.h"
#include "services/VibrationController.h"
#include "storage/UserDataManager.h"
#include "match/MatchSettings.h"
#include "replay/DailyMatch.h"
#include "ui/TutorialLink.h"
#include "ui/TutorialPopupUIController.h"
#include "ui/widgets/CommonButtonUIController.h"
#include "ui/rank/RankUIController.h"
#include "ui/ArrivalPopups.h"
#include "ui/results/ReplaySharing.h"
#include "ui/results/ResultDataUIController.h"

namespace gf {
namespace {

// Created on first use and shared by every instance of the screen, so a listener can subscribe
// through RankedUp() before a screen exists and stays subscribed after it is gone.
Subject<RankData>& RankedUpSubject() {
  static Subject<RankData> s_rankedUp;
  return s_rankedUp;
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
GameObject* ObjectOf(Component* c) { return c ? &c->GetGameObject() : nullptr; }

// Interactable or not, greyed by its decorator when it has one.
void SetButtonEnabled(Button* button, bool enabled) {
  // Null is accepted, so callers can pass a layout reference without checking it.
  if (!button) return;
  button->m_interactable = enabled;
  if (auto* deco = button->GetGameObject().GetComponent<CommonButtonUIController>()) {
    if (enabled) deco->SetNormalColor();
    else deco->SetDisableColor();
  }
}

}  // namespace

Observable<RankData> ResultsScreenUIController::RankedUp() { return RankedUpSubject().AsObservable(); }

void ResultsScreenUIController::Awake() {
  // 1-2. Retry and quit wait for the award.
  Button* retry = m_retryButton.Get();
  Button* quit = m_quitButton.Get();
  if (!retry) LogError("[ResultsScreen] m_retryButton is missing?");
  if (!quit) LogError("[ResultsScreen] m_quitButton is missing?");
  if (!m_playAdButton.Get()) LogError("[ResultsScreen] m_playAdButton is missing?");
  if (retry) retry->m_interactable = false;
  if (quit) quit->m_interactable = false;
  if (Button* replay = m_replayButton.Get()) replay->m_interactable = false;
  const GameFieldController* shownField = GameFieldController::Current();
  m_afterReplay = shownField && shownField->PlaysBack();
  // Where drops the initial false and Take(1) ends the subscription at the first true, so a
  // repeated MarkCompleted neither enables the buttons again nor starts a second AutoplayRetry.
  m_expInitialEffectCompleted.AsObservable().Where([](const bool& done) { return done; }).Take(1).Subscribe([this](const bool&) {
    SetButtonEnabled(m_retryButton.Get(), true);
    SetButtonEnabled(m_quitButton.Get(), true);
    SetButtonEnabled(m_replayButton.Get(), true);
    // After a replay the retry handler returns at once, so an automatic press would only use up
    // one of the retries left.
    if (MatchSettings::Current().autoplay && MatchSettings::Current().autoRetries > 0 && !m_afterReplay)
      StartRoutine(AutoplayRetry());
  }).AddTo(Subscriptions());

  // 3-4. Empty rows, refilled whenever another place settles.
  for (const Ref<ResultDataUIController>& row : m_resultDataControllers)
    if (ResultDataUIController* r = row.Get()) r->Initialize();
  if (GameFieldController* field = GameFieldController::Current())
    field->ResultDatas.ObserveCountChanged().Subscribe([this](const int&) { FillTable(); }).AddTo(Subscriptions());

  // 5-7. Nothing shown yet.
  SetShown(ObjectOf(m_expIconImage.Get()), false);
  if (Text* exp = m_expText.Get()) exp->m_text.clear();
  // SetOwn shows retry again once the local place is known; after a replay it returns before doing
  // so, and the button stays hidden.
  SetShown(ObjectOf(retry), false);
  SetShown(ObjectOf(m_playAdButton.Get()), false);
  // A match changed by a console command would not play back as it went.
  SetShown(ObjectOf(m_replayButton.Get()), shownField && (m_afterReplay || shownField->Replayable()));
  if (RectTransform* back = m_cameraCanvasBack.Get()) back->GetGameObject().GetComponentsInChildren(m_resultEffectParticles, true);
  // Start plays these again only for a win.
  for (ParticleSystem* p : m_resultEffectParticles) p->Stop();
  SetShown(m_panel.Get(), false);
}

void ResultsScreenUIController::Start() {
  // Greyed here, once the decorators have taken their normal colours at their set-up.
  if (!m_expInitialEffectCompleted.Value()) {
    // Skipped when the award has already completed: the subscription from Awake has fired its one
    // time by then, and nothing would enable the buttons again.
    SetButtonEnabled(m_retryButton.Get(), false);
    SetButtonEnabled(m_quitButton.Get(), false);
    SetButtonEnabled(m_replayButton.Get(), false);
  }
  m_fade = FindObjectOfType<StateTransitionEffectController>();
  if (Button* retry = m_retryButton.Get())
    retry->OnClick().Subscribe([this](const Unit&) {
      if (m_afterReplay) return;
      // A daily match is retried as the day it was played, past midnight too.
      const GameFieldController* field = GameFieldController::Current();
      // Read at the click and captured by value, because the action given to Leave runs later,
      // from the fade's callback. 0 means no daily match, and nextDaily is then left alone.
      const int64_t day = field ? field->DailyDay() : 0;
      Leave([day] {
        if (day > 0) MatchSettings::Current().nextDaily = DailyMatchForDay(day);
        StateController::TransitionTo(State::GAMEPLAY, true);
      });
    }).AddTo(Subscriptions());
  if (Button* quit = m_quitButton.Get())
    quit->OnClick().Subscribe([this](const Unit&) { Leave([] { StateController::TransitionTo(State::MAIN_MENU, false); }); })
        .AddTo(Subscriptions());
  if (Button* replay = m_replayButton.Get())
    replay->OnClick().Subscribe([this](const Unit&) { WatchAgain(); }).AddTo(Subscriptions());
  if (Button* share = m_shareButton.Get()) {
    SetShown(&share->GetGameObject(), !CurrentMatchLink().empty());
    share->OnClick().Subscribe([this](const Unit&) { Share(); }).AddTo(Subscriptions());
  }

  // Must come before m_isWin is read below, since it can reach SetOwn, which sets it.
  FillTable();
  // A loss, or a place still unknown, waits 2.0 + 0.5 = 2.5 seconds; a win waits 2.0 + 1.0 = 3.0.
  double delay = k_RESULT_DISPLAY_DELAY + k_LOSE_ADDITIONL_DELAY;
  if (m_isWin) {
    SoundController::PlaySound(SoundTypes::FANFARE);
    VibrationController::Vibrate(VibrationController::VibrationTypes::VICTORY);
    for (ParticleSystem* p : m_resultEffectParticles) p->Play();
    delay = k_RESULT_DISPLAY_DELAY + k_WIN_ADDITIONAL_DELAY;
  }
  // The lambda captures nothing and takes its values as parameters: those are copied into the
  // coroutine's frame, while captures would be lost with the temporary lambda at the first
  // suspension.
  StartRoutine([](ResultsScreenUIController* self, double wait) -> Routine {
    co_await WaitSeconds(wait);
    SetShown(self->m_panel.Get(), true);
    // A replay of a match left with the local player still in ends without its place.
    if (!self->m_isSetOwn && self->m_afterReplay) {
      if (Text* title = self->m_titleText.Get()) title->m_text = "ＲＥＰＬＡＹ";
      self->MarkCompleted();
      co_return;
    }
    // The local player's place is settled before the screen opens; a late one is waited for.
    if (!self->m_isSetOwn) co_await WaitUntil([self] { return self->m_isSetOwn; });
    // m_ownData holds real values only once m_isSetOwn is true, so this has to follow the wait
    // above.
    self->StartRoutine(self->ApplyGetExp(self->m_ownData, k_EXP_WAIT));
  }(this, delay));
}

// Ignores the call until the award has completed, and again once one departure has begun, so `go`
// cannot run twice.
void ResultsScreenUIController::Leave(std::function<void()> go) {
  if (m_leaving || !m_expInitialEffectCompleted.Value()) return;
  m_leaving = true;
  if (!m_fade) {
    go();
    return;
  }
  // The callback holds the fade and `go` but not this screen, so hiding the fade does not depend
  // on the screen still existing after the state change.
  StateTransitionEffectController* fade = m_fade;
  fade->Show(k_TRANSITION, [fade, go = std::move(go)] {
    go();
    fade->Hide(k_TRANSITION, nullptr);
  });
}

void ResultsScreenUIController::WatchAgain() {
  const GameFieldController* field = GameFieldController::Current();
  if (!field || (!m_afterReplay && !field->Replayable())) return;
  // The record as it stands now: the match may still run on behind the screen. A replay's own
  // record is taken whole (its re-recording would start at another frame).
  MatchRecord record = m_afterReplay ? *field->PlaybackRecord() : field->Record();
  // The record is moved out when the action runs, so it is good for one call; m_leaving in Leave
  // keeps it to that.
  Leave([record = std::move(record)]() mutable { WatchReplay(std::move(record)); });
}

void ResultsScreenUIController::Share() {
  const std::string link = CurrentMatchLink();
  if (link.empty()) return;
  LogInfo("[ResultsScreen] sharing a replay link of ", link.size(), " characters");
  // The clipboard is silent: the label says where the link went.
  if (Platform::Current().ShareLink(link) && m_shareButton.Get())
    if (Text* label = m_shareButton.Get()->GetGameObject().GetComponentInChildren<Text>()) label->m_text = "ＣＯＰＩＥＤ";
}

// Rebuilds the rows from the whole list on each call, so it can run after every new place. Entries
// stand in the order the places settled, the worst first: with 4 players and 4 rows, entry 0 goes
// to row 3 and entry 3 to row 0.
void ResultsScreenUIController::FillTable() {
  const GameFieldController* field = GameFieldController::Current();
  if (!field) return;
  const int rowCount = static_cast<int>(m_resultDataControllers.size());
  const int players = static_cast<int>(field->m_userInfos.size());
  // 1. Rows for places that do not exist stay hidden.
  for (int r = rowCount - 1; r >= players && r >= 0; --r)
    if (ResultDataUIController* row = m_resultDataControllers[static_cast<size_t>(r)].Get()) row->Hide();
  // 2-3. Rows fill from the last towards row 0; a local player worse than the rows takes the last.
  int skip = players - rowCount, rows = rowCount;
  for (int k = 0; k < field->ResultDatas.Count(); ++k) {
    const ResultData& entry = field->ResultDatas[k];
    const bool own = entry.IsOwn();
    // The first `skip` entries have no row unless one is the local player's. With 10 players and 4
    // rows skip is 6, so entries 0 to 5 are passed over and entry 6 takes row 3.
    if (skip >= k + 1 && !own) continue;
    const int index = std::min(rows - 1, skip - k - 1 + rows);
    if (index >= 0 && index < rows)
      if (ResultDataUIController* row = m_resultDataControllers[static_cast<size_t>(index)].Get()) row->Set(entry);
    // The local player has taken the last row, so one more entry is passed over and one row fewer
    // is left. If entry 2 of those 10 is the player's, skip becomes 7 and rows 3: entries 7, 8 and
    // 9 take rows 2, 1 and 0.
    if (own && skip >= k + 1) {
      ++skip;
      --rows;
    }
    // Refills meet the same entry again; the flag keeps the loss count and the match record from
    // being written twice.
    if (own && !m_isSetOwn) SetOwn(entry);
  }
}

void ResultsScreenUIController::SetOwn(const ResultData& own) {
  m_isSetOwn = true;
  m_ownData = own;
  m_isWin = own.BattleRank == 1;
  if (m_afterReplay) {
    // The replay's own result; the profile is not touched.
    if (Text* title = m_titleText.Get()) title->m_text = m_isWin ? "ＷＩＮ" : "ＬＯＳＥ．．．";
    const GameFieldController* field = GameFieldController::Current();
    // The kills come from the first player of the played-back field, not from the profile, whose
    // count belongs to a real match.
    const int kills = field && !field->m_userInfos.empty() ? field->m_userInfos[0]->GetKillCountForBattle() : 0;
    if (Text* killText = m_killCountNumText.Get()) killText->m_text = std::to_string(kills);
    m_readTutorial = false;
    return;
  }
  UserData& user = UserDataManager::GetUserData();
  if (m_isWin) {
    if (Text* title = m_titleText.Get()) title->m_text = "ＷＩＮ";
    m_readTutorial = false;
  } else {
    if (Text* title = m_titleText.Get()) title->m_text = "ＬＯＳＥ．．．";
    user.SetLoseCountForBattle(user.GetLoseCountForBattle() + 1);
    // Tested after the increment, so losses 3, 6 and 9 ask for the hint page and a count of 0
    // never reaches the test.
    m_readTutorial = user.GetLoseCountForBattle() % k_LOSE_COUNT_FOR_TUTORIAL_VIEW == 0;
  }
  SetShown(ObjectOf(m_playAdButton.Get()), false);
  SetShown(ObjectOf(m_retryButton.Get()), true);
  const int kills = user.GetKillCountForBattle();
  if (Text* killText = m_killCountNumText.Get()) killText->m_text = std::to_string(kills);
  user.GetGameRecordData().SetResultData(m_isWin, kills);
}

// Takes `own` by value, so the coroutine keeps its copy across the waits.
Routine ResultsScreenUIController::ApplyGetExp(ResultData own, double wait) {
  LogInfo("[ResultsScreen] ApplyGetExp ", own.ToString());
  if (m_afterReplay) {
    MarkCompleted();
    co_return;
  }
  if (!own.IsOwn()) co_return;
  const int amount = own.GetTotalExp();
  SetShown(ObjectOf(m_expIconImage.Get()), true);
  if (Text* exp = m_expText.Get()) exp->m_text = "+" + std::to_string(amount);
  co_await WaitSeconds(wait);
  if (amount <= 0) {
    m_awarded = true;
    co_return;
  }

  UserData& user = UserDataManager::GetUserData();
  // A copy taken before AddExp, as the rank-up is found by comparing the two ranks.
  const RankData before = user.GetRank();
  user.AddExp(amount);
  // Set before the stars fly, since the experience is already in the profile whatever becomes of
  // the effect.
  m_awarded = true;
  const RankData after = user.GetRank();

  std::function<void()> onArrived;
  // On a rank-up, completion is handed to the popup queue, so the buttons wait for the popup too.
  // A gain of several ranks at once still queues one popup and sends one event.
  if (after.ID > before.ID) {
    onArrived = [this] {
      ArrivalPopupQueue::Add(ArrivalPopup::RankUps, [this] {
        MarkCompleted();
        OpenTutorial();
      });
    };
    if (!before.IsOverRank) RankedUpSubject().OnNext(after);
  } else {
    onArrived = [this] {
      MarkCompleted();
      OpenTutorial();
    };
  }
  const glm::vec3 from = m_expIconImage.Get() ? CanvasPosition(m_expIconImage.Get()->GetTransform()) : glm::vec3(0.0f);
  if (RankUIController* display = RankUIController::Current()) {
    display->PlayGetExpEffect(amount, from, m_expEffectPrefab, false, onArrived);
  } else {
    LogWarning("[ResultsScreen] No rank display for the stars?");
    // Without a display nothing would report the stars' arrival, and the buttons would stay
    // disabled, so the arrival is run directly.
    onArrived();
  }
}

Routine ResultsScreenUIController::AutoplayRetry() {
  // A look at the results, and the hint page closed first, as a player would.
  co_await WaitSeconds(k_AUTOPLAY_RETRY_DELAY);
  // Tested after the delay, because MarkCompleted, which leads to this routine, is called before
  // OpenTutorial.
  co_await WaitUntil([] {
    const TutorialPopupUIController* tutorial = TutorialPopupUIController::Current();
    return !tutorial || !tutorial->IsOpen();
  });
  --MatchSettings::Current().autoRetries;
  // Goes through the ordinary click handler, so the daily day is carried over and the fade runs as
  // for a player's press.
  if (Button* retry = m_retryButton.Get()) retry->Click();
}

void ResultsScreenUIController::MarkCompleted() { m_expInitialEffectCompleted.SetValue(true); }

void ResultsScreenUIController::OpenTutorial() {
  if (m_readTutorial) TutorialLink::OpenFromIndex(k_TUTORIAL_HINT_PAGE);
}

}  // namespace gf
