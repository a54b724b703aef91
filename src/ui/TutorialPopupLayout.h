#pragma once
// The tutorial popup's template, for the group that lives for the whole run (it is opened from the
// main menu, at a profile's first match and on the results screen).
#include "engine/Resources.h"

namespace gf {

TemplateRef TutorialPopupTemplate();

}  // namespace gf
