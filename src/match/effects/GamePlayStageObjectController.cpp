/*
 * A prop starts as a dynamic body that can move only vertically, and after a short wait one ray
 * looks for the block below it. On a hit the body turns kinematic, and from then on the physics
 * step copies the block's movement onto the prop. The routine and the step share the body, the
 * block and its last position, and the flag for a found block is set last.
 */
#include "match/effects/GamePlayStageObjectController.h"

#include "engine/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace gf {

void GamePlayStageObjectController::Start() {
  GetGameObject().SetLayer(k_LAYER);
  RigidBody* body = GetGameObject().GetComponent<RigidBody>();
  if (!body) body = GetGameObject().AddComponent<RigidBody>();
  rigidBody = body;
  body->SetConstraints(RigidBody::FreezePositionX | RigidBody::FreezePositionZ | RigidBody::FreezeRotation);
  StartRoutine(FindParent());
}

Routine GamePlayStageObjectController::FindParent() {
  co_await WaitSeconds(k_FIND_DELAY);
  // Its own box would stop the ray; the block's collider is what it stands on from now on.
  if (BoxCollider* box = GetGameObject().GetComponent<BoxCollider>()) box->SetEnabled(false);
  const glm::vec3 at = GetTransform().Position();
  RaycastHit hit;
  // The ray runs from world height 5 down to -5 at the prop's x and z, whatever the prop's own
  // height. The mask leaves out layer 10, so another prop on that layer is not taken for the
  // block.
  if (Physics::Raycast({at.x, k_RAY_HEIGHT, at.z}, {0.0f, -1.0f, 0.0f}, k_RAY_LENGTH, hit, ~Physics::LayerBit(k_LAYER)) &&
      hit.gameObject) {
    if (RigidBody* body = rigidBody.Get()) body->SetKinematic(true);
    parent = hit.gameObject;
    prevPos = parent->GetTransform().Position();
    foundParent = true;
  }
}

Routine GamePlayStageObjectController::SwitchOffLater() {
  co_await WaitSeconds(k_TIPPED_OFF_DELAY);
  GetGameObject().SetActive(false);
}

void GamePlayStageObjectController::FixedUpdate() {
  RigidBody* body = rigidBody.Get();
  if (!body) return;
  // The flag lets the tumble and its switch-off timer start once, though the speed may stay below
  // -20 for many steps.
  if (!m_tipped && body->Velocity().y < k_TIP_SPEED) {
    m_tipped = true;
    body->SetConstraints(RigidBody::FreezeNone);
    StartRoutine(SwitchOffLater());
  }
  Transform& node = GetTransform();
  if (node.Position().y < k_OFF_HEIGHT) {
    GetGameObject().SetActive(false);
    return;
  }
  if (body->Velocity().y > 0.0f) body->SetVelocity({body->Velocity().x, 0.0f, body->Velocity().z});
  if (!foundParent) return;
  GameObject* block = parent.Get();
  if (!block || !block->ActiveInHierarchy()) {
    GetGameObject().SetActive(false);
    return;
  }
  const glm::vec3 now = block->GetTransform().Position();
  // Adding the block's displacement keeps the prop's offset from it: a block going from y 0 to
  // -0.5 lowers the prop by 0.5.
  node.SetPosition(node.Position() + (now - prevPos));
  prevPos = now;
}

}  // namespace gf
