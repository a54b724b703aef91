#pragma once
// The layouts of the match's object groups: gameplay (driver, touch input, HUD), the results
// stand-in, and the main panel's start button.
#include "engine/Resources.h"

namespace gf {

class GameObject;

TemplateRef GameplayGroupTemplate();
TemplateRef ResultsGroupTemplate();
// Adds the start button to the main panel.
void AddMainPanel(GameObject& mainPanel);

}  // namespace gf
