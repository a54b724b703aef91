#include "match/effects/GamePlayBalloonController.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/StateController.h"
#include "core/EngineRandom.h"
#include "engine/GameObject.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/GameFieldController.h"

namespace gf {

void GamePlayBalloonController::Awake() {
  // With no StateController at all the balloon counts as outside a match and is switched off too.
  const bool gameplay = StateController::Current() && StateController::Current()->GameState().Value() == State::GAMEPLAY;
  if (!gameplay) GetGameObject().SetActive(false);
}

void GamePlayBalloonController::SetColor(int c) {
  if (c < 0 || c >= static_cast<int>(k_BALLOON_COLORS.size())) return;
  m_colorIndex = c;
  std::vector<MeshRenderer*> renderers;
  GetGameObject().GetComponentsInChildren(renderers, true);
  for (MeshRenderer* r : renderers) r->GetMaterial()->SetColor("_MainColor", k_BALLOON_COLORS[c]);
}

void GamePlayBalloonController::Start() {
  Transform* up = GetTransform().Parent();
  m_parentTransform = up ? &up->GetGameObject() : nullptr;
  RigidBody* body = GetGameObject().GetComponent<RigidBody>();
  if (!body) body = GetGameObject().AddComponent<RigidBody>();
  m_rigidbody = body;
  body->SetInterpolation(RigidBody::Interpolation::Interpolate);
  GameFieldController* field = GameFieldController::Current();
  if (field) {
    const auto& players = field->PlayerObjs();
    // The character is the object the balloon's node hangs from (it may sit a few nodes down).
    for (Transform* node = up; node && m_playerIndex < 0; node = node->Parent())
      for (size_t i = 0; i < players.size(); ++i)
        if (players[i].Get() == &node->GetGameObject()) m_playerIndex = static_cast<int>(i);
  }
  // A model shown by a screen during a match (the rank list's rewards open over the first match)
  // is no participant: set loose at the scene's root it would hang, at the screen's scale, in
  // front of the match's camera.
  if (m_playerIndex < 0) {
    GetGameObject().SetActive(false);
    return;
  }
  Ref<GamePlayBalloonController> self = this;
  field->OnPlayerDead()
      .Subscribe([self](const PlayerDeadEvent& e) {
        if (GamePlayBalloonController* b = self.Get(); b && e.index == b->m_playerIndex) b->Release();
      })
      .AddTo(Subscriptions());
  StartRoutine([](GamePlayBalloonController* self) -> Routine {
    co_await WaitSeconds(k_DETACH_DELAY);
    self->GetTransform().SetParent(nullptr, true);
  }(this));
  SetColor(EngineRandom::Range(0, static_cast<int>(k_BALLOON_COLORS.size())));
}

void GamePlayBalloonController::Release() {
  // A second call must not start another destroy timer.
  if (m_released) return;
  m_released = true;
  // Set to the identity before rotation is frozen, so the balloon is held upright and not at its
  // last tilt.
  GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (RigidBody* body = m_rigidbody.Get()) {
    body->SetConstraints(body->GetConstraints() | RigidBody::FreezeRotation);
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  std::vector<FixedJoint*> fixed;
  GetGameObject().GetComponents(fixed);
  for (FixedJoint* j : fixed) Destroy(j);
  std::vector<CharacterJoint*> loose;
  GetGameObject().GetComponents(loose);
  for (CharacterJoint* j : loose) Destroy(j);
  StartRoutine([](GamePlayBalloonController* self) -> Routine {
    co_await WaitSeconds(k_FLOAT_AWAY_SECONDS);
    Destroy(&self->GetGameObject());
  }(this));
}

void GamePlayBalloonController::FixedUpdate() {
  // Its tie is gone with the character's node: so is the balloon.
  if (!m_parentTransform) {
    Destroy(&GetGameObject());
    return;
  }
  if (RigidBody* body = m_rigidbody.Get()) body->AddForce({0.0f, k_LIFT, 0.0f}, RigidBody::ForceMode::Acceleration);
}

}  // namespace gf
