#pragma once
// The rank display's layout (emblem, gauge, "gained/needed" text), shared by the main menu and
// the results screen.
#include "engine/ui/UiGeometry.h"

namespace gf {

class GameObject;
class RankUIController;
class RectTransform;
class Transform;

// A rank display at `layout` under `parent`.
RankUIController* BuildRankDisplay(Transform& parent, const RectLayout& layout);
// The main menu's rank display, on a canvas of its own in the top left of the main panel.
void AddMenuRankDisplay(GameObject& mainPanel);

}  // namespace gf
