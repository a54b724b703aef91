#pragma once
// The main panel of the main menu: start (fade out, match, fade in), the day's daily match (the
// same way in), the tournament, skin and settings entries, the name field bound to the profile's
// Name, the tutorial, rank list, record and rank-reset entries. Once start was pressed the entries that lead elsewhere are ignored; the popup
// entries are not. Screens that come with their own panels hear the entries through the streams
// below and open themselves.
#include <cstdint>
#include <string>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class Button;
class GameObject;
class InputField;
class SettingsController;
class Text;
class StateTransitionEffectController;

class MainPanelUIController : public Component {
 public:
  static constexpr double k_AUTO_START_DELAY = 0.5;  // seconds of menu before the press
  static constexpr const char* k_RANK_RESET_TITLE = "RANK RESET";
  static constexpr const char* k_RANK_RESET_MESSAGE =
      "現在のランクをリセットします。\n※ランクがBronze1となり、\n獲得した★はリセットされます";

  // Layout.
  Ref<Button> m_startButton;
  Ref<Button> m_dailyButton;
  Ref<Text> m_dailyText;  // under the daily entry's label: the day's best result, if any
  Ref<Button> m_tournamentButton;
  Ref<Button> m_showSkinPanelButton;
  Ref<Button> m_showSettingPanelButton;
  Ref<SettingsController> m_settingPanel;
  Ref<InputField> m_userName;
  Ref<Button> m_tutorialButton;
  Ref<Button> m_rankListButton;
  Ref<Button> m_gameRecordButton;
  Ref<Button> m_rankResetButton;

  // The tournament entry (unless a match is starting): the tournament screen shows itself.
  Observable<Unit> OnShowTournament() const { return m_showTournament.AsObservable(); }
  // The skin entry (unless a match is starting): bound to MainMenuController::ShowSkinPanel.
  Observable<Unit> ShowSkinPanelAction() const { return m_showSkinPanelAction.AsObservable(); }
  // The rank list and record entries: their popups open themselves.
  Observable<Unit> OnOpenRankList() const { return m_openRankList.AsObservable(); }
  Observable<Unit> OnOpenGameRecord() const { return m_openGameRecord.AsObservable(); }

  // The start: ignored once a transition is under way; otherwise the fade sequence into GAMEPLAY.
  void OnStartButton();
  bool InTransition() const { return m_transition; }

  // The daily entry's line for the kept best result of the day (place 0: none kept yet).
  static std::string DailyLine(int place, int kills);
  // The UTC day (since 1970) on the clock (core Clock, which tests replace).
  static int64_t Today();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Bind(const Ref<Button>& button, void (MainPanelUIController::*handler)());
  void OnDailyButton();
  void ShowDailyBest();
  void OnTournamentButton();
  void OnSkinButton();
  void OnSettingsButton();
  void OnNameEdited(const std::string& text);
  void OnTutorialButton();
  void OnRankListButton();
  void OnGameRecordButton();
  void OnRankResetButton();

  StateTransitionEffectController* m_fade = nullptr;
  bool m_transition = false;
  int64_t m_dailyShown = -1;  // the day the daily entry shows
  Subject<Unit> m_showTournament;
  Subject<Unit> m_showSkinPanelAction;
  Subject<Unit> m_openRankList;
  Subject<Unit> m_openGameRecord;
};

}  // namespace gf
