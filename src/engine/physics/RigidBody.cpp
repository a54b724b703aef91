#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace gf {

// Holds the pose Bullet reads for kinematic bodies (and writes for dynamic ones).
struct BodyMotionState : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform& in) override { pose = in; }
};

namespace {

constexpr float k_POINT_RADIUS = 0.05f;  // the shape of a body without collider, world units
// Code moved a pose when it differs from the written one by more than this (units, quaternion dot).
constexpr float k_MOVED_DISTANCE = 1e-5f;
constexpr float k_MOVED_ROTATION_DOT = 1.0f - 1e-7f;

// Bullet damps by (1 − d)^dt; our drag divides by (1 + drag·dt) each fixed step.
float DampingFor(float drag) {
  if (drag <= 0.0f) return 0.0f;
  const double dt = Engine::k_FIXED_DELTA_TIME;
  return static_cast<float>(1.0 - std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt));
}

bool Moved(const glm::vec3& p, const glm::quat& q, const glm::vec3& writtenP, const glm::quat& writtenQ) {
  return glm::length(p - writtenP) > k_MOVED_DISTANCE || std::fabs(glm::dot(q, writtenQ)) < k_MOVED_ROTATION_DOT;
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (m_inWorld && PhysicsWorld::Current()) RemoveFromWorld();
}

// Life ---------------------------------------------------------------------------------------

void RigidBody::OnEnable() { AddToWorld(); }

void RigidBody::OnDisable() { RemoveFromWorld(); }

void RigidBody::OnDestroy() {
  RemoveFromWorld();
  if (Collider* collider = GetGameObject().GetComponent<Collider>()) collider->BodyLeft();
}

btCollisionShape* RigidBody::Shape() {
  if (Collider* collider = GetGameObject().GetComponent<Collider>()) return collider->Shape();
  if (!m_pointShape) m_pointShape = std::make_unique<btSphereShape>(k_POINT_RADIUS);
  return m_pointShape.get();
}

void RigidBody::Build() {
  if (m_body) return;
  m_motionState = std::make_unique<BodyMotionState>();
  const Transform& t = GetTransform();
  m_motionState->pose = ToBt(t.Position(), t.Rotation());
  btRigidBody::btRigidBodyConstructionInfo info(m_mass, m_motionState.get(), Shape());
  m_body = std::make_unique<btRigidBody>(info);
  m_body->setWorldTransform(m_motionState->pose);
}

void RigidBody::AddToWorld() {
  if (m_inWorld) return;
  Build();
  PhysicsWorld& world = PhysicsWorld::Acquire();
  // Counted first: the collider giving up its static object must not leave the world empty.
  world.AddBody(this);
  Collider* collider = GetGameObject().GetComponent<Collider>();
  if (collider) collider->BodyAppeared();
  m_body->setCollisionShape(Shape());
  m_body->setUserPointer(collider);
  int flags = m_body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (!collider) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  m_body->setCollisionFlags(flags);
  // Start from where the object stands now.
  const Transform& t = GetTransform();
  const btTransform pose = ToBt(t.Position(), t.Rotation());
  m_body->setWorldTransform(pose);
  m_body->setInterpolationWorldTransform(pose);
  m_motionState->pose = pose;
  m_prevPosition = m_curPosition = t.Position();
  m_prevRotation = m_curRotation = t.Rotation();
  NoteWritten();
  m_fresh = true;
  m_hasMoveTarget = false;
  ApplyMassProps();
  world.World().addRigidBody(m_body.get());
  m_inWorld = true;
  ApplyGravity();
  ApplyDamping();
  ApplyFactors();
  m_body->activate(true);
}

void RigidBody::RemoveFromWorld() {
  if (!m_inWorld) return;
  m_inWorld = false;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(this);  // may free the world
}

void RigidBody::RebuildShape() {
  if (!m_inWorld) return;
  // Bullet caches a body's broadphase proxy per shape: re-adding is the safe way to swap it.
  RemoveFromWorld();
  AddToWorld();
}

// Settings -----------------------------------------------------------------------------------

void RigidBody::ApplyMassProps() {
  if (!m_body) return;
  int flags = m_body->getCollisionFlags();
  if (m_isKinematic) {
    m_body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    m_body->setActivationState(DISABLE_DEACTIVATION);
    m_body->setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    m_body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    if (m_body->getActivationState() == DISABLE_DEACTIVATION) m_body->forceActivationState(ACTIVE_TAG);
    m_body->setMassProps(m_mass, ToBt(InertiaTensor()));
  }
  m_body->updateInertiaTensor();
}

