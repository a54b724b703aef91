/*
 * Wires the main menu's entries to their actions and keeps the name field and the daily line
 * current. Awake subscribes the handlers, Start closes the settings panel, fills the daily line
 * and may schedule an automatic start, and Update watches for a change of day. The start button,
 * the daily entry and the automatic start all end in OnStartButton, which raises m_transition;
 * handlers that test this flag do nothing from then on. Choices for the coming match travel
 * through MatchSettings::Current(), so they are written before the transition begins.
 */
#include "ui/MainPanelUIController.h"

#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "match/MatchSettings.h"
#include "storage/ReplayShelf.h"
#include "storage/UserDataManager.h"
#include "ui/SettingsController.h"
#include "ui/TutorialPopupUIController.h"
#include "ui/rank/ReplayListPopup.h"
#include "ui/widgets/CommonDialogPopupUIController.h"

namespace gf {

// An unset reference is skipped, so a layout without that button just lacks the entry. The
// callback captures this, which is why the subscription is kept in the component's own
// Subscriptions().
void MainPanelUIController::Bind(const Ref<Button>& button, void (MainPanelUIController::*handler)()) {
  if (Button* b = button.Get()) b->OnClick().Subscribe([this, handler](const Unit&) { (this->*handler)(); }).AddTo(Subscriptions());
}

void MainPanelUIController::Awake() {
  m_fade = FindObjectOfType<StateTransitionEffectController>();
  m_transition = false;
  Bind(m_startButton, &MainPanelUIController::OnStartButton);
  Bind(m_dailyButton, &MainPanelUIController::OnDailyButton);
  Bind(m_tournamentButton, &MainPanelUIController::OnTournamentButton);
  Bind(m_showSkinPanelButton, &MainPanelUIController::OnSkinButton);
  Bind(m_showSettingPanelButton, &MainPanelUIController::OnSettingsButton);
  Bind(m_tutorialButton, &MainPanelUIController::OnTutorialButton);
  Bind(m_rankListButton, &MainPanelUIController::OnRankListButton);
  Bind(m_gameRecordButton, &MainPanelUIController::OnGameRecordButton);
  Bind(m_rankResetButton, &MainPanelUIController::OnRankResetButton);
  if (InputField* field = m_userName.Get()) {
    UserData& user = UserDataManager::GetUserData();
    // The field follows the name (its placeholder reads "Player" while the name is empty).
    user.Name.Subscribe([this](const std::string& name) {
      // A focused field is left alone, so a change of Name that arrives while the player types
      // cannot overwrite the unfinished text.
      if (InputField* f = m_userName.Get(); f && !f->IsFocused()) f->SetText(name);
    }).AddTo(Subscriptions());
    field->OnEndEdit().Subscribe([this](const std::string& text) { OnNameEdited(text); }).AddTo(Subscriptions());
  }
}

void MainPanelUIController::Start() {
  if (SettingsController* settings = m_settingPanel.Get()) settings->Close(true);
  ShowDailyBest();
  bool& autoStart = MatchSettings::Current().autoStart;
  if (!autoStart) return;
  // Cleared before the routine is started: the request is good for one match, and the next menu
  // does not start another by itself.
  autoStart = false;
  // self is passed as a parameter because a coroutine keeps its parameters in its own frame; a
  // capture would live in this temporary lambda, which is gone by the time the wait ends.
  StartRoutine([](MainPanelUIController* self) -> Routine {
    co_await WaitSeconds(k_AUTO_START_DELAY);
    self->OnStartButton();
  }(this));
}

void MainPanelUIController::OnStartButton() {
  // A second press ends here, and so does the automatic start if the player pressed a button
  // during its half second of waiting.
  if (m_transition) return;
  m_transition = true;
  // The panel is destroyed by the transition it starts; the flag is never cleared.
  if (m_fade) {
    m_fade->TransitionWithFade(State::GAMEPLAY);
  } else {
    StateController::TransitionTo(State::GAMEPLAY);
  }
}

void MainPanelUIController::Update() {
  // A menu left open over midnight (UTC) offers the new day's match.
  if (m_dailyShown != Today()) ShowDailyBest();
}

int64_t MainPanelUIController::Today() {
  return UtcDayOf(std::chrono::duration_cast<std::chrono::seconds>(Clock::UtcNow().time_since_epoch()).count());
}

std::string MainPanelUIController::DailyLine(int place, int kills) {
  return place > 0 ? "best " + PlaceText(place) + " · " + KillsText(kills) : "today's match";
}

// The day is read once and the record looked up for that same value, so the line and m_dailyShown
// agree even at midnight. Without a record, place 0 makes DailyLine return "today's match".
void MainPanelUIController::ShowDailyBest() {
  m_dailyShown = Today();
  const std::optional<MatchRecord> best = ReplayShelf::DailyBest(m_dailyShown);
  if (Text* text = m_dailyText.Get()) text->m_text = best ? DailyLine(best->place, best->kills) : DailyLine(0, 0);
}

void MainPanelUIController::OnDailyButton() {
  if (m_transition) return;
  // Today's match, at the player's own size and difficulty (the driver takes those from the rank).
  MatchSettings::Current().nextDaily = DailyMatchForDay(Today());
  // nextDaily must be set by now, since this call may begin the transition at once. The flag test
  // above keeps a late tap from changing the settings of a match already on its way.
  OnStartButton();
}

void MainPanelUIController::OnTournamentButton() {
  if (m_transition) return;
  m_showTournament.OnNext(Unit{});
}

void MainPanelUIController::OnSkinButton() {
  if (m_transition) return;
  m_showSkinPanelAction.OnNext(Unit{});
}

void MainPanelUIController::OnSettingsButton() {
  if (m_transition) return;
  SettingsController* settings = m_settingPanel.Get();
  if (!settings) return;
  if (settings->IsShown()) {
    settings->Close(false);
  } else {
    settings->Open();
  }
}

// An edit that ends after a start was pressed is dropped, and the profile keeps its former name.
void MainPanelUIController::OnNameEdited(const std::string& text) {
  if (m_transition) return;
  // Stored as typed: an empty name is shown as "Player" wherever names appear.
  UserDataManager::GetUserData().Name.SetValue(text);
}

void MainPanelUIController::OnTutorialButton() {
  if (TutorialPopupUIController* tutorial = TutorialPopupUIController::Current()) {
    tutorial->OpenFromIndex(0);
  } else {
    LogWarning("[MainPanel] no tutorial popup?");
  }
}

void MainPanelUIController::OnRankListButton() { m_openRankList.OnNext(Unit{}); }

void MainPanelUIController::OnGameRecordButton() { m_openGameRecord.OnNext(Unit{}); }

void MainPanelUIController::OnRankResetButton() {
  CommonDialogPopupUIController* dialog = CommonDialogPopupUIController::Current();
  if (!dialog) {
    LogWarning("[MainPanel] no dialog popup?");
    return;
  }
  // Opening the dialog changes nothing by itself: the experience is reset only when the dialog
  // runs this callback.
  dialog->Open(k_RANK_RESET_TITLE, k_RANK_RESET_MESSAGE, nullptr, [] { UserDataManager::ResetExp(); }, nullptr,
               CommonDialogPopupUIController::ButtonType::YES_NO);
}

}  // namespace gf
