#pragma once
// The game's small widget builders, shared by every screen's layout: a laid-out node, a label in the
// game's lettering, a rounded slab, a rounded two-tone button, an icon button, a popup's root.
#include <string>

#include "engine/render/Color.h"
#include "engine/ui/UiGeometry.h"
#include "ui/Icons.h"
#include "ui/Palette.h"

namespace gf {

class Button;
class GameObject;
class Image;
class PanelRootUIController;
class Text;
class Transform;

// An empty node under `parent` with a rect transform at `layout`.
GameObject* UiNode(const std::string& name, Transform& parent, const RectLayout& layout);
// A single-line label on `node` with the game's soft drop shadow; it lets clicks through.
Text* Label(GameObject& node, const std::string& text, float size, Color color = Palette::k_UI_TEXT);
// Whether a press on a slab lands on it or goes through to what lies beneath. A popup's window
// catches it (a press through it would reach the backdrop that closes the popup), so do a button's
// face and a scroll view's mask (its drags start there); plates and decoration let it through.
enum class Press { Through, Catch };
// A rounded slab on `node`: a nine-sliced image of `color` with corners of `radius` pixels.
Image* Panel(GameObject& node, Color color, int radius, Press press = Press::Through);
// A rounded button: a darker shadow slab under a lighter `surface` ("Face"), with its label
// (72 px) and the button decorator (greying, the click sound).
Button* MakeButton(Transform& parent, const std::string& name, const std::string& text, const RectLayout& layout,
                   Color surface);
// A rounded button showing `icon` ("Icon"), with a small `caption` under it when not empty.
// `clickSound` false: no click sound of its own (toggles that decide it themselves).
Button* MakeIconButton(Transform& parent, const std::string& name, Icon icon, const std::string& caption,
                       const RectLayout& layout, Color surface, bool clickSound = true);
// The image showing a button's icon (MakeIconButton's), or null.
Image* IconOf(Button& button);

// A popup's full-screen root `name` under `parent`, its window to go under it: a `shade` over what
// lies beneath that is also the backdrop button closing the popup (it keeps its shade while pressed).
PanelRootUIController* MakePanelRoot(Transform& parent, const std::string& name,
                                     Color shade = Color(0.02f, 0.05f, 0.12f, 0.6f));

}  // namespace gf
