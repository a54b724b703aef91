#pragma once
#include "engine/Resources.h"

namespace gf {

// The results group: celebration particles behind, the results panel with its table, kill count,
// experience and rank display, the retry and quit buttons and above them the replay and share buttons.
TemplateRef ResultsGroupTemplate();
// One experience star (the results screen's star template).
TemplateRef ExpStarTemplate();

}  // namespace gf
