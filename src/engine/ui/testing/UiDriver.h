#pragma once
// UiDriver: plays the interface as a player would, on the headless backend. It feeds the mouse
// (or a finger) through Input, so presses take the same road as on the desktop (raycast, the
// top-most target, canvas groups, popups' backdrops), and steps whole engine frames.
//
//   UiDriver ui(engine);
//   ui.Click("Canvas/MainPanel/StartButton");   // or just "StartButton"
//   ui.Drag("Carousel", {-300, 0}, 10);          // 300 px to the left over 10 frames
//   ui.Click("NameField"); ui.Type("Mika"); ui.Key(Key::Enter);
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/ui/UiGeometry.h"

namespace gf {

class Engine;
class GameObject;

class UiDriver {
 public:
  // Drives `engine` (headless backend) with frames of `frameTime` seconds.
  explicit UiDriver(Engine& engine, double frameTime = 1.0 / 60.0);
  ~UiDriver();

  // Steps `n` frames, each laid out afterwards as a drawn frame would be.
  void Frames(int n = 1);
  // The object at `path` ('/'-joined names from a root, or the tail of such a path, or a bare
  // name), active ones first; null when there is none.
  GameObject* Find(std::string_view path) const;
  // Where the element at `path` is on the screen now (pixels from the bottom left; laid out
  // first). Empty when it is missing.
  Rect ScreenRect(std::string_view path) const;
  // Active in the hierarchy and laid out with some size.
  bool IsShown(std::string_view path) const;
  // The text the element shows: its own Text's or text field's, else its first Text below
  // (a button's label); empty when it has none.
  std::string TextOf(std::string_view path) const;
  // A control (button, toggle, slider, text field) that would take a press, or a plain element
  // no canvas group locks; false when missing.
  bool IsInteractable(std::string_view path) const;
  // Gestures by finger 0 instead of the mouse from now on.
  void UseTouch(bool touch) { m_touch = touch; }

  // Presses and releases at the element's centre (one frame each). False, and nothing pressed,
  // when the element is missing or not shown; what is on top there gets the press, as it would.
  bool Click(std::string_view path);
  void ClickAt(glm::vec2 pixels);
  // Presses at the element's centre, moves by `byPixels` in `frames` equal steps (one frame
  // each), then releases (one more frame). False when the element is missing or not shown.
  bool Drag(std::string_view path, glm::vec2 byPixels, int frames);
  void DragAt(glm::vec2 from, glm::vec2 byPixels, int frames);
  // The pieces of a gesture, each stepping one frame.
  void Press(glm::vec2 pixels);
  void MoveTo(glm::vec2 pixels);
  void Release();

  // Types UTF-8 text as the keyboard's characters, in one frame.
  void Type(const std::string& utf8);
  // A key pressed in one frame and released in the next.
  void Key(int key);
  // An edit on a phone's on-screen keyboard: its whole text afterwards, in one frame.
  void KeyboardEdit(const std::string& utf8);
  // The interface tree as `gridfire --dump-ui` prints it.
  std::string Dump() const;

  glm::ivec2 Screen() const;

 private:
  Engine& m_engine;
  double m_frameTime;
  void Feed(bool down);
  glm::vec2 m_pointer{0.0f};
  bool m_down = false;
  bool m_touch = false;
};

}  // namespace gf
