#pragma once
// The gameplay group: the driver with its touch input and feedback, the ground, the HUD.
#include "engine/Resources.h"

namespace gf {

TemplateRef GameplayGroupTemplate();

}  // namespace gf
