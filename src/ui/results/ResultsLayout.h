#pragma once
#include "engine/Resources.h"

namespace gf {

// The results group: celebration particles behind, the results panel with its table, kill count,
// experience and rank display, the share button and the retry and quit buttons.
TemplateRef ResultsGroupTemplate();
// One experience star (the results screen's star template).
TemplateRef ExpStarTemplate();

}  // namespace gf
