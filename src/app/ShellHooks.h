#pragma once
// Entry points of the layers above the app shell (cameras, rendering set-up, popups) that the
// state cores call. Folders depend downward, so those layers install their entry point at start-up;
// until one is installed the call does nothing (an add returns null), and the shell goes on.
#include <functional>

namespace gf {

class Component;
class GameObject;

struct ShellHooks {
  // Adds the main-menu camera behaviour to the camera object and returns it.
  static inline std::function<Component*(GameObject& camera)> addMainMenuCamera;
  // Adds the gameplay camera behaviour to the camera object and returns it.
  static inline std::function<Component*(GameObject& camera)> addGameplayCamera;
  // Switches off the tilt-shift image effect on the camera object.
  static inline std::function<void(GameObject& camera)> switchOffTiltShift;
  // Sets the shadows of the light on the object: none, or soft.
  static inline std::function<void(GameObject& light)> switchOffShadows;
  static inline std::function<void(GameObject& light)> useSoftShadows;
  // Opens the rank-up popup; it calls `then` at once when no rank-up is pending, otherwise after
  // it was closed.
  static inline std::function<void(std::function<void()> then)> openRankUpPopup;
  // Opens the new-skin popup (with no completion action).
  static inline std::function<void()> openSkinPopup;

  // Uninstalls every entry point (tests).
  static void Reset() {
    addMainMenuCamera = nullptr;
    addGameplayCamera = nullptr;
    switchOffTiltShift = nullptr;
    switchOffShadows = nullptr;
    useSoftShadows = nullptr;
    openRankUpPopup = nullptr;
    openSkinPopup = nullptr;
  }
};

}  // namespace gf
