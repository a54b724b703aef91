/*
 * Turns touches, mouse buttons and keys into one simulation input per poll. VariableUpdate reads
 * the keys first, leaves early when no finger or button matters, and otherwise hands a snapshot of
 * four fingers to the recogniser. The recogniser keeps the gestures between polls, so it must also
 * see the frame on which a finger lifts.
 */
#include "match/TouchController.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

namespace gf {

ReactiveProperty<float>& TouchController::Sensitivity() {
  static ReactiveProperty<float> s_sensitivity{k_MIN_HORZ_MOVEMENT_BASE};
  return s_sensitivity;
}

void TouchController::Awake() {
  // The threshold is in pixels: the base share of 0.07 on a screen 1080 pixels wide asks for a
  // swipe of 75.6.
  Sensitivity().AsObservable().DistinctUntilChanged().Subscribe([this](const float& sensitivity) {
    m_recognizer.SetThreshold(static_cast<float>(Input::ScreenSize().x), sensitivity);
  }).AddTo(Subscriptions());
}

TouchWrapper TouchController::MakeTouchWrapperFromMouse(int id) {
  TouchWrapper w;
  w.m_fingerId = id;
  w.m_position = Input::MousePosition();
  // The press is tested before the hold so that the first frame reads BEGAN, the one phase on
  // which the recogniser starts tracking. An idle button reads ENDED, which is ignored for a
  // finger not being tracked.
  w.m_phase = Input::GetMouseButtonDown(id) ? TouchWrapper::BEGAN
              : Input::GetMouseButton(id)   ? TouchWrapper::MOVED
                                            : TouchWrapper::ENDED;
  return w;
}

TouchWrapper TouchController::GetSafeTouchFromId(int id) {
  for (const Touch& touch : Input::Touches()) {
    if (touch.fingerId != id) continue;
    TouchWrapper w;
    w.m_fingerId = touch.fingerId;
    w.m_position = touch.position;
    // The cast needs the remaining TouchPhase values to be numbered like TouchWrapper::Phase.
    w.m_phase = touch.phase == TouchPhase::Canceled ? TouchWrapper::ENDED
                                                    : static_cast<TouchWrapper::Phase>(static_cast<int>(touch.phase));
    return w;
  }
  return MakeTouchWrapperFromMouse(id);
}

GameState::Input TouchController::KeyboardInput() {
  // Arrow keys and WASD steer, space shoots; a key counts on the frame it goes down.
  struct Binding {
    int key;
    GameState::Input input;
  };
  static constexpr Binding k_BINDINGS[] = {
      {Key::Up, GameState::Input::UP},       {'W', GameState::Input::UP},    {Key::Right, GameState::Input::RIGHT},
      {'D', GameState::Input::RIGHT},        {Key::Down, GameState::Input::DOWN}, {'S', GameState::Input::DOWN},
      {Key::Left, GameState::Input::LEFT},   {'A', GameState::Input::LEFT},  {Key::Space, GameState::Input::SHOOT}};
  GameState::Input result = GameState::Input::NONE;
  // Later table entries overwrite earlier ones: W and space pressed in the same frame give SHOOT.
  for (const Binding& b : k_BINDINGS)
    if (Input::GetKeyDown(b.key)) result = b.input;
  return result;
}

GameState::Input TouchController::VariableUpdate(Direction, Direction) {
  const GameState::Input key = KeyboardInput();
  // Nothing down and nothing tracked: skip the poll.
  if (Input::TouchCount() == 0) {
    int buttons = 0;
    for (int b = 0; b < 2; ++b)
      if (Input::GetMouseButtonDown(b) || Input::GetMouseButton(b)) ++buttons;
    // On the release frame no button is down, yet a tracked finger still has to be polled: its
    // ENDED phase emits the tap and ends the tracking.
    if (buttons == 0 && !m_recognizer.AnyActive()) return key;
  }
  // The screen may have been resized since the threshold was set.
  m_recognizer.SetThreshold(static_cast<float>(Input::ScreenSize().x), Sensitivity().Value());
  std::array<TouchWrapper, k_MAX_TOUCH> fingers;
  for (int i = 0; i < k_MAX_TOUCH; ++i) fingers[i] = GetSafeTouchFromId(i);
  // The cast relies on the recogniser's result constants matching the values of GameState::Input.
  const auto touch = static_cast<GameState::Input>(m_recognizer.Poll(fingers, Time::Now()));
  return touch != GameState::Input::NONE ? touch : key;
}

}  // namespace gf
