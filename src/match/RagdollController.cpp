#include "match/RagdollController.h"

#include "app/StateController.h"
#include "core/EngineRandom.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "match/GameFieldController.h"

namespace gf {
namespace {

bool InGameplay() {
  return StateController::Current() && StateController::Current()->GameState().Value() == State::GAMEPLAY;
}

// Whether `node` is, or hangs below, one of the running match's characters. The state alone does
// not tell: a screen shown during a match makes models too (the rank list opens over a profile's
// first match), and their parts, set loose at the screen's scale, would hang in front of the
// match's camera until the next state change.
bool OnMatchCharacter(const GameObject* node) {
  GameFieldController* field = GameFieldController::Current();
  if (!InGameplay() || !field) return false;
  for (const Transform* t = node ? &node->GetTransform() : nullptr; t; t = t->Parent())
    for (const auto& player : field->PlayerObjs())
      if (player.Get() == &t->GetGameObject()) return true;
  return false;
}

// A new menu or a new match builds its own characters: what the last scene left goes.
template <typename Owner>
void DestroyOnNextScene(Owner& owner) {
  if (!StateController::Current()) return;
  StateController::Current()->OnStateChanged()
      .Subscribe([&owner](const State& state) {
        if (state == State::MAIN_MENU || state == State::GAMEPLAY) Destroy(&owner.GetGameObject());
      })
      .AddTo(owner.Subscriptions());
}

}  // namespace

// RagdollController ------------------------------------------------------------------------------

void RagdollController::Start() {
  // 1. The node it hangs from.
  Transform* parentNode = GetTransform().Parent();
  m_parentTransform = parentNode ? &parentNode->GetGameObject() : nullptr;
  const bool gameplay = OnMatchCharacter(m_parentTransform.Get());

  // 2. Every body below, depth first.
  RecordParts(GetGameObject(), gameplay);

  // 3. In a match: whose parts these are; the local player's draw smoothly; the death throws them.
  if (gameplay) {
    GameFieldController* field = GameFieldController::Current();
    const auto& players = field->PlayerObjs();
    for (size_t i = 0; i < players.size(); ++i)
      if (players[i].Get() == m_parentTransform.Get()) m_playerIndex = static_cast<int>(i);
    if (m_playerIndex == 0)
      for (const Part& part : m_children)
        if (RigidBody* body = part.rigidBody.Get()) body->SetInterpolation(RigidBody::Interpolation::Interpolate);
    field->OnPlayerDead()
        .Subscribe([this](const PlayerDeadEvent& dead) {
          if (dead.index == m_playerIndex) OnDeath();
        })
        .AddTo(Subscriptions());
  }

  // 4. In a match the parts leave the character shortly after they appear, and go with the next
  // menu or match. Elsewhere they stay on the model and go with it.
  if (gameplay && !m_holdParent) {
    StartRoutine([](RagdollController* self) -> Routine {
      co_await WaitSeconds(k_DETACH_SECONDS);
      self->GetTransform().SetParent(nullptr, true);
    }(this));
    DestroyOnNextScene(*this);
  }
}

void RagdollController::RecordParts(GameObject& object, bool gameplay) {
  if (RigidBody* body = object.GetComponent<RigidBody>()) {
    body->SetUseGravity(false);
    body->SetDrag(gameplay ? m_drag : k_MENU_DRAG);
    // Scales the body's current tensor, so a second walk over the same parts would compound the
    // factor.
    body->SetInertiaTensor(body->InertiaTensor() * (gameplay ? k_GAMEPLAY_INERTIA_SCALE : k_MENU_INERTIA_SCALE));
    Part part;
    part.rigidBody = body;
    part.object = &object;
    part.fixedJoint = object.GetComponent<FixedJoint>();
    part.characterJoint = object.GetComponent<CharacterJoint>();
    if (GameObject* parentObject = m_parentTransform.Get()) {
      const Transform& p = parentObject->GetTransform();
      part.localPosition = p.InverseTransformPoint(object.GetTransform().Position());
      // The pose is relative to the character, not to the part's direct parent: a character at yaw
      // 90 and a part at yaw 120 give 30.
      part.localRotation = glm::inverse(p.Rotation()) * object.GetTransform().Rotation();
    }
    m_children.push_back(part);
  }
  const Transform& t = object.GetTransform();
  // Outside the body check, so that bodies below plain nodes are found too.
  for (int i = 0; i < t.ChildCount(); ++i) RecordParts(t.GetChild(i)->GetGameObject(), gameplay);
}

void RagdollController::OnDeath() {
  // Drawn in order r1, r2, r3 (the engine's own source: the throw has no effect on play).
  const float r1 = EngineRandom::Value();
  // Separate statements fix the draw order; constructor arguments in parentheses could be
  // evaluated in any order.
  const float r2 = EngineRandom::Value();
  const float r3 = EngineRandom::Value();
  // With draws in 0 … 1 the sideways parts span -0.5 … 0.5 and the upward part is never negative.
  // All parts share this one impulse, so lighter ones gain more speed.
  const glm::vec3 v = glm::vec3(r1 - 0.5f, r2, r3 - 0.5f) * k_DEATH_IMPULSE;
  const CharacterJoint::Limit limit{k_DEATH_LIMIT_DEGREES, 0.0f, 0.0f};
  for (const Part& part : m_children) {
    if (RigidBody* body = part.rigidBody.Get()) {
      body->SetDrag(0.0f);
      body->SetUseGravity(true);
      body->AddForce(v, RigidBody::ForceMode::Impulse);
    }
    if (FixedJoint* fixed = part.fixedJoint.Get()) Destroy(fixed);
    if (CharacterJoint* joint = part.characterJoint.Get()) {
      joint->SetSwing1Limit(limit);
      joint->SetLowTwistLimit(limit);
      joint->SetHighTwistLimit(limit);
    }
  }
  StartRoutine([](RagdollController* self) -> Routine {
    co_await WaitSeconds(k_SWITCH_OFF_SECONDS);
    self->GetGameObject().SetActive(false);
  }(this));
}

void RagdollController::FixedUpdate() {
  // Also switches off a ragdoll that started without a parent.
  if (!m_parentTransform) GetGameObject().SetActive(false);
}

// GamePlayRagdollDummyController -------------------------------------------------------------------

void GamePlayRagdollDummyController::Start() {
  GetTransform().SetParent(nullptr, true);
  rigidBody = GetGameObject().GetComponent<RigidBody>();
  if (OnMatchCharacter(parent.Get()))
    if (GameObject* coaster = m_coaster.Get()) coaster->GetTransform().SetParent(&GetTransform(), true);
  DestroyOnNextScene(*this);
}

void GamePlayRagdollDummyController::FixedUpdate() {
  GameObject* target = parent.Get();
  // A target that is merely switched off counts as gone.
  if (!target || !target->ActiveInHierarchy()) {
    GetGameObject().SetActive(false);
    return;
  }
  RigidBody* body = rigidBody.Get();
  if (!body) return;
  const Transform& t = target->GetTransform();
  body->MovePosition(t.Position());
  // Position follows exactly, while rotation closes a fixed share of the remaining turn per
  // physics step: a blend of 0.25 would take a 40 degree gap to 30, then 22.5.
  body->MoveRotation(glm::slerp(body->Rotation(), t.Rotation(), k_TURN_BLEND));
}

}  // namespace gf
