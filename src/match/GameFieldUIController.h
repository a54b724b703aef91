#pragma once
// The match HUD over the 3-D field: the ready/start sequence that starts the match, one marker per
// opponent pointing at it from the screen border while it is out of view, and the clock label.
#include <string>
#include <vector>

#include "engine/SceneSingleton.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "match/MarkerLayout.h"
#include "match/MarkerPlacement.h"
#include "match/TimerProvider.h"

namespace gf {

class GameFieldController;
class RectTransform;
class Text;
class Image;

// One off-screen marker: a name label with an arrow toward the opponent.
class EnemyPositionUIController : public Component {
 public:
  Ref<RectTransform> rectTransform;  // layout: the marker's rectangle
  Ref<Text> text;                    // layout: the opponent's name
  Ref<Image> arrow;                  // layout: the pointer, turned toward the opponent
  Ref<RectTransform> label;          // layout: the name's rectangle, kept upright inside the canvas
  MarkerShape shape;                 // layout: the sizes of the disc and the name plate

  // Places or hides the marker (canvas pixels from the bottom left), on its own: the HUD then
  // moves it aside for the others on its edge (Place).
  void SetPos(glm::vec2 selfPos, glm::vec2 enemyPos, glm::vec2 canvasSize, bool isActive);
  // Puts the disc and the name plate where `spot` says; the pointer keeps its turn.
  void Place(const MarkerSpot& spot);
  void SetText(const std::string& name);
  const MarkerPlacement& Placement() const { return m_placement; }
  const MarkerSpot& Spot() const { return m_spot; }

 private:
  MarkerPlacement m_placement;
  MarkerSpot m_spot;
};

class GameFieldUIController : public SceneSingleton<GameFieldUIController> {
 public:
  static constexpr float k_INITIAL_ANIMATION_TIME = 2.0f;
  static constexpr float k_READY_ANIMATION_TIME_1 = 0.3f;
  static constexpr float k_READY_ANIMATION_TIME_2 = 0.1f;
  static constexpr float k_READY_WAIT_TIME = 1.6f;
  static constexpr float k_START_ANIMATION_TIME = 0.5f;


  // Layout.
  Ref<GameObject> m_readyText;
  Ref<GameObject> m_startText;
  TemplateRef m_enemyPosition;  // marker template carrying an EnemyPositionUIController
  Ref<RectTransform> m_gameFieldUIRectTransform;
  // What the markers keep clear of: everything drawn below each of these (the clock, the name
  // strip), as last laid out.
  std::vector<Ref<RectTransform>> m_markerObstacles;

  // The start sequence: ready text pops in, 1.6 s later the match starts and the start text pops.
  void PlayReadyGoAnimation();
  // One marker per participant but the followed one (the driver's Focus), in participant order.
  const std::vector<Ref<EnemyPositionUIController>>& Markers() const { return m_enemyPositions; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  GameFieldController* m_gameField = nullptr;
  std::vector<Ref<EnemyPositionUIController>> m_enemyPositions;
  int m_markerFocus = 0;  // the participant the markers point from (their names follow it)
  Sequence m_sequence;
};

// Shows the text of the TimerProvider of its type whenever the provider's state key changes.
class TimerController : public Component {
 public:
  TimerType m_timerType = TimerType::GAME_TIMER;
  Ref<Text> m_text;

 protected:
  void Update() override;

 private:
  int m_prevState = -1;
};

}  // namespace gf