void RigidBody::ApplyDamping() {
  if (m_body) m_body->setDamping(DampingFor(m_drag), DampingFor(m_angularDrag));
}

void RigidBody::ApplyGravity() {
  if (!m_body) return;
  m_body->setFlags(m_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  m_body->setGravity(m_useGravity && !m_isKinematic ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0));
}

void RigidBody::ApplyFactors() {
  if (!m_body) return;
  auto axis = [this](int bit) { return (m_constraints & bit) ? 0.0f : 1.0f; };
  m_body->setLinearFactor(btVector3(axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)));
  m_body->setAngularFactor(btVector3(axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)));
}

void RigidBody::SetMass(float kilograms) {
  m_mass = std::max(kilograms, 1e-6f);
  if (!m_inWorld) return;
  ApplyMassProps();
  ApplyGravity();  // Bullet keeps gravity as a force, which scales with the mass
}

void RigidBody::SetDrag(float drag) {
  m_drag = std::max(drag, 0.0f);
  ApplyDamping();
}

void RigidBody::SetAngularDrag(float drag) {
  m_angularDrag = std::max(drag, 0.0f);
  ApplyDamping();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (m_isKinematic == kinematic) return;
  m_isKinematic = kinematic;
  if (!m_inWorld) return;
  // Bullet files bodies as static or dynamic when they are added: switch by re-adding.
  PhysicsWorld& world = *PhysicsWorld::Current();
  world.World().removeRigidBody(m_body.get());
  ApplyMassProps();
  if (!kinematic) m_body->setLinearVelocity(btVector3(0, 0, 0));
  world.World().addRigidBody(m_body.get());
  ApplyGravity();
  ApplyFactors();
  m_body->activate(true);
}

void RigidBody::SetUseGravity(bool useGravity) {
  m_useGravity = useGravity;
  ApplyGravity();
  WakeUp();
}

void RigidBody::SetConstraints(int constraints) {
  m_constraints = constraints;
  ApplyFactors();
}

void RigidBody::SetInterpolation(Interpolation interpolation) { m_interpolation = interpolation; }

glm::vec3 RigidBody::InertiaTensor() const {
  if (m_hasInertiaOverride) return m_inertiaOverride;
  btVector3 inertia(0, 0, 0);
  const_cast<RigidBody*>(this)->Shape()->calculateLocalInertia(m_mass, inertia);
  return ToGlm(inertia);
}

void RigidBody::SetInertiaTensor(const glm::vec3& inertia) {
  m_hasInertiaOverride = true;
  m_inertiaOverride = inertia;
  if (m_inWorld && !m_isKinematic) ApplyMassProps();
}

// Motion -------------------------------------------------------------------------------------

glm::vec3 RigidBody::Velocity() const { return m_body ? ToGlm(m_body->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (!m_body) return;
  m_body->setLinearVelocity(ToBt(velocity));
  WakeUp();
}

glm::vec3 RigidBody::AngularVelocity() const {
  return m_body ? ToGlm(m_body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  if (!m_body) return;
  m_body->setAngularVelocity(ToBt(velocity));
  WakeUp();
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!m_inWorld || m_isKinematic) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: m_body->applyCentralForce(f); break;
    case ForceMode::Acceleration: m_body->applyCentralForce(f * m_mass); break;
    case ForceMode::Impulse: m_body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: m_body->applyCentralImpulse(f * m_mass); break;
  }
  WakeUp();
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!m_inWorld || m_isKinematic) return;
  const btVector3 t = ToBt(torque);
  // Acceleration and velocity change ignore the inertia: scale by it in the body's frame.
  auto byInertia = [&](const btVector3& v) {
    const btMatrix3x3& basis = m_body->getWorldTransform().getBasis();
    const btVector3 local = basis.transpose() * v;
    const btVector3 inertia = ToBt(InertiaTensor());
    return basis * btVector3(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z());
  };
  switch (mode) {
    case ForceMode::Force: m_body->applyTorque(t); break;
    case ForceMode::Acceleration: m_body->applyTorque(byInertia(t)); break;
    case ForceMode::Impulse: m_body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: m_body->applyTorqueImpulse(byInertia(t)); break;
  }
  WakeUp();
}

void RigidBody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
  if (!m_inWorld) return;
  AddTorque(ToGlm(m_body->getWorldTransform().getBasis() * ToBt(torque)), mode);
}

