#pragma once
// The tournament screen's layout (round chain, start button with its time, close) and the main
// panel's entries into it and into the skin panel.
namespace gf {

class MainPanelUIController;

class GameObject;
class MainMenuController;
class Transform;
class TournamentUIController;

// Builds the screen under `menuRoot`, hidden; its controller stays active to keep the main
// panel's tournament button up to date.
TournamentUIController* AddTournamentScreen(GameObject& menuRoot);
// The skin and tournament buttons on the main panel's canvas.
// Opens the skin panel and the tournament screen from the main panel's buttons and puts the
// lock-out countdown on the tournament button.
void ConnectSkinAndTournamentButtons(MainPanelUIController& panel, MainMenuController& menu,
                                     TournamentUIController& tournament);

}  // namespace gf
