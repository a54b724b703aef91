#pragma once

namespace gf {

// Installs the menus' entry points the app shell calls (ShellHooks): the main-menu camera
// behaviour with its layout values, and the light's shadow modes. Call once at start-up.
void InstallMenuHooks();

// Layout values of the main-menu camera's sway: a slow walk of the noise, a few degrees of swing.
inline constexpr float k_MENU_CAMERA_NOISE_SPEED = 0.12f;
inline constexpr float k_MENU_CAMERA_NOISE_SCALE = 3.0f;

}  // namespace gf
