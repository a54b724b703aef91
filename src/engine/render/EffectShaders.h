#pragma once
// Every image effect's fragment body, registered when its material is made (the camera's effects
// exist from the start of the game). The renderer compiles the new ones before it draws a frame,
// so no effect compiles its shader the first time it runs in the middle of a match.
#include <string>
#include <vector>

namespace gf {

// Adds `body` once; later calls with the same text do nothing.
void RegisterEffectShader(const std::string& body);
// In the order they were registered.
const std::vector<std::string>& EffectShaders();

}  // namespace gf
