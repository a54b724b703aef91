#pragma once
// The match's heads-up display: the clock, the boost gauge, the start texts and the off-screen
// markers of the opponents, on a canvas over the field. Its controllers live with the match.
namespace gf {

class GameObject;

// Adds the HUD canvas under `root`; the group's GameFieldController must already exist. The
// markers keep clear of the clock and the gauge; add other pieces over the field (the name strip)
// to its GameFieldUIController's m_markerObstacles.
void BuildGameFieldHud(GameObject& root);

}  // namespace gf
