#pragma once
// Joints: tie the RigidBody on their object to `m_connectedBody` (null: to the world). A joint
// holds the two bodies' relative pose of the moment it first comes into force (at the first
// physics step where both bodies are in the world); it is out of force while either body is off,
// and gone once the component is destroyed. Contacts between the two joined bodies are ignored.
#include <memory>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace gf {

class RigidBody;

class Joint : public Component {
 public:
  ~Joint() override;

  // The body to hold on to; null: the world. A connected body that is destroyed leaves the joint
  // out of force for good (it does not fall back to the world).
  RigidBody* ConnectedBody() const { return m_connectedBody.Get(); }
  void SetConnectedBody(RigidBody* body);

  // Whether the joint is in force now.
  bool Active() const { return m_constraint != nullptr; }

  // For the adapter: puts the joint in force when both bodies are in the world, takes it out
  // when one is not.
  void Refresh();
  void Drop();
  bool Uses(const RigidBody* body) const;
  // Wakes a resting body whose partner is a kinematic body on the move (Bullet links sleeping
  // islands through contacts with kinematic bodies, not through joints).
  void WakeIfCarried();

 protected:
  Joint();
  // The constraint between a (this object's body) and b (null: the world), given their poses.
  virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b) = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Ref<RigidBody> m_connectedBody;
  bool m_toWorld = true;
  std::unique_ptr<btTypedConstraint> m_constraint;
  RigidBody* m_body = nullptr;       // the bodies the constraint was made for
  RigidBody* m_connected = nullptr;
};

// Holds the relative pose rigidly.
class FixedJoint : public Joint {
 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b) override;
};

// A ball joint at `m_anchor` (this object's frame) that lets this body twist about `m_axis` and
// swing about `m_swingAxis` and the axis across both, within limits (a cone-twist constraint).
class CharacterJoint : public Joint {
 public:
  // One limit, degrees. Bullet's cone-twist limits have no restitution or contact distance of their
  // own: bounciness and contact distance are kept for the rig data and are 0 in its behaviour.
  struct Limit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
  };

  glm::vec3 m_anchor{0.0f};
  glm::vec3 m_axis{1.0f, 0.0f, 0.0f};
  glm::vec3 m_swingAxis{0.0f, 1.0f, 0.0f};

  // Twist is symmetric in Bullet: the larger of |low| and |high| applies both ways.
  const Limit& LowTwistLimit() const { return m_lowTwist; }
  const Limit& HighTwistLimit() const { return m_highTwist; }
  const Limit& Swing1Limit() const { return m_swing1; }
  const Limit& Swing2Limit() const { return m_swing2; }
  // Apply at once to a joint in force.
  void SetLowTwistLimit(const Limit& limit);
  void SetHighTwistLimit(const Limit& limit);
  void SetSwing1Limit(const Limit& limit);
  void SetSwing2Limit(const Limit& limit);

 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b) override;

 private:
  void ApplyLimits();

  Limit m_lowTwist{-20.0f};
  Limit m_highTwist{70.0f};
  Limit m_swing1{40.0f};
  Limit m_swing2{40.0f};
};

}  // namespace gf
