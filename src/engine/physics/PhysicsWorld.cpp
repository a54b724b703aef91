/*
 * Owns the single Bullet world and runs it from two engine hooks: Step carries scene poses into
 * Bullet, advances it and writes the results back, and DrawInterpolated then places bodies for
 * drawing. Listed bodies and static colliders keep the world alive; once both lists are empty it
 * deletes itself. Joints and gravity are static and outlast a world, so the next one picks them
 * up. The lists hold plain pointers, so a component must be taken out before it is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace gf {
namespace {

glm::vec3 s_gravity = Physics::k_DEFAULT_GRAVITY;

// Counts only colliders whose object's layer is in the mask.
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
  LayerRayCallback(const btVector3& from, const btVector3& to, int mask)
      : ClosestRayResultCallback(from, to), m_mask(mask) {}
  // Decides by layer alone, because the base version with Bullet's group and mask test is not
  // called. An object on layer 3 has bit 8, so mask 12 (8 + 4) lets it through and mask 4 does
  // not.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* collider = static_cast<const Collider*>(object->getUserPointer());
    // Raycast dereferences the collider of whatever was hit, so objects without one must never
    // become a hit.
    if (!collider) return false;
    return (Physics::LayerBit(collider->GetGameObject().Layer()) & m_mask) != 0;
  }
  int m_mask;
};

}  // namespace

PhysicsWorld* PhysicsWorld::s_current = nullptr;
std::vector<Joint*> PhysicsWorld::s_joints;

PhysicsWorld& PhysicsWorld::Acquire() {
  if (!s_current) s_current = new PhysicsWorld();
  return *s_current;
}

// The members are initialised in their declared order, which puts m_world last: it holds plain
// pointers to the other four and is therefore also destroyed before them.
PhysicsWorld::PhysicsWorld()
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get())) {
  m_world->setGravity(ToBt(s_gravity));
  Engine& engine = Engine::Get();
  m_stepHook = engine.AddHook(Engine::Phase::PhysicsStep, [this] { Step(); });
  m_drawHook = engine.AddHook(Engine::Phase::AfterPhysics, [this] { DrawInterpolated(); });
}

PhysicsWorld::~PhysicsWorld() {
  // The hooks capture `this`, so they must go with the world, unless the engine itself is already
  // gone.
  if (Engine* engine = Engine::Current()) {
    engine->RemoveHook(m_stepHook);
    engine->RemoveHook(m_drawHook);
  }
}

void PhysicsWorld::ReleaseIfEmpty() {
  if (!m_bodies.empty() || !m_statics.empty()) return;
  // Done while s_current still points here, because Drop reaches the world through it to take each
  // constraint out before Bullet's world is freed.
  for (Joint* joint : s_joints) joint->Drop();
  s_current = nullptr;
  // No member may be touched after this, which is why RemoveBody and RemoveStatic make this call
  // their last step.
  delete this;
}

void PhysicsWorld::AddBody(RigidBody* body) {
  if (std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end()) m_bodies.push_back(body);
}

void PhysicsWorld::RemoveBody(RigidBody* body) {
  // Constraints refer to the Bullet body, so they leave the world before it does. Drop does not
  // change s_joints, so the loop stays valid.
  for (Joint* joint : s_joints)
    if (joint->Uses(body)) joint->Drop();
  m_world->removeRigidBody(body->Body());
  m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), body), m_bodies.end());
  ReleaseIfEmpty();
}

void PhysicsWorld::AddStatic(Collider* collider) {
  if (std::find(m_statics.begin(), m_statics.end(), collider) == m_statics.end()) m_statics.push_back(collider);
}

void PhysicsWorld::RemoveStatic(Collider* collider) {
  m_statics.erase(std::remove(m_statics.begin(), m_statics.end(), collider), m_statics.end());
  ReleaseIfEmpty();
}

void PhysicsWorld::AddJoint(Joint* joint) {
  if (std::find(s_joints.begin(), s_joints.end(), joint) == s_joints.end()) s_joints.push_back(joint);
}

// Can be called repeatedly: without a constraint Drop returns at once, and erasing an unlisted
// joint changes nothing. Joint's OnDisable, OnDestroy and destructor rely on this.
void PhysicsWorld::RemoveJoint(Joint* joint) {
  joint->Drop();
  s_joints.erase(std::remove(s_joints.begin(), s_joints.end(), joint), s_joints.end());
}

void PhysicsWorld::GravityChanged() {
  for (RigidBody* body : m_bodies) body->ApplyGravity();
}

void PhysicsWorld::Step() {
  // 1. Poses moved by code reach Bullet; joints whose bodies are both in come into force, and wake
  // what a moving kinematic body carries.
  for (Collider* collider : m_statics) collider->SyncStatic();
  for (RigidBody* body : m_bodies) body->SyncIn();
  // Comes after the pose syncs, since a new constraint takes its frames from the bodies' current
  // Bullet poses.
  for (Joint* joint : s_joints) joint->Refresh();
  for (Joint* joint : s_joints) joint->WakeIfCarried();
  // 2. One step of exactly the engine's fixed length (no sub-stepping: the engine owns the clock).
  m_world->stepSimulation(static_cast<btScalar>(Engine::k_FIXED_DELTA_TIME), 0);
  // 3. Poses back to the scene.
  for (RigidBody* body : m_bodies) body->SyncOut();
}

void PhysicsWorld::DrawInterpolated() {
  // The share of a step that has passed since the last one: 0.005 s into a 1/60 s step gives 0.3.
  // The clamp keeps a late frame from going beyond the last pose.
  const float alpha = static_cast<float>(
      std::clamp(Engine::Get().PhysicsTimeSinceStep() / Engine::k_FIXED_DELTA_TIME, 0.0, 1.0));
  for (RigidBody* body : m_bodies) body->DrawInterpolated(alpha);
}

// Physics facade --------------------------------------------------------------------------------

namespace Physics {

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit, int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  const float length = glm::length(direction);
  // The negated comparison also turns away a NaN distance, and the length test prevents a division
  // by zero below.
  if (!world || length <= 0.0f || !(maxDistance > 0.0f)) return false;
  // Bullet's ray has an end; an endless ray is a very long one.
  const float distance = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  const glm::vec3 to = origin + direction / length * distance;
  LayerRayCallback callback(ToBt(origin), ToBt(to), layerMask);
  world->World().rayTest(ToBt(origin), ToBt(to), callback);
  if (!callback.hasHit()) return false;
  auto* collider = static_cast<Collider*>(const_cast<void*>(callback.m_collisionObject->getUserPointer()));
  hit.point = ToGlm(callback.m_hitPointWorld);
  hit.normal = ToGlm(callback.m_hitNormalWorld);
  // The fraction is measured along the ray actually cast, so it is scaled by the capped distance:
  // a hit at 0.25 of a 10 unit ray is 2.5 units away.
  hit.distance = callback.m_closestHitFraction * distance;
  hit.collider = collider;
  hit.gameObject = &collider->GetGameObject();
  hit.rigidBody = hit.gameObject->GetComponent<RigidBody>();
  return true;
}

glm::vec3 Gravity() { return s_gravity; }

void SetGravity(const glm::vec3& gravity) {
  // Stored even when no world exists, as the constructor reads it for the next one.
  s_gravity = gravity;
  if (PhysicsWorld* world = PhysicsWorld::Current()) {
    world->World().setGravity(ToBt(gravity));
    world->GravityChanged();
  }
}

bool WorldExists() { return PhysicsWorld::Current() != nullptr; }

int BodyCount() { return PhysicsWorld::Current() ? PhysicsWorld::Current()->BodyCount() : 0; }

}  // namespace Physics
}  // namespace gf
