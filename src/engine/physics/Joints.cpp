/*
 * Builds and drops the Bullet constraints that tie rigid bodies together. Enabling a joint only
 * registers it with PhysicsWorld; each world step then calls Refresh, which makes the constraint
 * once its bodies are in the world and drops it when one leaves or is replaced. The subclasses
 * derive the constraint's frames from the poses at that moment. m_body and m_connected record whom
 * the constraint was made for and are cleared with it.
 */
#include "engine/physics/Joints.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace gf {
namespace {

constexpr float k_DEG_TO_RAD = 0.017453292f;

btTransform PoseOf(const btRigidBody& body) { return body.getWorldTransform(); }

}  // namespace

Joint::Joint() = default;

Joint::~Joint() { PhysicsWorld::RemoveJoint(this); }

void Joint::OnEnable() { PhysicsWorld::AddJoint(this); }

void Joint::OnDisable() { PhysicsWorld::RemoveJoint(this); }

void Joint::OnDestroy() { PhysicsWorld::RemoveJoint(this); }

void Joint::SetConnectedBody(RigidBody* body) {
  m_connectedBody = body;
  // A destroyed body also reads as null from the Ref, so this flag is what tells a wanted tie to
  // the world from a lost partner.
  m_toWorld = body == nullptr;
  if (m_constraint) Drop();  // formed anew at the next step
}

bool Joint::Uses(const RigidBody* body) const { return body && (m_body == body || m_connected == body); }

void Joint::Refresh() {
  RigidBody* own = GetGameObject().GetComponent<RigidBody>();
  RigidBody* other = m_connectedBody.Get();
  const bool ready = own && own->InWorld() && (m_toWorld || (other && other->InWorld()));
  // Dropping comes before building, so a joint whose body was swapped gets its new constraint in
  // this same call.
  if (m_constraint && (!ready || own != m_body || other != m_connected)) Drop();
  if (!ready || m_constraint) return;
  m_constraint = MakeConstraint(*own->Body(), other ? other->Body() : nullptr);
  m_body = own;
  m_connected = other;
  // The joined pair does not collide with itself.
  PhysicsWorld::Current()->World().addConstraint(m_constraint.get(), true);
}

void Joint::WakeIfCarried() {
  if (!m_constraint || !m_body || !m_connected) return;
  if (m_connected->MovingKinematic()) m_body->WakeUp();
  if (m_body->MovingKinematic()) m_connected->WakeUp();
}

void Joint::Drop() {
  if (!m_constraint) return;
  // Bullet's world keeps a plain pointer to the constraint, so it must be taken out there before
  // the reset frees it.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->World().removeConstraint(m_constraint.get());
  m_constraint.reset();
  // Resting bodies would not notice the joint is gone.
  if (m_body && m_body->InWorld()) m_body->WakeUp();
  if (m_connected && m_connected->InWorld()) m_connected->WakeUp();
  m_body = m_connected = nullptr;
}

std::unique_ptr<btTypedConstraint> FixedJoint::MakeConstraint(btRigidBody& a, btRigidBody* b) {
  // Frame in a: its origin; frame in b: a's pose now, seen from b (or from the world).
  const btTransform inA = btTransform::getIdentity();
  if (!b) return std::make_unique<btFixedConstraint>(a, btTypedConstraint::getFixedBody(), inA, PoseOf(a));
  // With a at x = 5 and b at x = 2, both unrotated, this gives x = 3: a's place as b sees it.
  const btTransform inB = PoseOf(*b).inverse() * PoseOf(a);
  auto constraint = std::make_unique<btFixedConstraint>(a, *b, inA, inB);
  return constraint;
}

std::unique_ptr<btTypedConstraint> CharacterJoint::MakeConstraint(btRigidBody& a, btRigidBody* b) {
  // Cone-twist frames twist about their x axis and swing-1 about z: x = m_axis, z = m_swingAxis.
  const glm::vec3 x = glm::normalize(m_axis);
  // Removes the part of m_swingAxis that lies along x, so the frame's axes are square: x = (1, 0,
  // 0) and m_swingAxis = (1, 1, 0) leave z = (0, 1, 0).
  glm::vec3 z = m_swingAxis - x * glm::dot(m_swingAxis, x);
  z = glm::length(z) > 1e-4f ? glm::normalize(z) : glm::normalize(glm::cross(x, glm::vec3(0.0f, 0.0f, 1.0f)) + glm::vec3(0.0f, 0.0f, 1e-3f));
  const glm::vec3 y = glm::cross(z, x);
  // The constructor takes its values row by row, so the axes x, y and z end up as the columns.
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform inA(basis, ToBt(m_anchor));
  const btTransform inB = b ? PoseOf(*b).inverse() * PoseOf(a) * inA : PoseOf(a) * inA;
  std::unique_ptr<btConeTwistConstraint> constraint =
      b ? std::make_unique<btConeTwistConstraint>(a, *b, inA, inB) : std::make_unique<btConeTwistConstraint>(a, inA);
  // The one-body constructor takes no frame for the world side, so it is given here.
  if (!b) constraint->setFrames(inA, inB);
  // The default limits of -20 and 70 degrees give 70, about 1.22 radians once converted for
  // Bullet.
  const float twist = std::max(std::fabs(m_lowTwist.limit), std::fabs(m_highTwist.limit));
  constraint->setLimit(m_swing1.limit * k_DEG_TO_RAD, m_swing2.limit * k_DEG_TO_RAD, twist * k_DEG_TO_RAD);
  return constraint;
}

void CharacterJoint::ApplyLimits() {
  auto* cone = static_cast<btConeTwistConstraint*>(m_constraint.get());
  // With no constraint the stored limits are enough, as MakeConstraint reads them when it builds
  // one.
  if (!cone) return;
  const float twist = std::max(std::fabs(m_lowTwist.limit), std::fabs(m_highTwist.limit));
  cone->setLimit(m_swing1.limit * k_DEG_TO_RAD, m_swing2.limit * k_DEG_TO_RAD, twist * k_DEG_TO_RAD);
}

void CharacterJoint::SetLowTwistLimit(const Limit& limit) {
  m_lowTwist = limit;
  ApplyLimits();
}

void CharacterJoint::SetHighTwistLimit(const Limit& limit) {
  m_highTwist = limit;
  ApplyLimits();
}

void CharacterJoint::SetSwing1Limit(const Limit& limit) {
  m_swing1 = limit;
  ApplyLimits();
}

void CharacterJoint::SetSwing2Limit(const Limit& limit) {
  m_swing2 = limit;
  ApplyLimits();
}

}  // namespace gf
