#pragma once
// The landscape beyond the board for each stage theme, made in code: meadow trees, hills and
// ponds; desert mesas, dunes and cacti; snow pines, ice and drifts; night-city blocks and lights.
// It lies on the floor's outer panels and on the ground beyond them, leaving a free margin round
// the board, and stays low in front of the board so the follow camera sees every row.
//
// The layout is fixed per theme: it comes from a generator of its own, never from the shared
// random stream, so matches, traces and hashes are the same with or without it.
#include <vector>

#include "match/scenery/LandscapeController.h"

namespace gf {

// The pieces of theme `theme` (1 meadow, 2 desert, 3 snow, 4 night city; others give none), in
// world units, one mesh per outer panel and per group beyond the floor; the same on every call.
std::vector<LandscapeController::Piece> BuildLandscape(int theme);

// Registers theme `theme`'s landscape at "GameField/Prefabs/Stage<theme>/Landscape": a
// LandscapeController with the pieces of BuildLandscape, made once and shared by every copy.
void RegisterLandscape(int theme);

}  // namespace gf
