#pragma once
// The match's name strip: a canvas of its own under the HUD, the strip at the top right with one
// panel per participant slot. Its controllers live with the match.
namespace gf {

class GameObject;

// Adds the strip's canvas under `root` (the gameplay group; the driver must exist by the first frame).
void BuildNameStrip(GameObject& root);

}  // namespace gf
