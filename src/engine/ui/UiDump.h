#pragma once

#include <ostream>

#include <glm/vec2.hpp>

namespace gf {

// Writes the interface tree of every canvas (inactive parts included) after a layout for a
// `screen`-sized target, one line per element, parents before children:
//   <path> <kind> [x,y wxh] "<text>" shown=0|1 interactable=0|1
// path: object names from the root joined by '/'; kind: the element's most telling component
// (InputField, Slider, Toggle, Button, ScrollRect, Mask, Text, Image, Canvas, Rect); the rectangle
// in whole pixels from the bottom left; text: its Text's or text field's, quotes and line feeds
// escaped; shown: active in the hierarchy with a visible alpha; interactable: a control that
// would take a press, or a plain element no canvas group locks.
void DumpUiTree(std::ostream& out, glm::ivec2 screen);

}  // namespace gf
