/*
 * Adds the matching controller to the camera whenever a state core reports its entry, then hands
 * it to that core. Both subscriptions stay in s_coreLinks.
 */
#include "game/SceneWiring.h"

#include "app/SceneCores.h"
#include "core/Reactive.h"
#include "engine/GameObject.h"
#include "match/GamePlayCameraController.h"
#include "ui/MainMenuCameraController.h"

namespace gf {
namespace {
CompositeSubscription s_coreLinks;
}  // namespace

void WireStateCores() {
  // A filled set means the links exist; subscribing again would add two controllers at each entry.
  if (s_coreLinks.Count() > 0) return;
  MainMenuCore::Entered().Subscribe([](const CoreEntered<MainMenuCore>& entered) {
    auto* sway = entered.camera->AddComponent<MainMenuCameraController>();
    sway->m_noiseSpeed = MainMenuCameraController::k_NOISE_SPEED;
    sway->m_noiseScale = MainMenuCameraController::k_NOISE_SCALE;
    entered.core->Adopt(*sway);
  }).AddTo(s_coreLinks);
  GamePlayCore::Entered().Subscribe([](const CoreEntered<GamePlayCore>& entered) {
    entered.core->Adopt(*entered.camera->AddComponent<GamePlayCameraController>());
  }).AddTo(s_coreLinks);
}

}  // namespace gf
