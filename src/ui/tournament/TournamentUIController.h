#pragma once
// The tournament screen: the chain of rounds, the time left (window or lock-out), and the start of
// a tournament match, which it hands to a TournamentMatchWatch (the screen goes with the menu as the
// match begins). The component sits on an always-active node of the main menu so
// the main panel's tournament button shows the time from the start; Show() opens the screen.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Color.h"
#include "profile/TournamentData.h"

namespace gf {

class Button;
class GameObject;
class Image;
class Text;

class TournamentUIController : public Component {
 public:
  // Layout.
  Ref<GameObject> m_screen;  // what Show() shows
  Ref<Button> m_closeButton;  // may be null
  Ref<Button> m_startButton;
  Ref<Text> m_startButtonTimeText;
  Ref<Text> m_tournamentButtonTimePrefixText;
  Ref<Text> m_tournamentButtonTimeText;
  Color m_panelDisableColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color m_panelEnableColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  Color m_panelWonColor{0.0f, 1.0f, 0.0f, 1.0f};
  std::vector<Ref<Image>> m_roundPanel;
  std::vector<Ref<GameObject>> m_roundWinTexture;
  Color m_arrowDisableColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color m_arrowEnableColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  std::vector<Ref<Image>> m_arrow;

  static constexpr const char* k_NOW_AVAILABLE = "now available";
  static constexpr const char* k_NEXT_PREFIX = "next : ";

  // Shows the screen (the main panel's tournament button).
  void Show();
  void Hide();
  // "now available" for zero or less, else "hh:mm:ss".
  static std::string FormatRemaining(Ticks remaining);
  // The status the screen shows now.
  const TournamentData::Status& ShownStatus() const { return m_status; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnStatus(const TournamentData::Status& status);
  void RefreshRounds(const TournamentData::Status& status);
  void RefreshTimes(Ticks remaining);
  void OnStart();

  TournamentData* m_tournamentData = nullptr;
  TournamentData::State m_tournamentState = TournamentData::State::First;
  TournamentData::Status m_status;
  bool m_starting = false;
};

}  // namespace gf
