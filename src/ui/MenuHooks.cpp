/*
 * Fills the ShellHooks function slots with lambdas that add the menu camera behaviour to an object
 * and set a light's shadow mode, so code holding only those slots can reach the menu classes.
 */
#include "ui/MenuHooks.h"

#include "app/ShellHooks.h"
#include "engine/GameObject.h"
#include "engine/render/Light.h"
#include "ui/MainMenuCameraController.h"

namespace gf {
namespace {
void SetShadows(GameObject& light, LightShadows mode) {
  // An object without a Light component is left as it is.
  if (Light* l = light.GetComponent<Light>()) l->m_shadows = mode;
}
}  // namespace

void InstallMenuHooks() {
  ShellHooks::addMainMenuCamera = [](GameObject& camera) -> Component* {
    auto* c = camera.AddComponent<MainMenuCameraController>();
    c->m_noiseSpeed = k_MENU_CAMERA_NOISE_SPEED;
    c->m_noiseScale = k_MENU_CAMERA_NOISE_SCALE;
    return c;
  };
  ShellHooks::switchOffShadows = [](GameObject& light) { SetShadows(light, LightShadows::None); };
  ShellHooks::useSoftShadows = [](GameObject& light) { SetShadows(light, LightShadows::Soft); };
}

}  // namespace gf
