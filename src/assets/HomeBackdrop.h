#pragma once

#include "assets/ModelData.h"

namespace gf {

// The main menu's backdrop, "GameField/Home_BG/Home_BG_01": a small meadow island in the board's
// style (raised roads with a centre stripe, a bridge on slim poles, trees, rocks, a pond, floating
// items, clouds), laid out around (10.5, 0, 13), where the main-menu camera looks.
ModelData BuildHomeBackdrop();

inline constexpr const char* k_HOME_BACKDROP_PATH = "GameField/Home_BG/Home_BG_01";

}  // namespace gf
