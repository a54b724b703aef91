#pragma once
// The match's pause: a small button in the HUD's top left corner and, over the field, a panel
// with RESUME and QUIT (to the main menu). Escape opens and closes it during a match; a hidden page
// or a minimized window opens it (PauseMatchWhileSuspended). While it is open the match takes no step and its clock
// stands still (GameFieldController::SetPlayerPaused).
#include "engine/SceneSingleton.h"
#include "engine/Object.h"

namespace gf {

class Button;
class Engine;
class GameObject;

class PausePanelUIController : public SceneSingleton<PausePanelUIController> {
 public:
  // Layout.
  Ref<Button> m_pauseButton;
  Ref<GameObject> m_panel;
  Ref<Button> m_resumeButton;
  Ref<Button> m_quitButton;

  bool IsOpen() const { return m_open; }
  // Both do nothing when the match cannot be paused (over, or none).
  void Open();
  void Resume();
  void QuitToMenu();

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool m_open = false;
  bool m_quitting = false;
};

// Adds the pause button and the panel under the match group's `root` (after the HUD).
void BuildPausePanel(GameObject& root);

// Opens the pause panel of a running match; nothing outside one.
void PauseMatchIfRunning();
// Opens it whenever `engine` finds its backend Suspended() (a hidden page, a minimized window), so
// the player comes back to the match where it was, paused.
void PauseMatchWhileSuspended(Engine& engine);
// Whether a match is running that the pause panel can stop (Escape then pauses instead of quitting).
bool MatchIsPausable();

}  // namespace gf
