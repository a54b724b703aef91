#pragma once
// The main menu's group: its core and controller, the main panel with the title and the start
// button, the skin panel's place, and the menu's music.
#include "engine/Resources.h"

namespace gf {

TemplateRef MainMenuGroupTemplate();

}  // namespace gf
