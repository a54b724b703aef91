#pragma once
// --menu-screen: opens one of the main menu's screens on the first arrival in the menu, for
// pictures and by-hand checks of screens that otherwise need a profile in a given state.
#include <string_view>

namespace gf {

// The names --menu-screen takes: skins, skins-locked, skin-popup, tournament.
bool IsMenuScreenName(std::string_view name);
// Arranges for `name`'s screen to open on arrival (call before the first scene).
// skins-locked draws the skins from the fifth on and the bullet as not yet obtained.
void OpenMenuScreenAtStart(std::string_view name);

}  // namespace gf
