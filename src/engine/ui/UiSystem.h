#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Object.h"
#include "engine/render/RenderFrame.h"

namespace gf {

class Canvas;
class Component;
class GameObject;

// Lays out, draws and routes pointers through every canvas of the scene. Main thread only.
class UiSystem {
 public:
  // Turns this frame's Input (touches, else mouse button 0) into pointer events: down on the
  // topmost raycast target under the pointer, up and click (if released over the same handler)
  // to the handler that got the down. Call once per frame after Input::BeginFrame().
  static void ProcessPointers(glm::ivec2 screen);
  // Appends every canvas to `list`, in pixels of a `screen`-sized target.
  static void Draw(UiDrawList& list, glm::ivec2 screen);
  // The topmost raycast target under `screenPixels`, or null (for tests and tools).
  static GameObject* Raycast(glm::vec2 screenPixels, glm::ivec2 screen);
  // Forgets pressed handlers (scene changes, tests).
  static void Reset();

 private:
  struct Target {
    GameObject* object;
    float left, bottom, right, top;  // pixels
    bool interactable;
  };
  static void Collect(glm::ivec2 screen, UiDrawList* list, std::vector<Target>* targets);
};

}  // namespace gf
