#pragma once
// The main menu's group: its core and controller, the main panel with the title, the start, skin
// and tournament buttons, the skin panel, the new-skin popup and banner, the tournament screen,
// and the menu's music.
#include "engine/Resources.h"

namespace gf {

TemplateRef MainMenuGroupTemplate();

}  // namespace gf
