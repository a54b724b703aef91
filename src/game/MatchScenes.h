#pragma once
// The layouts of the match's object groups: gameplay (driver, touch input, HUD), the results
// stand-in, and the main panel's start button.
#include "engine/Resources.h"

namespace gf {

class GameObject;

// Installs the gameplay camera behaviour for the gameplay core; call once at start-up.
void InstallMatchHooks();
TemplateRef GameplayGroupTemplate();
TemplateRef ResultsGroupTemplate();
// Adds the start button to the main panel.
void AddMainPanel(GameObject& mainPanel);

}  // namespace gf
