#pragma once
#include <string_view>

namespace gf {

class Engine;

// `gridfire --icon any|maskable --screenshot FILE --size NxN`: the browser app's icon, one character
// on a patch of meadow against the sky. "maskable" keeps the character inside the middle circle a
// phone's mask leaves (four fifths of the side) and lets the sky run to the edges.
bool IsIconKind(std::string_view kind);
void AddIconScenes(Engine& engine, std::string_view kind);

}  // namespace gf
