/*
 * Describes the object tree of a match as a template: the driver with its touch input, the ground,
 * the effects, the HUD, the name strip, the replay controls and the pause panel. The builder wires
 * these parts to each other as it goes, so its order matters. Parts that need a sibling are either
 * created after it or connected at the end, once the whole tree stands.
 */
#include "game/MatchScenes.h"

#include "app/SceneCores.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/Resources.h"
#include "game/MatchFeedback.h"
#include "match/GameFieldController.h"
#include "match/PlayerSignboardController.h"
#include "match/StageGround.h"
#include "match/TouchController.h"
#include "match/effects/GamePlayEffectController.h"
#include "match/effects/GamePlayEffectsPool.h"
#include "ui/GameFieldHudLayout.h"
#include "engine/ui/Button.h"
#include "ui/PausePanel.h"
#include "ui/ReplayControls.h"
#include "ui/namestrip/NameStripLayout.h"
#include "ui/namestrip/UserNamePanelParentUIController.h"
#include "match/GameFieldUIController.h"

namespace gf {
namespace {

// The effects of a match: the pool made ahead and the controller that plays them.
GamePlayEffectController* BuildEffects(GameObject& root) {
  GameObject* node = GameObject::Create("GamePlayEffects", &root.GetTransform());
  auto* pool = node->AddComponent<GamePlayEffectsPool>();
  // The position in the list is the effect kind's number, so a kind without a path or resource
  // gets a null entry. Skipping it would shift every later kind onto the wrong effect.
  for (int k = 0; k < k_EFFECT_KIND_COUNT; ++k) {
    const char* path = EffectTemplatePath(static_cast<GameplayParticleEffects>(k));
    pool->m_effectPrefabs.push_back(path && Resources::Exists(path) ? Resources::LoadTemplate(path) : nullptr);
  }
  const auto& counts = GamePlayEffectsPool::k_MATCH_PRELOAD_COUNTS;
  pool->m_preloadEffectCounts.assign(counts.begin(), counts.end());
  auto* effects = node->AddComponent<GamePlayEffectController>();
  // The controller plays from the pool on the same node, which therefore has to be added first.
  effects->m_effectsPool = pool;
  effects->m_relativeDeflectionFront = {0.0f, -0.6f, -0.9f};
  effects->m_characterLeftCentre = {-0.9f, 1.3f, 0.0f};
  effects->m_characterRightCentre = {0.9f, 1.3f, 0.0f};
  effects->m_characterFrontCollisionPoint = {0.0f, 1.2f, 1.0f};
  return effects;
}

}  // namespace

TemplateRef GameplayGroupTemplate() {
  return MakeTemplate("GamePlay", [](GameObject& root) {
    root.AddComponent<GamePlayCore>();
    // The driver first: the HUD reads it at its set-up.
    GameObject* field = GameObject::Create("GameField", &root.GetTransform());
    auto* touch = field->AddComponent<TouchController>();
    auto* driver = field->AddComponent<GameFieldController>();
    // The driver is handed the touch controller created just before it on the same object.
    driver->m_touchController = touch;
    if (Resources::Exists(PlayerSignboardController::k_PREFAB_PATH))
      driver->m_playerSignboardPrefab = Resources::LoadTemplate(PlayerSignboardController::k_PREFAB_PATH);
    // Has to follow the GameFieldController on this object, whose events it listens to.
    field->AddComponent<MatchFeedback>();
    GameObject::Create("Ground", &root.GetTransform())->AddComponent<StageGround>();
    driver->m_gameplayEffects = BuildEffects(root);
    BuildGameFieldHud(root);
    BuildNameStrip(root);
    BuildReplayControls(root);
    BuildPausePanel(root);
    // The off-screen markers keep clear of the strip as it grows and shrinks, of the pause button and of
    // a replay's controls.
    auto* hud = root.GetComponentInChildren<GameFieldUIController>(true);
    // These lookups search the finished tree, so they must stay after the Build calls above. Each
    // obstacle is added only if both it and the HUD were found, so a missing part costs the
    // markers one obstacle and nothing else.
    auto* strip = root.GetComponentInChildren<UserNamePanelParentUIController>(true);
    if (hud && strip) hud->m_markerObstacles.push_back(strip->GetGameObject().GetComponent<RectTransform>());
    auto* pause = root.GetComponentInChildren<PausePanelUIController>(true);
    if (hud && pause && pause->m_pauseButton)
      hud->m_markerObstacles.push_back(pause->m_pauseButton->GetGameObject().GetComponent<RectTransform>());
    auto* replay = root.GetComponentInChildren<ReplayControlsUIController>(true);
    if (hud && replay && replay->m_bar)
      hud->m_markerObstacles.push_back(replay->m_bar->GetComponent<RectTransform>());
  });
}

}  // namespace gf
