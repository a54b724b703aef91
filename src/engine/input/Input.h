#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace gf {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};  // pixels from the bottom left
  TouchPhase phase = TouchPhase::Began;
};

// Keys by GLFW's key numbers (printable keys are their upper-case ASCII), the usual ones named.
namespace Key {
inline constexpr int Space = 32, Escape = 256, Enter = 257, Tab = 258, Backspace = 259, Delete = 261, Right = 262,
                     Left = 263, Down = 264, Up = 265, Home = 268, End = 269, F1 = 290, KeypadEnter = 335,
                     LeftShift = 340, RightShift = 344, BackQuote = 96;
}

// This frame's input, the same for every reader during the frame. A backend feeds events as
// they arrive (OnMouseButton ...) and calls BeginFrame() once before the frame's updates, which
// turns the events into "went down this frame" / "held" / "went up this frame" states.
// Mouse buttons 0 and 1 double as fingers 0 and 1 where a platform reports no real touches.
class Input {
 public:
  static constexpr int k_MAX_MOUSE_BUTTONS = 3;
  static constexpr int k_MAX_KEYS = 512;

  // --- queries (main thread, during a frame); while an overlay holds the pointer or the keyboard
  // (SetCapture) they report nothing of it, as though neither finger, button nor key were down.
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  static Touch GetTouch(int index) { return Touches().at(index); }
  static const std::vector<Touch>& Touches() { return s.pointerCaptured ? s.noTouches : s.touches; }
  static glm::vec2 MousePosition() { return s.mousePosition; }
  static bool GetMouseButton(int b) { return Pointer(b) && s.mouseHeld[b]; }
  static bool GetMouseButtonDown(int b) { return Pointer(b) && s.mouseDown[b]; }
  static bool GetMouseButtonUp(int b) { return Pointer(b) && s.mouseUp[b]; }
  static bool GetKey(int key) { return Keyboard(key) && s.keyHeld[key]; }
  static bool GetKeyDown(int key) { return Keyboard(key) && s.keyDown[key]; }
  static bool GetKeyUp(int key) { return Keyboard(key) && s.keyUp[key]; }
  static glm::ivec2 ScreenSize() { return s.screenSize; }
  // Text typed this frame (UTF-8), for text fields.
  static const std::string& InputString() { return s.keyboardCaptured ? s.noText : s.typed; }
  // The whole text of the field being edited, when an on-screen keyboard (which edits a text of
  // its own) changed it this frame; null otherwise.
  static const std::string* EditedText() { return s.hasEdited && !s.keyboardCaptured ? &s.edited : nullptr; }

  // --- overlays (the developer console): the game sees no pointer and/or keyboard input from the
  // next query on until released. Held over frames; Reset releases both.
  static void SetCapture(bool pointer, bool keyboard) {
    s.pointerCaptured = pointer;
    s.keyboardCaptured = keyboard;
  }
  static bool PointerCaptured() { return s.pointerCaptured; }
  static bool KeyboardCaptured() { return s.keyboardCaptured; }
  // The key went down this frame, whoever holds the keyboard (an overlay's own toggle key).
  static bool GetKeyDownUncaptured(int key) { return ValidKey(key) && s.keyDown[key]; }
  // This frame's real touches, whoever holds the pointer (the overlay's own pointer).
  static const std::vector<Touch>& TouchesUncaptured() { return s.touches; }

  // --- feeding (backends and tests)
  static void BeginFrame();
  static void OnMouseButton(int button, bool pressed);
  static void OnMouseMove(glm::vec2 pixelsFromBottomLeft);
  static void OnKey(int key, bool pressed);
  static void OnChar(unsigned codepoint);
  // The on-screen keyboard's text after an edit (the last one of a frame wins).
  static void OnEditedText(const std::string& utf8);
  // A real touch event; phases are derived as for the mouse.
  static void OnTouch(int fingerId, glm::vec2 position, bool down);
  static void SetScreenSize(glm::ivec2 size) { s.screenSize = size; }
  // Everything released and cleared (tests, focus loss).
  static void Reset();

 private:
  static bool Valid(int b) { return b >= 0 && b < k_MAX_MOUSE_BUTTONS; }
  static bool ValidKey(int k) { return k >= 0 && k < k_MAX_KEYS; }
  static bool Pointer(int b) { return Valid(b) && !s.pointerCaptured; }
  static bool Keyboard(int k) { return ValidKey(k) && !s.keyboardCaptured; }

  struct RawTouch {
    int fingerId;
    glm::vec2 position;
    bool down;
    bool seen;  // reported as Began already
    glm::vec2 lastPosition;
  };
  struct State {
    std::vector<Touch> touches;
    std::vector<RawTouch> raw;
    glm::vec2 mousePosition{0.0f};
    std::array<bool, k_MAX_MOUSE_BUTTONS> mouseHeld{}, mouseDown{}, mouseUp{}, mousePressedEvent{}, mouseReleasedEvent{};
    std::array<bool, k_MAX_KEYS> keyHeld{}, keyDown{}, keyUp{}, keyPressedEvent{}, keyReleasedEvent{};
    glm::ivec2 screenSize{1280, 720};
    std::string typed, typedPending;
    std::string edited, editedPending;
    bool hasEdited = false, hasEditedPending = false;
    bool pointerCaptured = false, keyboardCaptured = false;
    std::vector<Touch> noTouches;  // what a captured pointer reports
    std::string noText;
  };
  static State s;
};

}  // namespace gf
