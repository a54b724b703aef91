#pragma once
// The top-level state of the app.
#include <cstdint>
#include <ostream>

namespace gf {

enum class State : int32_t {
  NONE = 0,       // before the first transition; never requested
  MAIN_MENU = 1,  // main menu and its panels
  GAMEPLAY = 2,   // a match is running
  RESULTS = 3,    // the results screen, over the still-running match
};

// "MAIN_MENU" etc.; an undefined value prints as its number.
std::ostream& operator<<(std::ostream& out, State state);

}  // namespace gf
