#include "game/MatchScenes.h"

#include "app/SceneCores.h"
#include "engine/GameObject.h"
#include "game/MatchFeedback.h"
#include "match/GameFieldController.h"
#include "match/StageGround.h"
#include "match/TouchController.h"
#include "ui/GameFieldHudLayout.h"

namespace gf {

TemplateRef GameplayGroupTemplate() {
  return MakeTemplate("GamePlay", [](GameObject& root) {
    root.AddComponent<GamePlayCore>();
    // The driver first: the HUD reads it at its set-up.
    GameObject* field = GameObject::Create("GameField", &root.GetTransform());
    auto* touch = field->AddComponent<TouchController>();
    auto* driver = field->AddComponent<GameFieldController>();
    driver->m_touchController = touch;
    field->AddComponent<MatchFeedback>();
    GameObject::Create("Ground", &root.GetTransform())->AddComponent<StageGround>();
    BuildGameFieldHud(root);
  });
}

}  // namespace gf
