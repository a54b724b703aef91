#pragma once
// TouchController: the player's fingers as the simulation's inputs — a swipe up, right, down or
// left becomes that direction, a tap SHOOT (see TouchRecognizer). The match driver polls it once per
// rendered frame; it has no per-frame work of its own. Where the platform reports no touches, mouse
// buttons stand in for fingers (button i for finger i), and on the desktop the keyboard steers too.
#include <array>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "match/TouchRecognizer.h"
#include "sim/GameState.h"

namespace gf {

class TouchController : public Component {
 public:
  static constexpr int k_MAX_TOUCH = TouchRecognizer::k_MAX_TOUCH;
  static constexpr float k_MIN_HORZ_MOVEMENT_BASE = TouchRecognizer::k_MIN_HORZ_MOVEMENT_BASE;

  // Swipe threshold as a share of the screen width; the debug console reads and sets it.
  static ReactiveProperty<float>& Sensitivity();

  // One poll: the recognised input (a gesture wins over a key pressed in the same frame), or NONE.
  // The two directions are not used.
  GameState::Input VariableUpdate(Direction currentDir, Direction nextDirection);

  // Finger `id`'s state now: the touch with that finger ID, else mouse button `id`.
  static TouchWrapper GetSafeTouchFromId(int id);
  // Position = mouse position; began when button `id` went down this frame, moved while held, else ended.
  static TouchWrapper MakeTouchWrapperFromMouse(int id);

  // Keys that went down this frame as an input: arrows and WASD steer, space shoots.
  static GameState::Input KeyboardInput();

  const TouchRecognizer& Recognizer() const { return m_recognizer; }
  // Drops every finger being tracked: one that is down now counts again only after it is lifted.
  void Forget() { m_recognizer = TouchRecognizer{}; }

 protected:
  void Awake() override;

 private:
  TouchRecognizer m_recognizer;
};

}  // namespace gf
