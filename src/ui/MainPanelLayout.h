#pragma once
// The main panel's layout, for a phone held upright that stays usable in a landscape window
// (everything hangs from the screen's edges and centre): the name field and the settings button
// with its drop-down at the top, start, tournament and the row of entries at the bottom, and the
// yes/no dialog over it all.
namespace gf {

class GameObject;

inline constexpr float k_SETTINGS_ROW = 170.0f;  // canvas units from one settings row to the next

// Adds the main panel's canvases, its controller, its buttons, the settings panel and the dialog.
void AddMainPanel(GameObject& mainPanel);

}  // namespace gf
