#include "match/TouchRecognizer.h"

#include <algorithm>
#include <sstream>

namespace gf {

std::string TouchWrapper::ToString() const {
  std::ostringstream out;
  out << "[TouchWrapper]" << m_fingerId << ":(" << m_position.x << ", " << m_position.y << "):" << m_phase;
  return out.str();
}

void TouchRecognizer::SetThreshold(float screenWidth, float sensitivity) {
  m_minHorzMovement = screenWidth * sensitivity;
  m_minVertMovement = screenWidth * sensitivity;
}

bool TouchRecognizer::AnyActive() const {
  return std::any_of(m_data.begin(), m_data.end(), [](const TouchData& d) { return d.m_active; });
}

void TouchRecognizer::SoftRestartTouch(int dataIdx, const TouchWrapper& touch, double now) {
  TouchData& r = m_data[dataIdx];
  r.m_dx = 0;
  r.m_dy = 0;
  r.m_initialPos = touch.m_position;
  r.m_potentialInputMask = 0;
  r.m_availableTime = static_cast<float>(now) + k_TIMEOUT_BETWEEN_TOUCHES;
}

int TouchRecognizer::Poll(const std::array<TouchWrapper, k_MAX_TOUCH>& fingers, double now) {
  int result = 0;
  for (int i = 0; i < k_MAX_TOUCH; ++i) {
    const TouchWrapper& w = fingers[i];
    TouchData& r = m_data[i];

    // A new finger starts collecting from where it landed.
    if (w.m_phase == TouchWrapper::BEGAN) {
      r = TouchData{0, 0, 0, w.m_position, true, 0};
      continue;
    }
    if (!r.m_active) continue;

    // Collect the axes that passed the threshold; a distance only counts once it has.
    const glm::vec2 d = w.m_position - r.m_initialPos;
    if (d.x >= m_minHorzMovement) {
      r.m_potentialInputMask |= k_BIT_RIGHT;
      r.m_dx = std::max(r.m_dx, d.x);
    } else if (d.x <= -m_minHorzMovement) {
      r.m_potentialInputMask |= k_BIT_LEFT;
      r.m_dx = std::max(r.m_dx, -d.x);
    }
    if (d.y >= m_minVertMovement) {
      r.m_potentialInputMask |= k_BIT_UP;
      r.m_dy = std::max(r.m_dy, d.y);
    } else if (d.y <= -m_minVertMovement) {
      r.m_potentialInputMask |= k_BIT_DOWN;
      r.m_dy = std::max(r.m_dy, -d.y);
    }

    // A finger lifted without having swiped is a tap, whatever it collected on the way.
    if (w.m_phase == TouchWrapper::ENDED) {
      if (r.m_availableTime < 0.000001f) r.m_potentialInputMask = k_BIT_TAP;
      r.m_active = false;
    }

    // Emit unless the finger is still in its timeout; the clearly longer axis wins.
    if (now >= r.m_availableTime) {
      int bits = r.m_potentialInputMask;
      if (r.m_dx > k_DIAG_FACTOR * r.m_dy) {
        bits &= k_INV_VERTICAL_INPUT_MASK;
      } else if (r.m_dy > k_DIAG_FACTOR * r.m_dx) {
        bits &= k_INV_HORIZONTAL_INPUT_MASK;
      }
      if (bits != 0) {
        SoftRestartTouch(i, w, now);
        result |= bits;
      }
    }
  }

  // Exactly one direction, else a lone tap, else nothing (two directions cancel out).
  const int dirs = result & k_DIRECTION_MASK;
  if (dirs == 0) return result == k_BIT_TAP ? k_SHOOT : k_NONE;
  switch (dirs) {
    case k_BIT_UP: return k_UP;
    case k_BIT_RIGHT: return k_RIGHT;
    case k_BIT_DOWN: return k_DOWN;
    case k_BIT_LEFT: return k_LEFT;
    default: return k_NONE;
  }
}

}  // namespace gf
