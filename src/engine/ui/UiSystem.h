#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Object.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiGeometry.h"

namespace gf {

class Canvas;
class Component;
class GameObject;
class Transform;
class UiPainter;

// Implemented by components that take the keyboard while selected (text fields). A press on
// anything else, or SetSelected, moves the selection and tells the one losing it first.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

// Pixels along each edge of the screen that the interface keeps clear of: a notch, a camera hole,
// rounded corners, the home bar.
struct ScreenInsets {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  bool operator==(const ScreenInsets&) const = default;
};

// Lays out, draws and routes pointers through every canvas of the scene. Main thread only.
class UiSystem {
 public:
  // Every canvas lays out in what the insets leave of the screen and scales to that size, as on a
  // smaller screen; the 3-D view still fills the whole screen, and so do nodes marked
  // RectTransform::m_fillScreen (backdrops). Negative insets count as 0.
  static void SetSafeArea(ScreenInsets insets);
  static ScreenInsets SafeArea();
  // The part of a `screen`-sized target left inside the safe area, pixels from the bottom left.
  static Rect SafeRect(glm::ivec2 screen);
  // Pixels per canvas unit of `canvas` on a `screen`-sized target, safe area considered.
  static float CanvasScale(const Canvas& canvas, glm::ivec2 screen);

  // Pixels a pressed pointer must move before a drag begins.
  static constexpr float k_DRAG_THRESHOLD = 10.0f;

  // Turns this frame's Input (touches, else mouse button 0) into pointer events: down on the
  // topmost raycast target under the pointer, up and click (if released over the same handler)
  // to the handler that got the down, begin-drag / drag / end-drag to the drag handler.
  // Engine::Step calls it once a frame, right after the backend's BeginFrame latched the input.
  static void ProcessPointers(glm::ivec2 screen);
  // Appends every canvas to `list`, in pixels of a `screen`-sized target.
  static void Draw(UiDrawList& list, glm::ivec2 screen);
  // Lays every canvas out for a `screen`-sized target without drawing (RectTransform rects).
  static void Layout(glm::ivec2 screen);
  // The topmost raycast target under `screenPixels`, or null (for tests and tools).
  static GameObject* Raycast(glm::vec2 screenPixels, glm::ivec2 screen);
  // The object holding the keyboard (a text field being edited), or null.
  static GameObject* Selected();
  // Moves the keyboard to `object` (null: nobody); the previous holder is told first.
  static void SetSelected(GameObject* object);
  // Forgets pressed handlers and the selection (scene changes, tests).
  static void Reset();

 private:
  struct Target {
    GameObject* object;
    float left, bottom, right, top;  // pixels
    bool interactable;
  };
  struct Space;
  struct Inherited;
  struct Node;
  struct Buffers;
  static Buffers& Reused();
  // Each canvas in three passes: layout (rectangles, groups, grids) leaves its nodes depth first
  // in `Buffers`; painting (graphics, masks, models) and the hit targets read only them.
  static void Collect(glm::ivec2 screen, UiDrawList* list, std::vector<Target>* targets);
  static void LayOut(const Space& space, Transform& node, const Inherited& parent, Buffers& out);
  // Paints node `index` and those below it; returns the index after them.
  static int Paint(const Space& space, const Buffers& laidOut, int index, UiPainter& painter, UiDrawList& list);
  static void AddTargets(const Buffers& laidOut, std::vector<Target>& targets);
};

}  // namespace gf
