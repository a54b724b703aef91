#pragma once
// RigidBody: makes its object a body Bullet moves (or, kinematic, one code moves). Its shape is
// the Collider on the same object (Colliders.h); without one it is a small point that touches
// nothing. The body is in the world while the component is enabled and its object active; set
// the fields below through the setters once it is awake (they apply at once), or directly before.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

class btRigidBody;
class btCollisionShape;

namespace gf {

class Collider;
class PhysicsWorld;
struct BodyMotionState;

class RigidBody : public Component {
 public:
  enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
  enum class Interpolation { None, Interpolate };
  // Per-axis freezes (world axes); combine with |.
  enum Constraints : int {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };

  RigidBody();
  ~RigidBody() override;

  // Settings -----------------------------------------------------------------------------------
  float Mass() const { return m_mass; }
  void SetMass(float kilograms);
  // Linear drag (1/s): each step the velocity is divided by (1 + drag × 1/60). Angular likewise.
  float Drag() const { return m_drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);
  bool IsKinematic() const { return m_isKinematic; }
  // Kinematic: moved only by code (MovePosition, or its Transform), pushes dynamic bodies.
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return m_useGravity; }
  void SetUseGravity(bool useGravity);
  int GetConstraints() const { return m_constraints; }
  void SetConstraints(int constraints);
  Interpolation GetInterpolation() const { return m_interpolation; }
  // Interpolate: the drawn pose lies between the last two steps, one step behind but smooth.
  void SetInterpolation(Interpolation interpolation);
  // Diagonal inertia tensor in the body's frame (kg·m²): computed from the shape and the mass
  // until set; setting it keeps that value through later shape or mass changes.
  glm::vec3 InertiaTensor() const;
  void SetInertiaTensor(const glm::vec3& inertia);

  // Motion -------------------------------------------------------------------------------------
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second, world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);
  // World-space force at the centre of mass. Force / Acceleration act over the next step;
  // Impulse / VelocityChange change the velocity at once. Ignored while kinematic or off.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Torque about the body's own axes.
  void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Kinematic bodies: where the next step moves the body (its velocity follows, so it pushes
  // what it meets). Dynamic bodies are teleported.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  // The body's pose after the last step (the Transform may show an interpolated one).
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  bool IsSleeping() const;
  void WakeUp();

  // For the adapter (PhysicsWorld, Collider, Joint) ----------------------------------------------
  btRigidBody* Body() const { return m_body.get(); }
  bool InWorld() const { return m_inWorld; }
  // A kinematic body that code moves in the coming step.
  bool MovingKinematic() const { return m_isKinematic && m_movingKinematic; }
  // The collider on this object changed (or appeared): the body takes the new shape.
  void RebuildShape();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void Build();
  void AddToWorld();
  void RemoveFromWorld();
  void ApplyMassProps();
  void ApplyDamping();
  void ApplyGravity();
  void ApplyFactors();
  btCollisionShape* Shape();
  // Step phases (PhysicsWorld).
  void SyncIn();
  void SyncOut();
  void DrawInterpolated(float alpha);
  bool LocalMoved() const;
  void NoteWritten();

  float m_mass = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  bool m_isKinematic = false;
  bool m_useGravity = true;
  int m_constraints = FreezeNone;
  Interpolation m_interpolation = Interpolation::None;
  bool m_hasInertiaOverride = false;
  glm::vec3 m_inertiaOverride{1.0f};

  std::unique_ptr<btRigidBody> m_body;
  std::unique_ptr<BodyMotionState> m_motionState;
  std::unique_ptr<btCollisionShape> m_pointShape;  // when the object has no collider
  bool m_inWorld = false;
  bool m_hasMoveTarget = false;
  bool m_movingKinematic = false;
  glm::vec3 m_movePosition{0.0f};
  glm::quat m_moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The pose the adapter last wrote into the Transform: a different one was moved by code.
  glm::vec3 m_writtenPosition{0.0f};
  glm::quat m_writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_writtenLocalPosition{0.0f};
  glm::quat m_writtenLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool m_fresh = false;  // just switched on: the next step takes the Transform's pose
  // The last two steps' poses, for interpolation.
  glm::vec3 m_prevPosition{0.0f}, m_curPosition{0.0f};
  glm::quat m_prevRotation{1.0f, 0.0f, 0.0f, 0.0f}, m_curRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gf
