#pragma once
// The swipe-and-tap recogniser behind TouchController, as pure logic over one poll's finger states.
//
// Up to four fingers (IDs 0 … 3) are tracked. A finger that moves farther than the threshold along
// one axis emits that direction and restarts its gesture where it is, then stays silent for
// k_TIMEOUT_BETWEEN_TOUCHES; a finger lifted without ever emitting a swipe emits a tap. Positions
// are screen pixels with y growing upward, so a swipe toward the top of the screen is "up".
#include <array>
#include <string>

#include <glm/vec2.hpp>

namespace gf {

// One finger's state in a poll.
struct TouchWrapper {
  enum Phase : int { BEGAN = 0, MOVED = 1, STATIONARY = 2, ENDED = 3 };  // a cancelled touch reads ENDED

  int m_fingerId = 0;
  glm::vec2 m_position{0.0f};
  Phase m_phase = ENDED;

  // "[TouchWrapper]<id>:(<x>, <y>):<phase>".
  std::string ToString() const;
};

// The gesture of one finger since it (re)started.
struct TouchData {
  int m_potentialInputMask = 0;  // gesture bits collected since the gesture (re)started
  float m_dx = 0;                // largest horizontal distance past the threshold, pixels
  float m_dy = 0;                // largest vertical distance past the threshold, pixels
  glm::vec2 m_initialPos{0.0f};
  bool m_active = false;
  float m_availableTime = 0;     // engine time before which the finger may not emit; 0: no swipe yet
};

class TouchRecognizer {
 public:
  static constexpr int k_MAX_TOUCH = 4;
  static constexpr float k_MIN_HORZ_MOVEMENT_BASE = 0.07f;  // threshold, share of the screen width
  static constexpr float k_TIMEOUT_BETWEEN_TOUCHES = 0.1f;  // seconds between two emits of one finger
  static constexpr float k_DIAG_FACTOR = 2.0f;              // one axis must be this much longer to win
  static constexpr int k_DIRECTION_MASK = 30;
  static constexpr int k_INV_VERTICAL_INPUT_MASK = ~0x0A;
  static constexpr int k_INV_HORIZONTAL_INPUT_MASK = ~0x14;
  // Gesture bits: 1 << the input value (UP 1, RIGHT 2, DOWN 3, LEFT 4, SHOOT 5).
  static constexpr int k_BIT_UP = 2, k_BIT_RIGHT = 4, k_BIT_DOWN = 8, k_BIT_LEFT = 16, k_BIT_TAP = 32;
  // Poll results: the values of GameState::Input.
  static constexpr int k_NONE = 0, k_UP = 1, k_RIGHT = 2, k_DOWN = 3, k_LEFT = 4, k_SHOOT = 5;

  // Both thresholds become screenWidth × sensitivity pixels.
  void SetThreshold(float screenWidth, float sensitivity);
  float HorizontalThreshold() const { return m_minHorzMovement; }
  float VerticalThreshold() const { return m_minVertMovement; }

  // Whether any finger is being tracked; a poll with no input at all can stop early when not.
  bool AnyActive() const;
  // One poll: `fingers[i]` is finger i's state this poll, `now` the engine time in seconds.
  // Returns k_NONE or the recognised input (k_UP … k_LEFT, k_SHOOT).
  int Poll(const std::array<TouchWrapper, k_MAX_TOUCH>& fingers, double now);
  // Restarts finger `dataIdx`'s gesture from where `touch` is now.
  void SoftRestartTouch(int dataIdx, const TouchWrapper& touch, double now);

  const TouchData& Data(int i) const { return m_data[i]; }

 private:
  float m_minHorzMovement = 0;
  float m_minVertMovement = 0;
  std::array<TouchData, k_MAX_TOUCH> m_data{};
};

}  // namespace gf