void RigidBody::MovePosition(const glm::vec3& position) {
  if (!m_hasMoveTarget) m_moveRotation = Rotation();
  m_movePosition = position;
  m_hasMoveTarget = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
  if (!m_hasMoveTarget) m_movePosition = Position();
  m_moveRotation = rotation;
  m_hasMoveTarget = true;
}

glm::vec3 RigidBody::Position() const {
  return m_body ? ToGlm(m_body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat RigidBody::Rotation() const {
  return m_body ? ToGlm(m_body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

bool RigidBody::IsSleeping() const { return m_body && !m_body->isActive(); }

void RigidBody::WakeUp() {
  if (m_body && !m_isKinematic) m_body->activate(true);
}

// Step phases --------------------------------------------------------------------------------

void RigidBody::SyncIn() {
  const Transform& t = GetTransform();
  const glm::vec3 p = t.Position();
  const glm::quat q = t.Rotation();
  if (m_isKinematic) {
    // A pose set on the Transform is a teleport (no velocity, pushes nothing); a MovePosition target
    // is a move, and Bullet derives the body's velocity from it.
    m_movingKinematic = false;
    if (Moved(p, q, m_writtenPosition, m_writtenRotation)) {
      const btTransform pose = ToBt(p, q);
      m_motionState->pose = pose;
      m_body->setWorldTransform(pose);
      m_body->setInterpolationWorldTransform(pose);
      m_movingKinematic = true;
    }
    if (m_hasMoveTarget) {
      m_motionState->pose = ToBt(m_movePosition, m_moveRotation);
      m_movingKinematic = m_movingKinematic || Moved(m_movePosition, m_moveRotation, Position(), Rotation());
    }
    m_hasMoveTarget = false;
    return;
  }
  // A dynamic body lives in the world: its parent moving does not carry it (its joints do), but
  // a pose set on its own Transform teleports it, as does the pose it was switched on with.
  const bool ownMove = m_fresh || LocalMoved();
  m_fresh = false;
  if (m_hasMoveTarget) {
    m_body->setWorldTransform(ToBt(m_movePosition, m_moveRotation));
    m_hasMoveTarget = false;
  } else if (ownMove) {
    m_body->setWorldTransform(ToBt(p, q));
  } else {
    return;
  }
  m_body->setInterpolationWorldTransform(m_body->getWorldTransform());
  m_prevPosition = m_curPosition = ToGlm(m_body->getWorldTransform().getOrigin());
  m_prevRotation = m_curRotation = ToGlm(m_body->getWorldTransform().getRotation());
  m_body->activate(true);
  // Taken in: an interpolated body writes its Transform only when drawn, and a move still counted
  // as pending would pull it back here at every step.
  NoteWritten();
}

bool RigidBody::LocalMoved() const {
  const Transform& t = GetTransform();
  return Moved(t.LocalPosition(), t.LocalRotation(), m_writtenLocalPosition, m_writtenLocalRotation);
}

void RigidBody::NoteWritten() {
  const Transform& t = GetTransform();
  m_writtenPosition = t.Position();
  m_writtenRotation = t.Rotation();
  m_writtenLocalPosition = t.LocalPosition();
  m_writtenLocalRotation = t.LocalRotation();
}

void RigidBody::SyncOut() {
  const btTransform& pose = m_isKinematic ? m_motionState->pose : m_body->getWorldTransform();
  m_prevPosition = m_curPosition;
  m_prevRotation = m_curRotation;
  m_curPosition = ToGlm(pose.getOrigin());
  m_curRotation = ToGlm(pose.getRotation());
  if (m_interpolation == Interpolation::Interpolate && !m_isKinematic) return;  // drawn after the steps
  Transform& t = GetTransform();
  t.SetPosition(m_curPosition);
  t.SetRotation(m_curRotation);
  NoteWritten();
}

void RigidBody::DrawInterpolated(float alpha) {
  if (m_interpolation != Interpolation::Interpolate || m_isKinematic) return;
  Transform& t = GetTransform();
  // Code moved it since the last step: that pose wins (it reaches the body at the next step).
  if (m_fresh || LocalMoved()) return;
  t.SetPosition(glm::mix(m_prevPosition, m_curPosition, alpha));
  t.SetRotation(glm::slerp(m_prevRotation, m_curRotation, alpha));
  NoteWritten();
}

}  // namespace gf
