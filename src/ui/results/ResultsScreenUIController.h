#pragma once
// The results screen, shown over the match that plays on behind it. After a short delay it shows
// the win or lose title, the table of places (filled as they settle), the local player's kills and
// the experience won; the experience flies as stars into the rank display, a rank-up opens the
// rank-up popup, and every third loss of the run the tutorial's hint page. Retry and quit wait
// until all of that has finished; SHARE (which leaves the screen and the profile as they are) does
// not. REPLAY watches the match again (ReplayWatch).
//
// After a replay the screen shows the replay's result and nothing else: no experience, no count,
// no tutorial page, nothing written to the profile; it leads to the menu (QUIT) or to the same
// replay again (REPLAY), and RETRY is not offered.
#include <functional>
#include <vector>

#include "app/State.h"
#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "profile/RankData.h"
#include "profile/ResultData.h"

namespace gf {

class Button;
class GameObject;
class Image;
class ParticleSystem;
class ResultDataUIController;
class StateTransitionEffectController;
class Text;
class RectTransform;
class Transform;

class ResultsScreenUIController : public Component {
 public:
  static constexpr double k_RESULT_DISPLAY_DELAY = 2.0;   // seconds from the screen to the panel
  static constexpr double k_WIN_ADDITIONAL_DELAY = 1.0;   // more after a win (the fanfare)
  static constexpr double k_LOSE_ADDITIONL_DELAY = 0.5;
  static constexpr int k_LOSE_COUNT_FOR_TUTORIAL_VIEW = 3;
  static constexpr int k_TUTORIAL_HINT_PAGE = 2;           // the page shown after every third loss
  static constexpr double k_EXP_WAIT = 0.3;                // seconds from the amount to the stars
  static constexpr float k_TRANSITION = 0.5f;              // fade, seconds
  static constexpr double k_AUTOPLAY_RETRY_DELAY = 1.0;    // seconds an autoplayed run shows the results

  // Layout.
  Ref<GameObject> m_panel;
  Ref<Text> m_titleText;
  Ref<Button> m_retryButton;
  Ref<Button> m_quitButton;
  Ref<Button> m_playAdButton;  // kept hidden
  Ref<Button> m_replayButton;  // shown when the match can be played back
  // The match as a replay link (ReplaySharing), to the share sheet or the clipboard; shown when the
  // match has one.
  Ref<Button> m_shareButton;
  std::vector<Ref<ResultDataUIController>> m_resultDataControllers;  // row 0 the winner
  Ref<Image> m_expIconImage;
  Ref<Text> m_expText;
  TemplateRef m_expEffectPrefab;
  Ref<RectTransform> m_cameraCanvasBack;
  Ref<Text> m_killCountNumText;

  // The award and any rank-up popup have finished (retry and quit are enabled).
  const ReactiveProperty<bool>& ExpInitialEffectCompleted() const { return m_expInitialEffectCompleted; }
  // The match's experience is in the profile (its stars may still be flying).
  bool Awarded() const { return m_awarded; }
  bool IsSetOwn() const { return m_isSetOwn; }
  bool IsWin() const { return m_isWin; }
  // The match behind the screen was a replay.
  bool AfterReplay() const { return m_afterReplay; }

  // Each rank-up won on this screen from below the over-ranks, with the rank reached: the one
  // analytics event of the game listens here.
  static Observable<RankData> RankedUp();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FillTable();
  void SetOwn(const ResultData& own);
  Routine ApplyGetExp(ResultData own, double wait);
  // Autoplay with matches left: presses RETRY after a look.
  Routine AutoplayRetry();
  void MarkCompleted();
  void OpenTutorial();
  // Fades out, then `go` (once, and only after the award).
  void Leave(std::function<void()> go);
  void WatchAgain();
  void Share();

  ReactiveProperty<bool> m_expInitialEffectCompleted{false};
  std::vector<ParticleSystem*> m_resultEffectParticles;
  ResultData m_ownData{0, 0, 0, "", 1};
  bool m_isSetOwn = false;
  bool m_awarded = false;
  bool m_isWin = false;
  bool m_readTutorial = false;
  bool m_leaving = false;
  bool m_afterReplay = false;
  StateTransitionEffectController* m_fade = nullptr;
};

}  // namespace gf
