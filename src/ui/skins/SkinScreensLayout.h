#pragma once
// The layouts of the skin panel (two carousels, texts, select and close), the new-skin popup and
// the new-skin banner, built into the main menu's group.
namespace gf {

class Camera;
class GameObject;
class MainMenuController;

// The camera the menu's model-carrying canvases draw with (no scene of its own, drawn last).
Camera* AddMenuUiCamera(GameObject& menuRoot);
// Fills `skinPanel` with the skin panel; its close hides it through `menu`.
void AddSkinPanel(GameObject& skinPanel, MainMenuController& menu, Camera& uiCamera);
// The new-skin popup (opened on every arrival in the menu) and the banner, under `menuRoot`.
// `skinPanel` holds the carousel the popup's use button moves.
void AddSkinPopupAndBanner(GameObject& menuRoot, GameObject& skinPanel, Camera& uiCamera);

}  // namespace gf
