/*
 * Collects input events as they arrive and turns them into states that stay fixed for a whole
 * frame. The On... methods mostly just record into pending fields of the one shared state, and
 * BeginFrame() moves those into the fields the queries read. Mouse position is the exception: it
 * changes as soon as it is reported.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "core/Utf8.h"

namespace gf {

Input::State Input::s;

void Input::BeginFrame() {
  // A press and a release between two frames still count as a down and an up in this frame.
  for (int b = 0; b < k_MAX_MOUSE_BUTTONS; ++b) {
    s.mouseDown[b] = s.mousePressedEvent[b] && !s.mouseHeld[b];
    // Uses the mouseDown computed just above, so a quick click on a free button gives down and up
    // together and ends the frame not held.
    s.mouseUp[b] = s.mouseReleasedEvent[b] && (s.mouseHeld[b] || s.mouseDown[b]);
    if (s.mousePressedEvent[b]) s.mouseHeld[b] = true;
    if (s.mouseReleasedEvent[b]) s.mouseHeld[b] = false;
    s.mousePressedEvent[b] = s.mouseReleasedEvent[b] = false;
  }
  for (int k = 0; k < k_MAX_KEYS; ++k) {
    // A repeated press event for a key already held gives no second down.
    s.keyDown[k] = s.keyPressedEvent[k] && !s.keyHeld[k];
    s.keyUp[k] = s.keyReleasedEvent[k] && (s.keyHeld[k] || s.keyDown[k]);
    if (s.keyPressedEvent[k]) s.keyHeld[k] = true;
    if (s.keyReleasedEvent[k]) s.keyHeld[k] = false;
    s.keyPressedEvent[k] = s.keyReleasedEvent[k] = false;
  }
  // After the swap the pending string holds last frame's text, so it must be cleared before new
  // characters are appended.
  s.typed.swap(s.typedPending);
  s.typedPending.clear();
  s.edited.swap(s.editedPending);
  s.hasEdited = s.hasEditedPending;
  s.editedPending.clear();
  s.hasEditedPending = false;

  s.touches.clear();
  for (RawTouch& t : s.raw) {
    Touch out{t.fingerId, t.position, TouchPhase::Stationary};
    // A new finger is reported as Began even if it has already moved.
    if (!t.seen) {
      out.phase = TouchPhase::Began;
      t.seen = true;
    } else if (!t.down) {
      out.phase = TouchPhase::Ended;
    } else if (t.position != t.lastPosition) {
      out.phase = TouchPhase::Moved;
    }
    t.lastPosition = t.position;
    s.touches.push_back(out);
  }
  // An ended touch is reported for one frame, then forgotten.
  s.raw.erase(std::remove_if(s.raw.begin(), s.raw.end(), [](const RawTouch& t) { return !t.down && t.seen; }),
              s.raw.end());
}

void Input::OnMouseButton(int button, bool pressed) {
  if (!Valid(button)) return;
  (pressed ? s.mousePressedEvent : s.mouseReleasedEvent)[button] = true;
}

void Input::OnMouseMove(glm::vec2 position) { s.mousePosition = position; }

void Input::OnKey(int key, bool pressed) {
  if (!ValidKey(key)) return;
  (pressed ? s.keyPressedEvent : s.keyReleasedEvent)[key] = true;
}

void Input::OnChar(unsigned cp) { AppendUtf8(s.typedPending, cp); }

void Input::OnEditedText(const std::string& utf8) {
  s.editedPending = utf8;
  s.hasEditedPending = true;
}

// An entry already seen and released no longer matches, so the same finger pressing again starts a
// new touch. A release without a matching touch is ignored.
void Input::OnTouch(int fingerId, glm::vec2 position, bool down) {
  for (RawTouch& t : s.raw) {
    if (t.fingerId == fingerId && (t.down || !t.seen)) {
      t.position = position;
      t.down = down;
      return;
    }
  }
  if (down) s.raw.push_back({fingerId, position, true, false, position});
}

// The screen size is kept because it describes the window, not something pressed.
void Input::Reset() {
  const glm::ivec2 size = s.screenSize;
  s = State();
  s.screenSize = size;
}

}  // namespace gf
